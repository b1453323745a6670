/*
 * Serves SMBIOS data as if it were physical memory, from a dump file or from the table Windows
 * returns. Initialisation picks the source: a raw firmware answer gets a newly built entry point
 * with its checksums, and both go into a CMemoryImage. Mapping and unmapping are passed on to that
 * image, so they yield nothing before initialisation has succeeded or after shutdown. The driver
 * methods stand apart: they talk only to the service manager and leave the source untouched.
 */
#include "smbios/win32/PhysicalMemory.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/TextUtil.h"
#include "platform/win32/WideText.h"
#include "smbios/SmbiosLimits.h"

namespace trevlo {

namespace {

constexpr uint64_t kTableAddress = 0x100000;
constexpr const wchar_t* kServiceName = L"WINIO";

// Writes the low width bytes of value, lowest first, over existing ones, so the string must
// already be long enough: 0x100000 in four bytes is 00 00 10 00.
void PutLittle(std::string& bytes, size_t at, uint64_t value, int width) {
  for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The byte that makes the sum of bytes [from, from + length) zero, at checksumAt.
void Checksum(std::string& bytes, size_t from, size_t length, size_t checksumAt) {
  // The old checksum must not count towards the sum. A sum of 0xF0 then gives 0x10, as the two
  // make 0x100, which is zero in a byte.
  bytes[checksumAt] = 0;
  uint8_t sum = 0;
  for (size_t i = from; i < from + length; ++i) sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(bytes[i]));
  bytes[checksumAt] = static_cast<char>(static_cast<uint8_t>(-sum));
}

// The structures of a table: each its formatted part and its strings, up to
// the double NUL that ends them.
uint16_t CountStructures(std::string_view table) {
  uint16_t count = 0;
  size_t at = 0;
  while (at + 4 <= table.size()) {
    const size_t formatted = static_cast<uint8_t>(table[at + 1]);
    // The length includes the four-byte header, so a smaller one is malformed and ends the count.
    if (formatted < 4) break;
    size_t end = at + formatted;
    while (end + 1 < table.size() && !(table[end] == 0 && table[end + 1] == 0)) ++end;
    // A structure cut off before its double NUL is not counted.
    if (end + 1 >= table.size()) break;
    ++count;
    // A four-byte structure without strings at 0 has its NULs at 4 and 5, so the next one starts
    // at 6.
    at = end + 2;
  }
  return count;
}

// A dump file, read whole; the reason when it cannot be.
std::string ReadDumpFile(const char* path, std::string& bytes) {
  std::ifstream file(std::filesystem::path(Widen(path)), std::ios::binary);
  if (!file) return "cannot be opened";
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (bytes.size() > kMaxDumpFileSize) {
    return Format("larger than an SMBIOS dump can be (%llu bytes)", static_cast<unsigned long long>(kMaxDumpFileSize));
  }
  return bytes.empty() ? "empty" : "";
}

}  // namespace

std::optional<CMemoryImage> ImageOfRawSmbios(std::string_view answer) {
  if (answer.size() < 8) return std::nullopt;
  const uint8_t major = static_cast<uint8_t>(answer[1]), minor = static_cast<uint8_t>(answer[2]);
  const uint8_t revision = static_cast<uint8_t>(answer[3]);
  uint32_t length = 0;
  std::memcpy(&length, answer.data() + 4, 4);
  // Bytes beyond the stated length are accepted and cut off: a length of 100 needs an answer of at
  // least 108 bytes.
  if (answer.size() - 8 < length) return std::nullopt;
  const std::string_view table = answer.substr(8, length);
  std::string entry;
  if (major >= 3) {
    entry.assign(0x18, '\0');
    entry.replace(0, 5, "_SM3_");
    entry[6] = 0x18;
    entry[7] = static_cast<char>(major);
    entry[8] = static_cast<char>(minor);
    entry[9] = static_cast<char>(revision);
    entry[0x0A] = 1;  // entry point revision 3.0
    PutLittle(entry, 0x0C, length, 4);
    PutLittle(entry, 0x10, kTableAddress, 8);
    Checksum(entry, 0, 0x18, 5);
  } else {
    entry.assign(0x1F, '\0');
    entry.replace(0, 4, "_SM_");
    entry[5] = 0x1F;
    entry[6] = static_cast<char>(major);
    entry[7] = static_cast<char>(minor);
    entry.replace(0x10, 5, "_DMI_");
    PutLittle(entry, 0x16, length, 2);
    PutLittle(entry, 0x18, kTableAddress, 4);
    PutLittle(entry, 0x1C, CountStructures(table), 2);
    // The version packed into two nibbles: 2.8 becomes 0x28.
    entry[0x1E] = static_cast<char>(((major & 0x0F) << 4) | (minor & 0x0F));
    // The inner checksum goes first, since its byte lies within the range the outer one sums.
    Checksum(entry, 0x10, 0x0F, 0x15);
    Checksum(entry, 0, 0x1F, 4);
  }
  return CMemoryImage::FromFirmwareTables(entry, table);
}

bool CWin32PhysicalMemory::InitializeWinIo() {
  // Dropped first, so that a failed second initialisation does not leave the earlier source in
  // use.
  m_source.reset();
  if (const char* dump = std::getenv(kSmbiosDumpVariable); dump && *dump) {
    std::string file;
    if (const std::string refused = ReadDumpFile(dump, file); !refused.empty()) {
      if (m_errors) std::fprintf(m_errors, "%s: %s: %s\n", kSmbiosDumpVariable, dump, refused.c_str());
      return false;
    }
    m_source = std::make_unique<CMemoryImage>(CMemoryImage::FromDumpFile(file));
    return true;
  }
  const DWORD signature = 0x52534D42;  // 'RSMB'
  // Without a buffer the call returns the size needed; the second call must return the same size,
  // or the answer is rejected.
  const UINT size = ::GetSystemFirmwareTable(signature, 0, nullptr, 0);
  if (size == 0) return false;
  std::string answer(size, '\0');
  if (::GetSystemFirmwareTable(signature, 0, answer.data(), size) != size) return false;
  auto image = ImageOfRawSmbios(answer);
  if (!image) return false;
  m_source = std::make_unique<CMemoryImage>(std::move(*image));
  return true;
}

const uint8_t* CWin32PhysicalMemory::MapPhysToLin(uint64_t address, uint32_t size, uint32_t& handle) {
  return m_source ? m_source->MapPhysToLin(address, size, handle) : nullptr;
}

bool CWin32PhysicalMemory::UnmapPhysicalMemory(uint32_t handle, const uint8_t* linear) {
  return m_source && m_source->UnmapPhysicalMemory(handle, linear);
}

void CWin32PhysicalMemory::ShutdownWinIo() { m_source.reset(); }

bool CWin32PhysicalMemory::InstallWinIoDriver(const std::string& driverPath, bool isDemandLoaded) {
  const SC_HANDLE manager = ::OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
  if (!manager) return false;
  const SC_HANDLE service = ::CreateServiceW(
      manager, kServiceName, kServiceName, SERVICE_ALL_ACCESS, SERVICE_KERNEL_DRIVER,
      isDemandLoaded ? SERVICE_DEMAND_START : SERVICE_SYSTEM_START, SERVICE_ERROR_NORMAL,
      Widen(driverPath).c_str(), nullptr, nullptr, nullptr, nullptr, nullptr);
  if (service) ::CloseServiceHandle(service);
  ::CloseServiceHandle(manager);
  return service != nullptr;
}

bool CWin32PhysicalMemory::RemoveWinIoDriver() {
  const SC_HANDLE manager = ::OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
  if (!manager) return false;
  const SC_HANDLE service = ::OpenServiceW(manager, kServiceName, SERVICE_ALL_ACCESS);
  bool removed = false;
  if (service) {
    SERVICE_STATUS status{};
    ::ControlService(service, SERVICE_CONTROL_STOP, &status);
    // The result of the stop request is not looked at. Success here means the service is marked
    // for deletion; it goes once it has stopped and its open handles are closed.
    removed = ::DeleteService(service) != FALSE;
    ::CloseServiceHandle(service);
  }
  ::CloseServiceHandle(manager);
  return removed;
}

}  // namespace trevlo
