// Arbitrary bytes through every way a program takes an SMBIOS table in; the
// low two bits of the first byte choose:
//  0: the table, behind a valid legacy entry point, in a memory image;
//  1: the firmware window (the same bytes at physical address 0 for the
//     entry point to point into), in a memory image;
//  2: a dump file that TREVLO_SMBIOS_DUMP names, read by the Linux source as
//     the programs read it;
//  3: the kernel's table files (the next byte gives the entry point's
//     length, the table is the rest) below a root folder, read by the Linux
//     source; with bit 2 set, the same files as the boot-time copy.
// With bit 3 set, the entry point's checksums are made right first, so that
// modes 2 and 3 get past them. The reader and the dump of every type may read
// nothing outside their copy, and every mapping is undone.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "smbios/DmiReader.h"
#include "smbios/FirmwareCopy.h"
#include "smbios/MemoryImage.h"
#include "smbios/StructureDump.h"
#include "smbios/linux/PhysicalMemory.h"

namespace {

using namespace trevlo;

constexpr uint64_t kTableAddress = 0x100000;

// Every code the dump has a layout for, and one it has none for.
constexpr int kCodes[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,  15,  16,  17,  18,
                          19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 32, 37, 128, 129, 130, 131, 1000};

void SetSum(std::string& bytes, size_t start, size_t length, size_t checksumAt) {
  if (start + length > bytes.size()) return;
  bytes[checksumAt] = 0;
  uint8_t sum = 0;
  for (size_t i = start; i < start + length; ++i) sum = static_cast<uint8_t>(sum + bytes[i]);
  bytes[checksumAt] = static_cast<char>(-sum);
}

// Makes the checksums of the entry point at the start of bytes right, as far
// as its bytes go; a window's bytes after them are zeros.
void FixChecksums(std::string& bytes) {
  if (bytes.starts_with("_SM3_") && bytes.size() >= 7) {
    SetSum(bytes, 0, std::min<size_t>(static_cast<uint8_t>(bytes[6]), bytes.size()), 5);
  } else if (bytes.starts_with("_SM_")) {
    SetSum(bytes, 0x10, 15, 0x15);
  } else if (bytes.starts_with("_DMI_")) {
    SetSum(bytes, 0, std::min<size_t>(15, bytes.size()), 5);
  }
}

std::string LegacyEntryPoint(uint16_t length) {
  std::string entry = std::string("_DMI_") + std::string(10, '\0');
  entry[6] = static_cast<char>(length);
  entry[7] = static_cast<char>(length >> 8);
  entry[10] = kTableAddress >> 16;
  entry[14] = 0x28;
  FixChecksums(entry);
  return entry;
}

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The root folder the Linux source reads below: a fresh temporary folder
// (in memory where there is one), removed when the run ends.
class CRootFolder {
 public:
  CRootFolder() {
    const std::string base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = base + "/smbios-fuzz-XXXXXX";
    if (!::mkdtemp(pattern.data())) std::abort();
    path = pattern + "/";
    std::filesystem::create_directories(path + kKernelTablesFolder);
    std::filesystem::create_directories(path + kFirmwareCopyFolder);
  }
  ~CRootFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  static CRootFolder& Get() {
    static CRootFolder root;
    return root;
  }
  // Only the named folder holds the two table files.
  void PutTables(const char* folder, const std::string& entry, const std::string& table) {
    for (const char* each : {kKernelTablesFolder, kFirmwareCopyFolder})
      for (const char* file : {kEntryPointFile, kTableFile}) ::unlink((path + each + file).c_str());
    if (!folder) return;
    WriteFile(path + folder + kEntryPointFile, entry);
    WriteFile(path + folder + kTableFile, table);
  }

