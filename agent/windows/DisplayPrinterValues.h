// Registry values as the display and printer probes read them: texts into a
// 255-byte buffer, texts stored as wide characters, and 4-byte numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Registry.h"

namespace trevlo {

// A string value (a list of strings shows its first one); nothing when the
// value is absent, is no string or does not fit the buffer.
std::optional<std::string> ReadTextValue(const IRegistryKey& key, const std::string& name);

// A text stored as wide characters: binary data of UTF-16LE characters up to
// the first NUL character, or a string value; nothing when the value is absent,
// of another type or larger than the buffer.
std::optional<std::string> ReadWideTextValue(const IRegistryKey& key, const std::string& name);

// A number of 4 bytes: a DWORD value or 4 bytes of binary data (little-endian);
// nothing for any other value.
std::optional<uint32_t> ReadNumberValue(const IRegistryKey& key, const std::string& name);

}  // namespace trevlo
