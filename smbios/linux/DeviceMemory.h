// Physical memory through a memory device file (/dev/mem): each mapping is a
// read-only shared mapping of the device at the physical address.
#pragma once

#include <map>

#include "smbios/PhysicalMemory.h"

namespace trevlo {

class CDeviceMemory final : public IPhysicalMemory {
 public:
  explicit CDeviceMemory(std::string devicePath) : m_path(std::move(devicePath)) {}
  ~CDeviceMemory() override;
  CDeviceMemory(const CDeviceMemory&) = delete;
  CDeviceMemory& operator=(const CDeviceMemory&) = delete;

  // Opens the device; false when it cannot be opened for reading.
  bool InitializeWinIo() override;
  const uint8_t* MapPhysToLin(uint64_t address, uint32_t size, uint32_t& handle) override;
  bool UnmapPhysicalMemory(uint32_t handle, const uint8_t* linear) override;
  // Undoes every mapping still held and closes the device.
  void ShutdownWinIo() override;
  // Linux needs no driver for this: there is none to install or remove.
  bool InstallWinIoDriver(const std::string&, bool) override { return false; }
  bool RemoveWinIoDriver() override { return false; }

 private:
  struct Mapping {
    void* base;
    size_t length;
    const uint8_t* linear;
  };
  std::string m_path;
  int m_fd = -1;
  std::map<uint32_t, Mapping> m_mappings;
  uint32_t m_lastHandle = 0;
};

}  // namespace trevlo
