#include "MemoryImage.h"

#include <algorithm>

#include "smbios/LittleEndian.h"

namespace trevlo {

namespace {

std::vector<uint8_t> Bytes(std::string_view text) { return std::vector<uint8_t>(text.begin(), text.end()); }

std::vector<uint8_t> WindowWith(std::string_view start) {
  std::vector<uint8_t> window(kFirmwareWindowSize, 0);
  std::copy_n(start.begin(), std::min<size_t>(start.size(), window.size()), window.begin());
  return window;
}

struct CTablePlace {
  uint64_t address;
  uint32_t length;
};

// Where an entry point says its table is: SMBIOS 3 (64-bit address at 10h,
// maximum size at 0Ch), SMBIOS 2 (the legacy entry point at 10h), or a
// legacy one alone (length at 6, address at 8).
std::optional<CTablePlace> TablePlace(std::string_view entry) {
  const auto* p = reinterpret_cast<const uint8_t*>(entry.data());
  if (entry.starts_with("_SM3_") && entry.size() >= 0x18) return CTablePlace{Le64(p + 0x10), Le32(p + 0x0C)};
  if (entry.starts_with("_SM_") && entry.size() >= 0x1C) return CTablePlace{Le32(p + 0x18), Le16(p + 0x16)};
  if (entry.starts_with("_DMI_") && entry.size() >= 0x0C) return CTablePlace{Le32(p + 0x08), Le16(p + 0x06)};
  return std::nullopt;
}

}  // namespace

void CMemoryImage::Place(uint64_t address, std::vector<uint8_t> bytes) {
  m_ranges.push_back({address, std::move(bytes)});
}

CMemoryImage CMemoryImage::FromDumpFile(std::string_view file) {
  // The entry point is all the file holds before the table.
  constexpr size_t kEntryPointArea = 0x20;
  CMemoryImage image;
  image.Place(kFirmwareWindowAddress, WindowWith(file.substr(0, std::min(file.size(), kEntryPointArea))));
  image.Place(0, Bytes(file));
  return image;
}

std::optional<CMemoryImage> CMemoryImage::FromFirmwareTables(std::string_view entryPoint,
                                                             std::string_view table) {
  const std::optional<CTablePlace> place = TablePlace(entryPoint);
  if (!place) return std::nullopt;
  // The kernel's copy of an SMBIOS 3 table may end with the table, short of
  // the maximum size the entry point gives: the rest reads zero.
  constexpr uint32_t kMaxPadding = 16u << 20;
  std::vector<uint8_t> bytes = Bytes(table);
  if (bytes.size() < place->length && place->length <= kMaxPadding) bytes.resize(place->length, 0);
  CMemoryImage image;
  image.Place(kFirmwareWindowAddress, WindowWith(entryPoint));
  image.Place(place->address, std::move(bytes));
  return image;
}

const uint8_t* CMemoryImage::MapPhysToLin(uint64_t address, uint32_t size, uint32_t& handle) {
  for (auto range = m_ranges.rbegin(); range != m_ranges.rend(); ++range) {
    if (range->bytes.empty() || address < range->address || address - range->address > range->bytes.size() ||
        range->bytes.size() - (address - range->address) < size)
      continue;
    const uint8_t* linear = range->bytes.data() + (address - range->address);
    handle = ++m_lastHandle;
    m_mappings[handle] = linear;
    return linear;
  }
  return nullptr;
}

bool CMemoryImage::UnmapPhysicalMemory(uint32_t handle, const uint8_t* linear) {
  const auto mapping = m_mappings.find(handle);
  if (mapping == m_mappings.end() || mapping->second != linear) return false;
  m_mappings.erase(mapping);
  return true;
}

}  // namespace trevlo
