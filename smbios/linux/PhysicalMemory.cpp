#include "smbios/linux/PhysicalMemory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/TextUtil.h"
#include "smbios/linux/DeviceMemory.h"
#include "smbios/FileDescriptor.h"
#include "smbios/FirmwareCopy.h"
#include "smbios/MemoryImage.h"
#include "smbios/SmbiosLimits.h"

namespace trevlo {

namespace {

// A dump file or one of the kernel's table files: a regular file of at most
// the largest size a dump can have, read whole, or the reason why not. A
// link is followed: the user names the dump, and a link there is one the
// user chose. The file is opened without waiting (a FIFO), examined, and
// read no further than that size, so a file that grows meanwhile is refused
// too.
std::string ReadDumpFile(const std::string& path, std::string& bytes) {
  const CFileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat status {};
  if (!fd.valid() || ::fstat(fd.get(), &status) != 0) return std::strerror(errno);
  if (!S_ISREG(status.st_mode)) return "not a regular file";
  const std::string tooLarge =
      Format("larger than an SMBIOS dump can be (%llu bytes)", static_cast<unsigned long long>(kMaxDumpFileSize));
  if (static_cast<uint64_t>(status.st_size) > kMaxDumpFileSize) return tooLarge;
  bytes.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::strerror(errno);
    if (got == 0) break;
    bytes.append(buffer, static_cast<size_t>(got));
    if (bytes.size() > kMaxDumpFileSize) return tooLarge;
  }
  return bytes.empty() ? "empty" : "";
}

std::optional<std::string> ReadKernelFile(const std::string& path) {
  std::string bytes;
  if (!ReadDumpFile(path, bytes).empty()) return std::nullopt;
  return bytes;
}

}  // namespace

std::unique_ptr<IPhysicalMemory> CLinuxPhysicalMemory::ChooseSource() const {
  if (const char* dump = std::getenv(kSmbiosDumpVariable); dump && *dump) {
    std::string file;
    if (const std::string refused = ReadDumpFile(dump, file); !refused.empty()) {
      if (m_errors) std::fprintf(m_errors, "%s: %s: %s\n", kSmbiosDumpVariable, dump, refused.c_str());
      return nullptr;
    }
    return std::make_unique<CMemoryImage>(CMemoryImage::FromDumpFile(file));
  }
  const auto fromTables = [](const std::optional<std::string>& entryPoint,
                              const std::optional<std::string>& table) -> std::unique_ptr<IPhysicalMemory> {
    if (!entryPoint || !table) return nullptr;
    auto image = CMemoryImage::FromFirmwareTables(*entryPoint, *table);
    return image ? std::make_unique<CMemoryImage>(std::move(*image)) : nullptr;
  };
  const std::string tables = m_root + kKernelTablesFolder;
  if (auto kernel = fromTables(ReadKernelFile(tables + kEntryPointFile), ReadKernelFile(tables + kTableFile))) return kernel;
  // The kernel's files are root's only: an ordinary user reads the boot-time copy.
  if (auto copy = fromTables(ReadFirmwareCopyFile(m_root, kEntryPointFile), ReadFirmwareCopyFile(m_root, kTableFile)))
    return copy;
  return std::make_unique<CDeviceMemory>(m_root + "dev/mem");
}

bool CLinuxPhysicalMemory::InitializeWinIo() {
  m_source = ChooseSource();
  if (m_source && m_source->InitializeWinIo()) return true;
  m_source.reset();
  return false;
}

const uint8_t* CLinuxPhysicalMemory::MapPhysToLin(uint64_t address, uint32_t size, uint32_t& handle) {
  return m_source ? m_source->MapPhysToLin(address, size, handle) : nullptr;
}

bool CLinuxPhysicalMemory::UnmapPhysicalMemory(uint32_t handle, const uint8_t* linear) {
  return m_source && m_source->UnmapPhysicalMemory(handle, linear);
}

void CLinuxPhysicalMemory::ShutdownWinIo() {
  if (m_source) m_source->ShutdownWinIo();
  m_source.reset();
}

}  // namespace trevlo
