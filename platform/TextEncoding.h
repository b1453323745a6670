// Conversions between the text encodings files from Windows arrive in and the
// UTF-8 used everywhere here. Nothing throws: what cannot be decoded becomes
// U+FFFD, the replacement character.
#pragma once

#include <string>
#include <string_view>

namespace trevlo {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);

// UTF-16LE bytes (no byte order mark expected) to UTF-8. Surrogate pairs are
// joined; an unpaired surrogate, and an odd last byte, become U+FFFD.
std::string Utf16LeToUtf8(std::string_view bytes);

// The UTF-16 byte order mark a file starts with: FF FE (little-endian) or
// FE FF (big-endian); None when it starts with neither.
enum class Utf16ByteOrder { None, LittleEndian, BigEndian };
Utf16ByteOrder Utf16ByteOrderOf(std::string_view start);

// The bytes of a file saved as UTF-16 with its byte order mark (as Windows
// editors save "Unicode" text) to UTF-8, the mark left out; the bytes as
// they are when they start with no such mark.
std::string Utf16FileToUtf8(std::string_view bytes);

// UTF-8 to UTF-16LE bytes; each byte that is not part of a valid sequence
// becomes U+FFFD.
std::string Utf8ToUtf16Le(std::string_view text);

// A line of a file that may come from Windows: as it is when it is valid
// UTF-8, else read as Windows-1252.
std::string Utf8OrWindows1252(std::string_view text);

// Removes the UTF-8 byte order mark (EF BB BF) that editors put in front of a
// file's first line; true when there was one.
bool StripUtf8ByteOrderMark(std::string& text);

// Windows-1252 to UTF-8. The five bytes the code page leaves undefined (81,
// 8D, 8F, 90, 9D) become U+FFFD.
std::string Windows1252ToUtf8(std::string_view text);

}  // namespace trevlo
