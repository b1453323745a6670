#include "DmiReader.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "smbios/LittleEndian.h"
#include "smbios/SmbiosLimits.h"

namespace trevlo {

namespace {

// The firmware window is copied but for its last byte, into a zero-filled
// buffer twice that size: a checksum near the end reads zeros.
constexpr size_t kWindowCopy = kFirmwareWindowSize - 1;
constexpr size_t kLegacyEntryLength = 15;
constexpr size_t kSmbios3EntryLength = 0x18;

bool SumsToZero(const uint8_t* bytes, size_t length) {
  uint8_t sum = 0;
  for (size_t i = 0; i < length; ++i) sum = static_cast<uint8_t>(sum + bytes[i]);
  return sum == 0;
}

}  // namespace

CDmiReader::~CDmiReader() {
  if (m_copy) Unload();
}

bool CDmiReader::FindEntryPoint(const uint8_t* area, bool smbios3, CEntryPoint& entry) {
  for (size_t at = 0; at < kWindowCopy; ++at) {
    const uint8_t* p = area + at;
    if (p[0] != '_') continue;
    if (!smbios3 && std::memcmp(p, "_DMI", 4) == 0 && SumsToZero(p, kLegacyEntryLength)) {
      entry = {Le32(p + 8), Le16(p + 6), false};
      return true;
    }
    if (smbios3 && std::memcmp(p, "_SM3_", 5) == 0 && p[6] >= kSmbios3EntryLength && SumsToZero(p, p[6])) {
      entry = {Le64(p + 0x10), Le32(p + 0x0C), true};
      return true;
    }
  }
  return false;
}

bool CDmiReader::Load() {
  m_log.Write("\t\tLoading WinIO driver...");
  if (!m_memory.InitializeWinIo()) {
    m_log.Write("Failed !\n");
    return false;
  }
  m_log.Write("OK.\n");

  m_log.Write("\t\tMapping low memory address 0xF0000 to 0xFFFFF into linear address range...");
  uint32_t windowHandle = 0;
  const uint8_t* window = m_memory.MapPhysToLin(kFirmwareWindowAddress, kFirmwareWindowSize, windowHandle);
  if (!window) {
    m_log.Write("Failed !\n");
    return false;
  }
  m_log.Write("OK\n\t\tCopying this memory range to buffer...");
  std::vector<uint8_t> area(2 * kWindowCopy, 0);
  std::copy_n(window, kWindowCopy, area.begin());

  m_log.Write("OK.\n\t\tSearching Pnp BIOS Header in buffer...");
  CEntryPoint entry{};
  bool found = FindEntryPoint(area.data(), false, entry);
  if (!found) {
    m_log.Write("None.\n\t\tSearching SMBIOS 3 Entry Point (_SM3_) in buffer...");
    found = FindEntryPoint(area.data(), true, entry);
  }
  if (!found) {
    m_memory.UnmapPhysicalMemory(windowHandle, window);
    m_log.Write("Not found !\n");
    return false;
  }
  m_log.Write("OK.\n");

  const bool copied = CopyTable(entry);
  if (copied) m_log.Write("OK\n\t\tUnmapping 0xF0000 to 0xFFFFF low memory from linear address range...");
  m_memory.UnmapPhysicalMemory(windowHandle, window);
  if (!copied) {
    m_length = 0;
    m_log.Write("Failed !\n");
    return false;
  }
  m_log.Write("OK.\n");
  return true;
}

// Allocates the copy, maps the table and copies it; the copy stays allocated
// when the mapping fails.
bool CDmiReader::CopyTable(const CEntryPoint& entry) {
  const uint32_t length = entry.tableLength;
  const uint64_t copySize = 2ull * length;
  m_log.Printf("\t\tAllocating %llu bytes memory buffer for DMI Table Structures...",
               static_cast<unsigned long long>(copySize));
  m_copy.reset(length <= kMaxTableLength ? new (std::nothrow) uint8_t[copySize] : nullptr);
  m_copySize = m_copy ? copySize : 0;
  m_length = 0;
  if (!m_copy) return false;

  m_log.Printf("OK\n\t\tMapping DMI Tables from low memory address 0x%llX into linear address range...",
               static_cast<unsigned long long>(entry.tableAddress));
  uint32_t mapped = length;
  const uint8_t* table = m_memory.MapPhysToLin(entry.tableAddress, length, m_tableHandle);
  if (!table && entry.smbios3) table = MapLongestPart(entry, mapped);
  if (!table) return false;

  std::fill_n(m_copy.get(), copySize, 0);
  std::copy_n(table, mapped, m_copy.get());
  m_length = mapped;
  // The SMBIOS 3 size is only a maximum: the table ends with its End-of-Table
  // structure, and what follows it is not the table's.
  if (entry.smbios3) {
    m_length = EndOfTableEnd();
    std::fill(m_copy.get() + m_length, m_copy.get() + copySize, 0);
  }
  m_log.Printf("OK\n\t\tCopying %u bytes DMI Table Structures to buffer...", m_length);
  m_log.Write("OK\n\t\tUnmapping DMI Tables from linear address range...");
  m_memory.UnmapPhysicalMemory(m_tableHandle, table);
  return true;
}

// The longest start of the table's maximum size that can be mapped, when the
// memory holds less than the whole: a dump or a kernel table ends with the
// table's last structure. Found by halving, every trial mapping undone.
const uint8_t* CDmiReader::MapLongestPart(const CEntryPoint& entry, uint32_t& mapped) {
  uint32_t low = 0, high = entry.tableLength;  // low maps (0 trivially), high does not
  while (high - low > 1) {
    const uint32_t middle = low + (high - low) / 2;
    uint32_t handle = 0;
    if (const uint8_t* trial = m_memory.MapPhysToLin(entry.tableAddress, middle, handle)) {
      m_memory.UnmapPhysicalMemory(handle, trial);
      low = middle;
    } else {
      high = middle;
    }
  }
  if (low == 0) return nullptr;
  mapped = low;
  return m_memory.MapPhysToLin(entry.tableAddress, low, m_tableHandle);
}

// The end of the End-of-Table structure (type 127) within the copied bytes,
// or their end when there is none; the walk's own rules (a structure shorter
// than its header ends it).
uint32_t CDmiReader::EndOfTableEnd() const {
  for (uint32_t at = 0; at < m_length;) {
    const uint8_t* p = m_copy.get() + at;
    if (p[1] < 4) break;
    const uint32_t size = StructureSize(p);
    if (p[0] == 127) return size < m_length - at ? at + size : m_length;
    if (size >= m_length - at) break;
    at += size;
  }
  return m_length;
}

void CDmiReader::Unload() {
  m_copy.reset();
  m_copySize = 0;
  m_tableHandle = 0;
  m_length = 0;
  m_memory.ShutdownWinIo();
}

bool CDmiReader::BeginSearch(int type) {
  if (!m_copy) return false;
  m_cursor = 0;
  m_wantedType = type;
  return true;
}

int CDmiReader::NextStructure(const uint8_t*& structure) {
  structure = nullptr;
  if (!m_copy) return -1;
  while (m_cursor < m_length) {
    const uint8_t* p = m_copy.get() + m_cursor;
    // Shorter than its own header: a broken table, whose walk would never
    // move on (a type 5 structure of length 0 has size 0).
    if (p[1] < 4) {
      m_cursor = m_length;
      return -1;
    }
    m_cursor += StructureSize(p);
    if (m_wantedType == -1 || p[0] == m_wantedType) {
      structure = p;
      return TypeCode(p[0]);
    }
  }
  return -1;
}

size_t CDmiReader::Offset(const uint8_t* structure) const {
  return static_cast<size_t>(reinterpret_cast<uintptr_t>(structure) -
                             reinterpret_cast<uintptr_t>(m_copy.get()));
}

uint8_t CDmiReader::Byte(const uint8_t* structure, size_t offset) const {
  if (!m_copy) return 0;
  const size_t at = Offset(structure);
  if (at >= m_copySize || offset >= m_copySize - at) return 0;
  return m_copy[at + offset];
}

uint16_t CDmiReader::Word(const uint8_t* structure, size_t offset) const {
  return static_cast<uint16_t>(Byte(structure, offset) | Byte(structure, offset + 1) << 8);
}

uint32_t CDmiReader::Dword(const uint8_t* structure, size_t offset) const {
  return Word(structure, offset) | static_cast<uint32_t>(Word(structure, offset + 2)) << 16;
}

uint32_t CDmiReader::StructureSize(const uint8_t* structure) const {
  const uint32_t formatted = Byte(structure, 1);
  // A memory controller followed by a zero word has an empty string set;
  // any other word is taken for the next structure: it has no string set.
  if (Byte(structure, 0) == 5) return Word(structure, formatted) == 0 ? formatted + 2 : formatted;
  // The string set ends at the first zero word, or runs to the table end.
  const size_t at = Offset(structure);
  uint32_t count = 0;
  while (at + formatted + count < m_length && Word(structure, formatted + count) != 0) ++count;
  return formatted + count + 2;
}

std::string CDmiReader::GetString(int number, const uint8_t* structure) const {
  size_t at = Offset(structure) + Byte(structure, 1);
  // Strings are skipped up to the table end; number 0 (or less) skips them all.
  for (uint32_t skip = static_cast<uint32_t>(number) - 1; skip > 0; --skip) {
    size_t i = 0;
    for (;; ++i) {
      if (at + i >= m_length) return "(string too long)";
      if (m_copy[at + i] == 0) break;
      if (i + 1 >= 255) return "(string too long)";
    }
    at += i + 1;
  }
  std::string text;
  for (; at < m_copySize && m_copy[at] != 0; ++at) text += static_cast<char>(m_copy[at]);
  return text.empty() ? "(null string)" : text;
}

int CDmiReader::TypeCode(uint8_t type) {
  if (type <= 30 || type == 32 || type == 37 || type == 127 || (type >= 128 && type <= 131)) return type;
  return 1000;
}

}  // namespace trevlo
