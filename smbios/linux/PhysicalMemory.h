// Physical memory on Linux, from the first source that is there:
//  1. the dump file named by the environment variable TREVLO_SMBIOS_DUMP (the
//     --dump-bin format), so that a table taken on another machine can be read;
//  2. the firmware tables Linux exposes, sys/firmware/dmi/tables/ (the entry
//     point placed in the firmware window, the table at its address);
//  3. the copy of those tables made at boot for ordinary users, who may not
//     read the kernel's (FirmwareCopy.h);
//  4. the memory device, dev/mem.
// Paths are below a root folder ("/" on a live system). A dump that is named
// but cannot be read makes the initialisation fail, with the reason on the
// error stream: the live machine is never read in its place. A dump must be a
// regular file no larger than the largest dump there can be (SmbiosLimits.h).
#pragma once

#include <cstdio>
#include <memory>

#include "smbios/PhysicalMemory.h"

namespace trevlo {

inline constexpr const char* kSmbiosDumpVariable = "TREVLO_SMBIOS_DUMP";

class CLinuxPhysicalMemory final : public IPhysicalMemory {
 public:
  // root ends in a separator; errors (null: none) takes the reason a named
  // dump is refused.
  explicit CLinuxPhysicalMemory(std::string root = "/", std::FILE* errors = stderr)
      : m_root(std::move(root)), m_errors(errors) {}

  // Chooses the source.
  bool InitializeWinIo() override;
  const uint8_t* MapPhysToLin(uint64_t address, uint32_t size, uint32_t& handle) override;
  bool UnmapPhysicalMemory(uint32_t handle, const uint8_t* linear) override;
  void ShutdownWinIo() override;
  // Linux needs no driver: there is none to install or remove.
  bool InstallWinIoDriver(const std::string&, bool) override { return false; }
  bool RemoveWinIoDriver() override { return false; }

 private:
  std::unique_ptr<IPhysicalMemory> ChooseSource() const;

  std::string m_root;
  std::FILE* m_errors;
  std::unique_ptr<IPhysicalMemory> m_source;
};

}  // namespace trevlo
