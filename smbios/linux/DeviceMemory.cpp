#include "smbios/linux/DeviceMemory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trevlo {

CDeviceMemory::~CDeviceMemory() { ShutdownWinIo(); }

bool CDeviceMemory::InitializeWinIo() {
  if (m_fd < 0) m_fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
  return m_fd >= 0;
}

const uint8_t* CDeviceMemory::MapPhysToLin(uint64_t address, uint32_t size, uint32_t& handle) {
  if (m_fd < 0) return nullptr;
  // mmap wants a page-aligned offset; the mapping starts at the page.
  const uint64_t page = static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
  const uint64_t start = address - address % page;
  const size_t length = static_cast<size_t>(address - start) + (size == 0 ? 1 : size);
  // A plain file standing for the device is only mapped where it has bytes:
  // reading a mapping past its end would stop the program.
  struct stat file {};
  if (::fstat(m_fd, &file) != 0 ||
      (S_ISREG(file.st_mode) && start + length > static_cast<uint64_t>(file.st_size)))
    return nullptr;
  void* base = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, m_fd, static_cast<off_t>(start));
  if (base == MAP_FAILED) return nullptr;
  const uint8_t* linear = static_cast<const uint8_t*>(base) + (address - start);
  handle = ++m_lastHandle;
  m_mappings[handle] = {base, length, linear};
  return linear;
}

bool CDeviceMemory::UnmapPhysicalMemory(uint32_t handle, const uint8_t* linear) {
  const auto mapping = m_mappings.find(handle);
  if (mapping == m_mappings.end() || mapping->second.linear != linear) return false;
  ::munmap(mapping->second.base, mapping->second.length);
  m_mappings.erase(mapping);
  return true;
}

void CDeviceMemory::ShutdownWinIo() {
  for (const auto& [handle, mapping] : m_mappings) ::munmap(mapping.base, mapping.length);
  m_mappings.clear();
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

}  // namespace trevlo
