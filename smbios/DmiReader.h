// The SMBIOS reader: a private copy of the firmware's structure table (the
// "DMI table" of every message), walked in table order by type or over all
// types, with the strings a structure refers to. It logs its progress through
// the host program's debug log.
//
// A structure is a pointer into the copy, valid until Unload. The copy holds
// the table followed by as many zero bytes, and every read of a structure's
// fields (Byte, Word, ...) gives zero beyond the copy, so a structure whose
// fields run past the table end reads zeros and never anything else.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/DebugLog.h"
#include "smbios/PhysicalMemory.h"

namespace trevlo {

class CDmiReader {
 public:
  CDmiReader(IPhysicalMemory& memory, IDebugLog& log) : m_memory(memory), m_log(log) {}
  virtual ~CDmiReader();
  CDmiReader(const CDmiReader&) = delete;
  CDmiReader& operator=(const CDmiReader&) = delete;

  // Finds the entry point in the firmware window and copies the table. The
  // legacy "_DMI" entry point is searched first; only when there is none, the
  // 64-bit SMBIOS 3 one ("_SM3_"). The legacy table is its length's bytes
  // (a walk goes past its End-of-Table structure); the SMBIOS 3 size is a
  // maximum: the copy takes what the memory holds of it, up to the end of
  // the End-of-Table structure. Every mapping is undone before it returns.
  bool Load();
  // Frees the copy and ends the memory access (also when nothing was loaded).
  void Unload();

  // Starts a walk over the structures of one type (0 to 255), or of all
  // types (-1); false when no table is loaded.
  bool BeginSearch(int type);
  // The next structure of the walk and its type code (see TypeCode); -1 and
  // null at the end. A structure shorter than its own header ends the walk.
  int NextStructure(const uint8_t*& structure);
  // String number (1-based) of the structure's string set: "(null string)"
  // for an empty one, "(string too long)" when the strings before it run to
  // the table end or one of them is 255 characters or more.
  std::string GetString(int number, const uint8_t* structure) const;
  // Bytes from the structure's start to the next structure's start.
  uint32_t StructureSize(const uint8_t* structure) const;

  // Fields at offsets from a structure's start, little-endian; zero beyond
  // the copy.
  uint8_t Byte(const uint8_t* structure, size_t offset) const;
  uint16_t Word(const uint8_t* structure, size_t offset) const;
  uint32_t Dword(const uint8_t* structure, size_t offset) const;

  // The table length of the last load (an SMBIOS 3 table: the bytes held, up
  // to its End-of-Table structure); 0 when none is held.
  uint32_t TableLength() const { return m_length; }

  // The code NextStructure gives for a structure type: the type itself for
  // 0 to 30, 32, 37, 127 and 128 to 131, 1000 for every other type.
  static int TypeCode(uint8_t type);

  // Name lookups shared by the agent and the dump. The enclosure type uses
  // its low 7 bits (bit 7 is the lock flag), the processor family its low 8.
  static std::string ChassisTypeName(uint32_t code);
  static bool IsPortableChassis(uint32_t code);
  static std::string ProcessorFamilyName(uint32_t code);

 private:
  struct CEntryPoint {
    uint64_t tableAddress;
    uint32_t tableLength;  // SMBIOS 3: the table's maximum size
    bool smbios3;
  };
  static bool FindEntryPoint(const uint8_t* area, bool smbios3, CEntryPoint& entry);
  bool CopyTable(const CEntryPoint& entry);
  const uint8_t* MapLongestPart(const CEntryPoint& entry, uint32_t& mapped);
  uint32_t EndOfTableEnd() const;
  // Position of a structure in the copy.
  size_t Offset(const uint8_t* structure) const;

  IPhysicalMemory& m_memory;
  IDebugLog& m_log;
  uint32_t m_tableHandle = 0;
  std::unique_ptr<uint8_t[]> m_copy;
  size_t m_copySize = 0;  // 2 x the table length
  uint32_t m_length = 0;
  uint32_t m_cursor = 0;
  int32_t m_wantedType = -1;
};

}  // namespace trevlo
