// A whole file read into memory, its error kept for the caller's message.
#pragma once

#include <string>

namespace trevlo {

// The whole content of a file; false (errno set) when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& content);

}  // namespace trevlo