  std::string path;
};

// Passes every operation on and counts the mappings not undone.
class CCountingMemory final : public IPhysicalMemory {
 public:
  explicit CCountingMemory(IPhysicalMemory& memory) : m_memory(memory) {}
  bool InitializeWinIo() override { return m_memory.InitializeWinIo(); }
  const uint8_t* MapPhysToLin(uint64_t address, uint32_t size, uint32_t& handle) override {
    const uint8_t* linear = m_memory.MapPhysToLin(address, size, handle);
    if (linear) ++open;
    return linear;
  }
  bool UnmapPhysicalMemory(uint32_t handle, const uint8_t* linear) override {
    const bool done = m_memory.UnmapPhysicalMemory(handle, linear);
    if (done) --open;
    return done;
  }
  void ShutdownWinIo() override { m_memory.ShutdownWinIo(); }
  bool InstallWinIoDriver(const std::string& path, bool demand) override {
    return m_memory.InstallWinIoDriver(path, demand);
  }
  bool RemoveWinIoDriver() override { return m_memory.RemoveWinIoDriver(); }

  long open = 0;

 private:
  IPhysicalMemory& m_memory;
};

void Exercise(IPhysicalMemory& memory, uint8_t choice) {
  CCountingMemory counted(memory);
  CNullDebugLog log;
  CDmiReader reader(counted, log);
  const bool loaded = reader.Load();
  if (counted.open != 0) __builtin_trap();
  if (!loaded) {
    reader.Unload();
    return;
  }

  reader.BeginSearch(-1);
  const uint8_t* structure = nullptr;
  for (int code, index = 0; (code = reader.NextStructure(structure)) != -1; ++index) {
    (void)StructureTypeName(code);
    (void)DumpStructure(reader, code, structure);
    for (int number = 1; number < 4; ++number) (void)reader.GetString(number, structure);
    // Each structure is also dumped with another layout, in turn.
    (void)DumpStructure(reader, kCodes[(index + choice / 2) % std::size(kCodes)], structure);
  }
  // A walk by type from the start again.
  if (reader.BeginSearch(choice >> 1))
    while (reader.NextStructure(structure) != -1) (void)reader.StructureSize(structure);
  reader.Unload();
  if (counted.open != 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t choice = data[0];
  std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const bool fixChecksums = choice & 8;

  switch (choice & 3) {
    case 0: {
      const size_t length = std::min<size_t>(bytes.size(), 0xFFFF);
      CMemoryImage image;
      std::vector<uint8_t> window(kFirmwareWindowSize, 0);
      const std::string entry = LegacyEntryPoint(static_cast<uint16_t>(length));
      std::copy(entry.begin(), entry.end(), window.begin());
      image.Place(kFirmwareWindowAddress, window);
      image.Place(kTableAddress, Bytes(bytes.substr(0, length)));
      Exercise(image, choice);
      return 0;
    }
    case 1: {
      CMemoryImage image;
      std::vector<uint8_t> window(kFirmwareWindowSize, 0);
      std::copy_n(bytes.begin(), std::min(bytes.size(), window.size()), window.begin());
      image.Place(kFirmwareWindowAddress, window);
      image.Place(0, Bytes(bytes));
      Exercise(image, choice);
      return 0;
    }
    case 2: {
      CRootFolder& root = CRootFolder::Get();
      if (fixChecksums) FixChecksums(bytes);
      const std::string dump = root.path + "dump.bin";
      WriteFile(dump, bytes);
      root.PutTables(nullptr, "", "");
      ::setenv(kSmbiosDumpVariable, dump.c_str(), 1);
      CLinuxPhysicalMemory memory(root.path, nullptr);
      Exercise(memory, choice);
      ::unsetenv(kSmbiosDumpVariable);
      return 0;
    }
    default: {
      if (bytes.empty()) return 0;
      CRootFolder& root = CRootFolder::Get();
      const size_t entryLength = std::min<size_t>(static_cast<uint8_t>(bytes[0]) % 0x40, bytes.size() - 1);
      std::string entry = bytes.substr(1, entryLength);
      if (fixChecksums) FixChecksums(entry);
      root.PutTables(choice & 4 ? kFirmwareCopyFolder : kKernelTablesFolder, entry, bytes.substr(1 + entryLength));
      ::unsetenv(kSmbiosDumpVariable);
      CLinuxPhysicalMemory memory(root.path, nullptr);
      Exercise(memory, choice);
      return 0;
    }
  }
}
