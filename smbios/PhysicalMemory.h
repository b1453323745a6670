// Physical memory access: the six operations the SMBIOS reader and the driver
// installer use. A true or non-null result means the operation took effect;
// every failure is a false or null result. Mapped memory is only read.
#pragma once

#include <cstdint>
#include <string>

namespace trevlo {

class IPhysicalMemory {
 public:
  virtual ~IPhysicalMemory() = default;

  // Makes mapping possible; called once per load, before any mapping.
  virtual bool InitializeWinIo() = 0;
  // size bytes of physical memory from address, readable until the unmap;
  // null on failure. handle identifies the mapping for the unmap.
  virtual const uint8_t* MapPhysToLin(uint64_t address, uint32_t size, uint32_t& handle) = 0;
  virtual bool UnmapPhysicalMemory(uint32_t handle, const uint8_t* linear) = 0;
  // Ends what InitializeWinIo started; harmless when nothing was started.
  virtual void ShutdownWinIo() = 0;

  // Registers and unregisters the kernel driver (the Windows NT family only).
  virtual bool InstallWinIoDriver(const std::string& driverPath, bool isDemandLoaded) = 0;
  virtual bool RemoveWinIoDriver() = 0;
};

// The firmware window the reader scans for an entry point.
inline constexpr uint64_t kFirmwareWindowAddress = 0xF0000;
inline constexpr uint32_t kFirmwareWindowSize = 0x10000;

}  // namespace trevlo
