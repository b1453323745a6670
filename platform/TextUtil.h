// Byte-string helpers shared by every subsystem. Texts are byte strings in the
// system code page (UTF-8 here); case rules touch ASCII letters only, so a
// multi-byte character is never split or altered.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>
#include <vector>

namespace trevlo {

char AsciiLower(char c);
std::string ToLowerAscii(std::string_view text);

// <0, 0, >0 like a case-insensitive strcmp: both sides lower-cased, bytes
// compared unsigned.
int CompareNoCase(std::string_view a, std::string_view b);
bool EqualsNoCase(std::string_view a, std::string_view b);

// Splits at every separator; "a,,b," gives "a", "", "b", "". An empty text
// gives one empty element.
std::vector<std::string> Split(std::string_view text, char separator);

// printf into a std::string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatV(const char* format, va_list args);

}  // namespace trevlo
