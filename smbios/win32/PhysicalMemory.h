// Physical memory on a Win32 system, from the first source that is there:
//  1. the dump file named by TREVLO_SMBIOS_DUMP (the --dump-bin format);
//  2. the SMBIOS table the system gives through GetSystemFirmwareTable('RSMB'),
//     with an entry point made from its header placed in the firmware window
//     and the table at the address that entry point gives.
// The WinIO driver, which maps physical memory itself, is not loaded: a
// 64-bit Windows loads no unsigned kernel driver, and the firmware-table call
// (Windows XP x64, Server 2003 SP1 and later) answers the same table. The
// driver is still installed and removed through the service manager, for the
// systems that load it.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "smbios/MemoryImage.h"
#include "smbios/PhysicalMemory.h"

namespace trevlo {

inline constexpr const char* kSmbiosDumpVariable = "TREVLO_SMBIOS_DUMP";

class CWin32PhysicalMemory final : public IPhysicalMemory {
 public:
  explicit CWin32PhysicalMemory(std::FILE* errors = stderr) : m_errors(errors) {}

  bool InitializeWinIo() override;
  const uint8_t* MapPhysToLin(uint64_t address, uint32_t size, uint32_t& handle) override;
  bool UnmapPhysicalMemory(uint32_t handle, const uint8_t* linear) override;
  void ShutdownWinIo() override;
  // The kernel driver WINIO through the service manager: a kernel driver
  // service at driverPath, started on demand or at system start.
  bool InstallWinIoDriver(const std::string& driverPath, bool isDemandLoaded) override;
  bool RemoveWinIoDriver() override;

 private:
  std::FILE* m_errors;
  std::unique_ptr<IPhysicalMemory> m_source;
};

// The memory image of what GetSystemFirmwareTable('RSMB') answers: its
// header (calling method, major and minor version, DMI revision, length)
// and the table. Nothing when the answer is shorter than its header says.
std::optional<CMemoryImage> ImageOfRawSmbios(std::string_view answer);

}  // namespace trevlo
