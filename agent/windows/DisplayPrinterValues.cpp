/*
 * Reads one registry value and turns it into a text or a number. Each reader queries the value
 * once, checks its stored type and converts it. An absent value, a wrong type and an oversized
 * value all come back as the same empty optional, so a caller can log a failure but not its cause.
 */
#include "DisplayPrinterValues.h"

#include <string_view>

#include "platform/TextEncoding.h"

namespace trevlo {

namespace {

// The limit includes the terminating NUL: a string of 254 bytes fits, one of 255 does not.
constexpr size_t kBufferSize = 255;

bool IsText(const CRegistryValue& value) {
  return value.type == kRegString || value.type == kRegExpandString || value.type == kRegMultiString;
}

// The text and the size it takes in the buffer with its terminating NULs.
std::optional<std::string> TextOf(const CRegistryValue& value) {
  std::string text;
  size_t size = 0;
  if (value.type == kRegMultiString) {
    // The whole list must fit, although its first string alone is returned: "ab" and "c" take 3 +
    // 2 bytes plus the closing NUL, 6 in all.
    for (const std::string& part : value.strings) size += part.size() + 1;
    size += 1;
    if (!value.strings.empty()) text = value.strings.front();
  } else {
    text = value.text;
    size = text.size() + 1;
  }
  if (size > kBufferSize) return std::nullopt;
  return text;
}

}  // namespace

std::optional<std::string> ReadTextValue(const IRegistryKey& key, const std::string& name) {
  const std::optional<CRegistryValue> value = key.QueryValue(name);
  if (!value || !IsText(*value)) return std::nullopt;
  return TextOf(*value);
}

std::optional<std::string> ReadWideTextValue(const IRegistryKey& key, const std::string& name) {
  const std::optional<CRegistryValue> value = key.QueryValue(name);
  if (!value) return std::nullopt;
  if (IsText(*value)) return TextOf(*value);
  if (value->type != kRegBinary || value->bytes.size() > kBufferSize) return std::nullopt;
  size_t length = 0;
  // Steps by whole 2-byte units, so an odd last byte is never read as half a character.
  while (length + 1 < value->bytes.size() && (value->bytes[length] != 0 || value->bytes[length + 1] != 0))
    length += 2;
  return Utf16LeToUtf8(std::string_view(reinterpret_cast<const char*>(value->bytes.data()), length));
}

std::optional<uint32_t> ReadNumberValue(const IRegistryKey& key, const std::string& name) {
  const std::optional<CRegistryValue> value = key.QueryValue(name);
  if (!value) return std::nullopt;
  if (value->type == kRegDword) return static_cast<uint32_t>(value->number);
  if (value->type != kRegBinary || value->bytes.size() != 4) return std::nullopt;
  const auto& b = value->bytes;
  // The top byte is widened before the shift, since a value from 0x80 up would reach the sign bit
  // of an int.
  return static_cast<uint32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24);
}

}  // namespace trevlo
