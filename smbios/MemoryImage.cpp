#include "MemoryImage.h"

#include <algorithm>

#include "smbios/LittleEndian.h"
#include "smbios/SmbiosLimits.h"

namespace trevlo {

namespace {

std::vector<uint8_t> Bytes(std::string_view text) { return std::vector<uint8_t>(text.begin(), text.end()); }

std::vector<uint8_t> WindowWith(std::string_view start) {
  std::vector<uint8_t> window(kFirmwareWindowSize, 0);
  std::copy_n(start.begin(), std::min<size_t>(start.size(), window.size()), window.begin());
  return window;
}

// Where an entry point says its table is: SMBIOS 3 (64-bit address at 10h),
// SMBIOS 2 (the legacy entry point at 10h), or a legacy one alone (address
// at 8).
std::optional<uint64_t> TableAddress(std::string_view entry) {
  const auto* p = reinterpret_cast<const uint8_t*>(entry.data());
  if (entry.starts_with("_SM3_") && entry.size() >= 0x18) return Le64(p + 0x10);
  if (entry.starts_with("_SM_") && entry.size() >= 0x1C) return Le32(p + 0x18);
  if (entry.starts_with("_DMI_") && entry.size() >= 0x0C) return Le32(p + 0x08);
  return std::nullopt;
}

}  // namespace

void CMemoryImage::Place(uint64_t address, std::vector<uint8_t> bytes) {
  // The earlier ranges take the new bytes where they overlap, so that every
  // mapping of an address reads the same byte, whichever range serves it.
  const uint64_t end = address + bytes.size();
  for (Range& range : m_ranges) {
    const uint64_t rangeEnd = range.address + range.bytes.size();
    const uint64_t from = std::max(address, range.address), to = std::min(end, rangeEnd);
    if (from < to)
      std::copy(bytes.begin() + (from - address), bytes.begin() + (to - address),
                range.bytes.begin() + (from - range.address));
  }
  m_ranges.push_back({address, std::move(bytes)});
}

CMemoryImage CMemoryImage::FromDumpFile(std::string_view file) {
  // The entry point is all the file holds before the table.
  CMemoryImage image;
  image.Place(kFirmwareWindowAddress,
              WindowWith(file.substr(0, std::min<size_t>(file.size(), kDumpEntryPointArea))));
  image.Place(0, Bytes(file));
  return image;
}

std::optional<CMemoryImage> CMemoryImage::FromFirmwareTables(std::string_view entryPoint,
                                                             std::string_view table) {
  const std::optional<uint64_t> address = TableAddress(entryPoint);
  if (!address) return std::nullopt;
  // The table as the file holds it: the kernel's copy of an SMBIOS 3 table
  // ends with the table, short of the maximum size the entry point gives,
  // and the reader takes the bytes there are.
  CMemoryImage image;
  image.Place(kFirmwareWindowAddress, WindowWith(entryPoint));
  image.Place(*address, Bytes(table));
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
