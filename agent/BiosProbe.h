// The BIOS block, the processors and the portable kind from the firmware's
// SMBIOS table, with the registry (the Windows families) or the kernel's DMI
// facts (Linux) as the BIOS block's fallback source.
#pragma once

#include <cstdint>
#include <string>

#include "agent/Probes.h"
#include "smbios/DmiReader.h"

namespace trevlo {

// Where the BIOS block comes from when the SMBIOS table cannot be read.
class IBiosFallback {
 public:
  virtual ~IBiosFallback() = default;
  // Empties the block and fills what the source has; false when the source
  // is not there at all.
  virtual bool Read(CBiosData& bios) = 0;
};

// SystemModel from the product name and version ("" when absent): both joined
// by a blank, else the one there is, else "N/A".
std::string SystemModelText(const std::string& product, const std::string& version);

class CBiosProbe final : public IBiosProbe {
 public:
  CBiosProbe(CDmiReader& reader, IBiosFallback& fallback, IDebugLog& log)
      : m_reader(reader), m_fallback(fallback), m_log(log) {}

  bool LoadTables() override;
  void UnloadTables() override;
  // Types 0, 1 and 3; the last structure of a type wins, a type the table
  // lacks leaves its fields empty.
  bool BiosFromTables(CBiosData& bios) override;
  // Counts the populated sockets of the type 4 structures; the last one
  // counted gives ProcessorType and ProcessorSpeed.
  uint32_t ProcessorsFromTables(CComputer& computer) override;
  // The enclosure type of the last type 3 structure.
  bool IsPortableFromTables() override;
  bool BiosFromRegistry(CBiosData& bios) override { return m_fallback.Read(bios); }

 private:
  // Calls each for every structure of the type; false, logged, when the
  // search cannot start.
  template <typename Each>
  bool Walk(int type, Each each);
  // The string whose number is at offset, "" for number 0.
  std::string StringAt(const uint8_t* structure, size_t offset) const;

  CDmiReader& m_reader;
  IBiosFallback& m_fallback;
  IDebugLog& m_log;
};

}  // namespace trevlo
