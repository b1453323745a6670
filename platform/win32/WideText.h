// UTF-8 texts to and from the UTF-16 of the Windows wide-character functions.
// The suite's texts are UTF-8 on every system; the Win32 family calls the
// wide functions so that no code page stands between them.
#pragma once

#include <string>
#include <string_view>

namespace trevlo {

std::wstring Widen(std::string_view text);
std::string Narrow(std::wstring_view text);

}  // namespace trevlo
