// The system folder on Windows (GetSystemDirectoryW: "C:\windows\system32"),
// where the driver file is copied. Nothing when it cannot be read.
#pragma once

#include <optional>
#include <string>

namespace trevlo {

std::optional<std::string> Win32SystemFolder();

}  // namespace trevlo
