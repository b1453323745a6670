// SMBIOS structures, entry points and Plug and Play headers made by hand for the probe's tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace trevlo::test {

inline void PutWord(std::string& bytes, size_t at, uint16_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
}

inline void PutDword(std::string& bytes, size_t at, uint32_t value) {
  PutWord(bytes, at, static_cast<uint16_t>(value));
  PutWord(bytes, at + 2, static_cast<uint16_t>(value >> 16));
}

// Sets byte `at` so that the first `count` bytes sum to 0 modulo 256.
inline void FixChecksum(std::string& bytes, size_t at, size_t count) {
  bytes[at] = 0;
  unsigned sum = 0;
  for (size_t i = 0; i < count; ++i) sum += static_cast<uint8_t>(bytes[i]);
  bytes[at] = static_cast<char>((0x100 - (sum & 0xFF)) & 0xFF);
}

// A structure: the 4-byte header, a formatted area of `length` bytes in all (zero but for the given
// bytes, by offset from the structure's start), then the string-set; no strings gives the two zero
// bytes of an empty set.
inline std::string Structure(uint8_t type, uint8_t length, const std::map<int, uint8_t>& bytes,
                             const std::vector<std::string>& strings = {}, uint16_t handle = 0) {
  std::string s(length, '\0');
  s[0] = static_cast<char>(type);
  s[1] = static_cast<char>(length);
  PutWord(s, 2, handle);
  for (const auto& [offset, value] : bytes) s[offset] = static_cast<char>(value);
  for (const std::string& text : strings) s += text + '\0';
  s += strings.empty() ? std::string(2, '\0') : std::string(1, '\0');
  return s;
}

// String numbers in order of the texts given, 0 for an empty text; the strings themselves.
struct StringSet {
  std::vector<uint8_t> numbers;
  std::vector<std::string> strings;
};
inline StringSet Strings(const std::vector<std::string>& texts) {
  StringSet set;
  for (const std::string& text : texts) {
    if (!text.empty()) set.strings.push_back(text);
    set.numbers.push_back(text.empty() ? 0 : static_cast<uint8_t>(set.strings.size()));
  }
  return set;
}

// Type 0: vendor (04h), version (05h), release date (08h).
inline std::string BiosInformation(const std::string& vendor, const std::string& version, const std::string& date,
                                   uint16_t handle = 0) {
  const StringSet s = Strings({vendor, version, date});
  return Structure(0, 0x12, {{0x04, s.numbers[0]}, {0x05, s.numbers[1]}, {0x08, s.numbers[2]}}, s.strings, handle);
}

// Type 1: manufacturer (04h), product name (05h), version (06h), serial number (07h).
inline std::string SystemInformation(const std::string& maker, const std::string& product, const std::string& version,
                                     const std::string& serial, uint16_t handle = 1) {
  const StringSet s = Strings({maker, product, version, serial});
  return Structure(1, 0x19, {{0x04, s.numbers[0]}, {0x05, s.numbers[1]}, {0x06, s.numbers[2]}, {0x07, s.numbers[3]}},
                   s.strings, handle);
}

// Type 3: enclosure type byte at 05h.
inline std::string SystemEnclosure(uint8_t enclosure, uint16_t handle = 3) {
  return Structure(3, 0x09, {{0x04, 1}, {0x05, enclosure}}, {"Case Maker"}, handle);
}

inline std::string EndOfTable(uint16_t handle = 0xFEFF) { return Structure(127, 4, {}, {}, handle); }

// An SMBIOS 2.x entry point: "_SM_" and, 16 bytes on, the "_DMI_" entry point.
inline std::string SmbiosEntryPoint(uint32_t table, uint16_t length, bool smChecksumOk = true) {
  std::string e(0x1F, '\0');
  e.replace(0, 4, "_SM_");
  e[5] = 0x1F;
  e[6] = 2;
  e[7] = 8;
  e.replace(0x10, 5, "_DMI_");
  PutWord(e, 0x16, length);
  PutDword(e, 0x18, table);
  e[0x1E] = 0x28;
  std::string dmi = e.substr(0x10, 15);
  FixChecksum(dmi, 5, 15);
  e.replace(0x10, 15, dmi);
  FixChecksum(e, 4, 0x1F);
  if (!smChecksumOk) e[0x0A] ^= 0x55;
  return e;
}

// A Plug and Play installation header of `length` bytes with a valid checksum.
inline std::string PnpHeader(uint8_t length, uint16_t entryOffset, uint16_t entrySegment, uint16_t selector) {
  std::string h(std::max<size_t>(length, 0x21), '\0');
  h.replace(0, 4, "$PnP");
  h[4] = 0x10;
  h[5] = static_cast<char>(length);
  PutWord(h, 0x0D, entryOffset);
  PutWord(h, 0x0F, entrySegment);
  PutWord(h, 0x1B, selector);
  FixChecksum(h, 8, length);
  return h;
}

}  // namespace trevlo::test
