// Arbitrary bytes as an SMBIOS table (behind a valid entry point) or as the
// firmware window (with the same bytes at physical address 0 for the entry
// point to point into); the first byte chooses. The reader and the dump of
// every type may read nothing outside their copy, and every mapping is undone.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "smbios/DmiReader.h"
#include "smbios/MemoryImage.h"
#include "smbios/StructureDump.h"

namespace {

using namespace trevlo;

constexpr uint64_t kTableAddress = 0x100000;

// Every code the dump has a layout for, and one it has none for.
constexpr int kCodes[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,  15,  16,  17,  18,
                          19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 32, 37, 128, 129, 130, 131, 1000};

std::vector<uint8_t> LegacyEntryPoint(uint16_t length) {
  std::vector<uint8_t> entry = {'_',
                                'D',
                                'M',
                                'I',
                                '_',
                                0,
                                static_cast<uint8_t>(length),
                                static_cast<uint8_t>(length >> 8),
                                0,
                                0,
                                kTableAddress >> 16,
                                0,
                                0,
                                0,
                                0x28};
  uint8_t sum = 0;
  for (const uint8_t b : entry) sum = static_cast<uint8_t>(sum + b);
  entry[5] = static_cast<uint8_t>(-sum);
  return entry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::vector<uint8_t> bytes(data + 1, data + size);
  CMemoryImage image;
  std::vector<uint8_t> window(kFirmwareWindowSize, 0);
  if (data[0] & 1) {
    std::copy_n(bytes.begin(), std::min(bytes.size(), window.size()), window.begin());
    image.Place(kFirmwareWindowAddress, window);
    image.Place(0, bytes);
  } else {
    const size_t length = std::min<size_t>(bytes.size(), 0xFFFF);
    const std::vector<uint8_t> entry = LegacyEntryPoint(static_cast<uint16_t>(length));
    std::copy(entry.begin(), entry.end(), window.begin());
    image.Place(kFirmwareWindowAddress, window);
    image.Place(kTableAddress, std::vector<uint8_t>(bytes.begin(), bytes.begin() + length));
  }

  CNullDebugLog log;
  CDmiReader reader(image, log);
  const bool loaded = reader.Load();
  if (image.OpenMappings() != 0) __builtin_trap();
  if (!loaded) return 0;

  reader.BeginSearch(-1);
  const uint8_t* structure = nullptr;
  for (int code, index = 0; (code = reader.NextStructure(structure)) != -1; ++index) {
    (void)StructureTypeName(code);
    (void)DumpStructure(reader, code, structure);
    for (int number = 1; number < 4; ++number) (void)reader.GetString(number, structure);
    // Each structure is also dumped with another layout, in turn.
    (void)DumpStructure(reader, kCodes[(index + data[0] / 2) % std::size(kCodes)], structure);
  }
  // A walk by type from the start again.
  if (reader.BeginSearch(data[0] >> 1))
    while (reader.NextStructure(structure) != -1) (void)reader.StructureSize(structure);
  reader.Unload();
  return 0;
}
