// Physical memory held in this process: ranges of bytes placed at physical
// addresses. It stands for the machine in three cases: a table recorded on
// another machine (a dump file), the tables Linux exposes as files, and tests.
#pragma once

#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "smbios/PhysicalMemory.h"

namespace trevlo {

class CMemoryImage final : public IPhysicalMemory {
 public:
  // bytes appear at address; a later range covers the earlier ones it
  // overlaps, in every mapping.
  void Place(uint64_t address, std::vector<uint8_t> bytes);

  // A dump as dmidecode --dump-bin writes it: the entry point at file offset
  // 0, pointing at the table inside the file (at 20h).
  // The entry point is placed at the start of the firmware window and the
  // file at physical address 0, so the entry point's address finds the table.
  static CMemoryImage FromDumpFile(std::string_view file);
  // An entry point and its table as the kernel shows them: the entry point at
  // the start of the firmware window, the table at the address the entry
  // point gives, as many bytes as it has (an SMBIOS 3 table is often shorter
  // than the maximum its entry point gives). Nothing when the entry point is
  // none of the three kinds.
  static std::optional<CMemoryImage> FromFirmwareTables(std::string_view entryPoint, std::string_view table);

  bool InitializeWinIo() override { return true; }
  // Null unless one placed range holds the whole requested range.
  const uint8_t* MapPhysToLin(uint64_t address, uint32_t size, uint32_t& handle) override;
  bool UnmapPhysicalMemory(uint32_t handle, const uint8_t* linear) override;
  void ShutdownWinIo() override {}
  // An image has no driver.
  bool InstallWinIoDriver(const std::string&, bool) override { return false; }
  bool RemoveWinIoDriver() override { return false; }

  // Mappings made and not yet undone.
  size_t OpenMappings() const { return m_mappings.size(); }

 private:
  struct Range {
    uint64_t address;
    std::vector<uint8_t> bytes;
  };
  std::vector<Range> m_ranges;
  std::map<uint32_t, const uint8_t*> m_mappings;
  uint32_t m_lastHandle = 0;
};

}  // namespace trevlo
