#include "PeImage.h"

#include <algorithm>
#include <array>
#include <optional>

namespace trevlo {

namespace {

constexpr uint16_t kDosSignature = 0x5A4D;     // "MZ"
constexpr uint32_t kPeSignature = 0x00004550;  // "PE\0\0"
constexpr uint16_t kPe32Magic = 0x10B;
constexpr uint16_t kPe32PlusMagic = 0x20B;
constexpr uint32_t kResourceDirectoryIndex = 2;
constexpr uint32_t kVersionType = 16;
constexpr uint32_t kLanguageNeutral = 0;
constexpr uint32_t kHighBit = 0x80000000u;
constexpr size_t kSectionHeaderSize = 40;
// Real directories have a few dozen entries; a longer one is read this far.
constexpr uint32_t kMaxDirectoryEntries = 4096;

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

struct Section {
  uint32_t virtualAddress = 0;
  uint32_t rawSize = 0;
  uint32_t rawOffset = 0;
};

struct DirectoryEntry {
  uint32_t name = 0;    // an ID, or a name's offset with the high bit set
  uint32_t offset = 0;  // a subdirectory's offset with the high bit set, else a data entry's
};

class Image {
 public:
  explicit Image(const IByteSource& source) : m_source(source) {}

  // The headers and the section table; false when this is no PE image.
  bool ReadHeaders(uint32_t& resourceRva);
  // Fills out from an address of the loaded image, through the section
  // holding it; the bytes must lie inside that section's data in the file.
  bool ReadAt(uint64_t rva, std::span<uint8_t> out) const;
  // The entries of the resource directory at offset (from the directory's start).
  std::optional<std::vector<DirectoryEntry>> Directory(uint32_t resourceRva, uint32_t offset) const;

 private:
  const IByteSource& m_source;
  std::vector<Section> m_sections;
};

bool Image::ReadHeaders(uint32_t& resourceRva) {
  std::array<uint8_t, 64> dos{};
  if (!m_source.Read(0, dos) || Le16(&dos[0]) != kDosSignature) return false;
  const uint64_t peOffset = Le32(&dos[0x3C]);

  // Signature and COFF file header.
  std::array<uint8_t, 24> coff{};
  if (!m_source.Read(peOffset, coff) || Le32(&coff[0]) != kPeSignature) return false;
  const uint16_t sectionCount = Le16(&coff[6]);
  const uint16_t optionalSize = Le16(&coff[20]);

  // The optional header up to the resource table's entry of the data directories.
  std::array<uint8_t, 112 + 8 * (kResourceDirectoryIndex + 1)> optional{};
  const uint64_t optionalOffset = peOffset + coff.size();
  if (optionalSize < 2) return false;
  const size_t readable = std::min<size_t>(optionalSize, optional.size());
  if (!m_source.Read(optionalOffset, std::span(optional).first(readable))) return false;
  size_t directoryCountAt;
  switch (Le16(&optional[0])) {
    case kPe32Magic:
      directoryCountAt = 92;
      break;
    case kPe32PlusMagic:
      directoryCountAt = 108;
      break;
    default:
      return false;
  }
  const size_t resourceEntryAt = directoryCountAt + 4 + 8 * kResourceDirectoryIndex;
  if (readable < resourceEntryAt + 8) return false;
  if (Le32(&optional[directoryCountAt]) <= kResourceDirectoryIndex) return false;
  resourceRva = Le32(&optional[resourceEntryAt]);
  if (resourceRva == 0) return false;

  std::vector<uint8_t> table(static_cast<size_t>(sectionCount) * kSectionHeaderSize);
  if (!m_source.Read(optionalOffset + optionalSize, table)) return false;
  m_sections.clear();
  m_sections.reserve(sectionCount);
  for (size_t i = 0; i < sectionCount; ++i) {
    const uint8_t* header = &table[i * kSectionHeaderSize];
    m_sections.push_back({Le32(header + 12), Le32(header + 16), Le32(header + 20)});
  }
  return true;
}

bool Image::ReadAt(uint64_t rva, std::span<uint8_t> out) const {
  for (const Section& section : m_sections) {
    if (rva < section.virtualAddress) continue;
    const uint64_t into = rva - section.virtualAddress;
    if (into >= section.rawSize) continue;
    if (out.size() > section.rawSize - into) return false;
    return m_source.Read(section.rawOffset + into, out);
  }
  return false;
}

std::optional<std::vector<DirectoryEntry>> Image::Directory(uint32_t resourceRva, uint32_t offset) const {
  const uint64_t at = static_cast<uint64_t>(resourceRva) + offset;
  std::array<uint8_t, 16> header{};
  if (!ReadAt(at, header)) return std::nullopt;
  const uint32_t count = std::min<uint32_t>(Le16(&header[12]) + Le16(&header[14]), kMaxDirectoryEntries);
  std::vector<uint8_t> raw(static_cast<size_t>(count) * 8);
  if (!ReadAt(at + header.size(), raw)) return std::nullopt;
  std::vector<DirectoryEntry> entries(count);
  for (size_t i = 0; i < count; ++i) entries[i] = {Le32(&raw[i * 8]), Le32(&raw[i * 8 + 4])};
  return entries;
}

bool IsDirectory(const DirectoryEntry& entry) { return (entry.offset & kHighBit) != 0; }
uint32_t Target(const DirectoryEntry& entry) { return entry.offset & ~kHighBit; }

}  // namespace

bool ReadVersionResource(const IByteSource& source, std::vector<uint8_t>& out) {
  out.clear();
  Image image(source);
  uint32_t resourceRva = 0;
  if (!image.ReadHeaders(resourceRva)) return false;

  // Level 1: the resource types; the version type is an ID entry.
  const auto types = image.Directory(resourceRva, 0);
  if (!types) return false;
  const DirectoryEntry* type = nullptr;
  for (const DirectoryEntry& entry : *types)
    if (entry.name == kVersionType) {
      type = &entry;
      break;
    }
  if (!type || !IsDirectory(*type)) return false;

  // Level 2: the names; the first one.
  const auto names = image.Directory(resourceRva, Target(*type));
  if (!names || names->empty() || !IsDirectory(names->front())) return false;

  // Level 3: the languages; the neutral one, else the first.
  const auto languages = image.Directory(resourceRva, Target(names->front()));
  if (!languages || languages->empty()) return false;
  const DirectoryEntry* language = &languages->front();
  for (const DirectoryEntry& entry : *languages)
    if (entry.name == kLanguageNeutral) {
      language = &entry;
      break;
    }
  if (IsDirectory(*language)) return false;

  // The data entry: the resource's address and size.
  std::array<uint8_t, 16> data{};
  if (!image.ReadAt(static_cast<uint64_t>(resourceRva) + language->offset, data)) return false;
  const uint32_t rva = Le32(&data[0]);
  const uint32_t size = Le32(&data[4]);
  if (size == 0 || size > kMaxVersionResourceSize) return false;
  out.resize(size);
  if (!image.ReadAt(rva, out)) {
    out.clear();
    return false;
  }
  return true;
}

}  // namespace trevlo
