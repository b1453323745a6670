// The tree of a version resource. Each node is a length, a value length, a
// type (1 text, 0 binary), a NUL-terminated UTF-16LE key, its value and its
// children, the value and each child starting on a 32-bit boundary. The root
// ("VS_VERSION_INFO") holds the fixed file information as its value and the
// "StringFileInfo" and "VarFileInfo" nodes as children.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace trevlo {

struct CVersionValue {
  std::span<const uint8_t> bytes;  // as stored, inside the resource
  bool text = false;               // type 1: UTF-16LE text
};

// The value at a path of keys separated by backslashes: "\" is the root's
// value, "\VarFileInfo\Translation" the translation array,
// "\StringFileInfo\040904b0\CompanyName" a string. Keys compare without
// regard to the case of ASCII letters. Nothing when a key is missing; a
// malformed node ends the search among its siblings, and no node is read
// beyond its parent or the resource.
std::optional<CVersionValue> QueryVersionValue(std::span<const uint8_t> resource, std::string_view path);

// A string value as UTF-8, up to its first NUL.
std::string VersionValueText(const CVersionValue& value);

}  // namespace trevlo
