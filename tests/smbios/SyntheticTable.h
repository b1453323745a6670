// Small SMBIOS tables made by hand: structures, entry points and a memory
// image holding them, for the cases real dumps do not show.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "smbios/MemoryImage.h"

namespace trevlo::test {

inline void PutLe(std::string& bytes, size_t at, uint64_t value, int width) {
  for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

inline uint64_t Le(const std::string& bytes, size_t at, int width) {
  uint64_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

// One structure: the header, the formatted bytes after it, the string set.
inline std::string Structure(uint8_t type, uint16_t handle, const std::vector<uint8_t>& fields,
                             std::initializer_list<std::string> strings = {}) {
  std::string bytes(4, '\0');
  bytes[0] = static_cast<char>(type);
  bytes[1] = static_cast<char>(4 + fields.size());
  PutLe(bytes, 2, handle, 2);
  bytes.append(fields.begin(), fields.end());
  for (const std::string& text : strings) bytes += text + '\0';
  if (strings.size() == 0) bytes += '\0';
  return bytes + '\0';
}

inline std::string EndOfTable(uint16_t handle = 0xFEFF) { return Structure(127, handle, {}); }

inline void FixChecksum(std::string& entry, size_t length, size_t checksumAt) {
  entry[checksumAt] = 0;
  uint8_t sum = 0;
  for (size_t i = 0; i < length; ++i) sum = static_cast<uint8_t>(sum + entry[i]);
  entry[checksumAt] = static_cast<char>(-sum);
}

// The 15-byte legacy entry point.
inline std::string LegacyEntryPoint(uint32_t address, uint16_t length) {
  std::string entry = std::string("_DMI_") + std::string(10, '\0');
  PutLe(entry, 6, length, 2);
  PutLe(entry, 8, address, 4);
  entry[14] = 0x28;
  FixChecksum(entry, 15, 5);
  return entry;
}

// The 24-byte SMBIOS 3 entry point.
inline std::string Smbios3EntryPoint(uint64_t address, uint32_t maximumSize) {
  std::string entry = std::string("_SM3_") + std::string(19, '\0');
  entry[6] = 0x18;
  entry[7] = 3;
  PutLe(entry, 0x0C, maximumSize, 4);
  PutLe(entry, 0x10, address, 8);
  FixChecksum(entry, 0x18, 5);
  return entry;
}

inline std::vector<uint8_t> Bytes(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

// The firmware window with the given pieces at their offsets.
inline std::vector<uint8_t> Window(std::initializer_list<std::pair<size_t, std::string>> pieces) {
  std::vector<uint8_t> window(kFirmwareWindowSize, 0);
  for (const auto& [at, bytes] : pieces)
    for (size_t i = 0; i < bytes.size(); ++i) window[at + i] = static_cast<uint8_t>(bytes[i]);
  return window;
}

inline constexpr uint64_t kTableAddress = 0x100000;

// A legacy entry point at 100h of the window, for the table at kTableAddress.
inline CMemoryImage ImageOf(const std::string& table) {
  CMemoryImage image;
  image.Place(kFirmwareWindowAddress,
              Window({{0x100, LegacyEntryPoint(kTableAddress, static_cast<uint16_t>(table.size()))}}));
  image.Place(kTableAddress, Bytes(table));
  return image;
}

}  // namespace trevlo::test
