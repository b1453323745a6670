/*
 * Provides physical memory to the SMBIOS reader from whichever source is available, and passes
 * each call on to it. Initialization picks the source: a dump file named by an environment
 * variable, the kernel's table files, the boot-time copy of them, or the memory device. Until that
 * succeeds, and again after shutdown, there is no source and mapping fails.
 */
#include "LinuxPhysicalMemory.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "smbios/DeviceMemory.h"
#include "smbios/FirmwareCopy.h"
#include "smbios/MemoryImage.h"

namespace trevlo {

namespace {

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // Only a real read error counts; an empty file gives an empty string.
  if (in.bad()) return std::nullopt;
  return bytes.str();
}

}  // namespace

std::unique_ptr<IPhysicalMemory> CLinuxPhysicalMemory::ChooseSource() const {
  // A dump variable that is set and not empty is decisive: if its file is unreadable or empty,
  // there is no fallback to the machine's own tables.
  if (const char* dump = std::getenv(kSmbiosDumpVariable); dump && *dump) {
    const std::optional<std::string> file = ReadFile(dump);
    if (!file || file->empty()) return nullptr;
    return std::make_unique<CMemoryImage>(CMemoryImage::FromDumpFile(*file));
  }
  // Both files must come from the same place, so a kernel entry point is never paired with a
  // copied table. An entry point in no known format also gives null, and the next source is tried.
  const auto fromTables = [](const std::optional<std::string>& entryPoint,
                              const std::optional<std::string>& table) -> std::unique_ptr<IPhysicalMemory> {
    if (!entryPoint || !table) return nullptr;
    auto image = CMemoryImage::FromFirmwareTables(*entryPoint, *table);
    return image ? std::make_unique<CMemoryImage>(std::move(*image)) : nullptr;
  };
  const std::string tables = m_root + kKernelTablesFolder;
  if (auto kernel = fromTables(ReadFile(tables + kEntryPointFile), ReadFile(tables + kTableFile))) return kernel;
  // The kernel's files are root's only: an ordinary user reads the boot-time copy.
  if (auto copy = fromTables(ReadFirmwareCopyFile(m_root, kEntryPointFile), ReadFirmwareCopyFile(m_root, kTableFile)))
    return copy;
  return std::make_unique<CDeviceMemory>(m_root + "dev/mem");
}

bool CLinuxPhysicalMemory::InitializeWinIo() {
  m_source = ChooseSource();
  if (m_source && m_source->InitializeWinIo()) return true;
  // A source that fails to start is dropped, so the other methods see none.
  m_source.reset();
  return false;
}

const uint8_t* CLinuxPhysicalMemory::MapPhysToLin(uint64_t address, uint32_t size, uint32_t& handle) {
  return m_source ? m_source->MapPhysToLin(address, size, handle) : nullptr;
}

bool CLinuxPhysicalMemory::UnmapPhysicalMemory(uint32_t handle, const uint8_t* linear) {
  return m_source && m_source->UnmapPhysicalMemory(handle, linear);
}

// Dropping the source also frees an image's bytes, so mapped pointers must not be used afterwards.
void CLinuxPhysicalMemory::ShutdownWinIo() {
  if (m_source) m_source->ShutdownWinIo();
  m_source.reset();
}

}  // namespace trevlo
