// The physical memory sources: memory images, the Linux sources in their
// order (a named dump, the kernel's firmware tables, the memory device).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "smbios/DmiReader.h"
#include "smbios/linux/PhysicalMemory.h"
#include "tests/smbios/SmbiosFixtures.h"
#include "tests/smbios/SyntheticTable.h"
#include "tests/support/TempFolder.h"

namespace trevlo {
namespace {

using test::EndOfTable;
using test::Structure;

TEST(MemoryImage, MapsOnlyWhatOneRangeHoldsWhole) {
  CMemoryImage image;
  image.Place(0x1000, std::vector<uint8_t>(0x100, 1));
  image.Place(0x1080, std::vector<uint8_t>(0x10, 2));
  uint32_t handle = 0;
  const uint8_t* whole = image.MapPhysToLin(0x1000, 0x100, handle);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole[0x7F], 1);
  EXPECT_EQ(whole[0x80], 2) << "the later range covers the earlier one in its mappings too";
  uint32_t later = 0;
  const uint8_t* over = image.MapPhysToLin(0x1080, 0x10, later);
  ASSERT_NE(over, nullptr);
  EXPECT_EQ(over[0], 2) << "the later range covers the earlier one";
  EXPECT_EQ(image.MapPhysToLin(0x10F0, 0x20, later), nullptr) << "runs past the range";
  EXPECT_EQ(image.MapPhysToLin(0xFFF, 2, later), nullptr) << "starts before it";
  EXPECT_EQ(image.MapPhysToLin(0xFFFFFFFFFFFFFFF0ull, 0x20, later), nullptr);
  EXPECT_EQ(image.OpenMappings(), 2u);
  EXPECT_FALSE(image.UnmapPhysicalMemory(handle, over)) << "handle and pointer must belong together";
  EXPECT_TRUE(image.UnmapPhysicalMemory(handle, whole));
  EXPECT_FALSE(image.UnmapPhysicalMemory(handle, whole));
  EXPECT_FALSE(image.InstallWinIoDriver("/x/WinIO.sys", false));
  EXPECT_FALSE(image.RemoveWinIoDriver());
}

TEST(MemoryImage, FirmwareTablesOfEachEntryPointKind) {
  const std::string table = Structure(1, 7, {}) + EndOfTable();
  const std::string smbios2 = std::string("_SM_") + std::string(12, '\0') +
                              test::LegacyEntryPoint(0x3000, static_cast<uint16_t>(table.size()));
  const struct {
    std::string entry;
    bool usable;
  } cases[] = {
      {test::LegacyEntryPoint(0x3000, static_cast<uint16_t>(table.size())), true},
      {smbios2, true},
      {test::Smbios3EntryPoint(0x123456789ull, static_cast<uint32_t>(table.size())), true},
      {"_SM3_", false},
      {"garbage", false},
  };
  for (const auto& c : cases) {
    auto image = CMemoryImage::FromFirmwareTables(c.entry, table);
    ASSERT_EQ(image.has_value(), c.usable) << c.entry;
    if (!image) continue;
    CNullDebugLog log;
    CDmiReader reader(*image, log);
    EXPECT_TRUE(reader.Load()) << c.entry;
    const uint8_t* structure = nullptr;
    reader.BeginSearch(-1);
    EXPECT_EQ(reader.NextStructure(structure), 1);
  }
}

// A root folder with the kernel's firmware tables, a memory device file, or
// neither; the environment variable as each case sets it.
class LinuxSources : public ::testing::Test {
 protected:
  LinuxSources() {
    if (const char* dump = std::getenv(kSmbiosDumpVariable)) m_saved = dump;
    ::unsetenv(kSmbiosDumpVariable);
  }
  ~LinuxSources() override {
    if (m_saved) ::setenv(kSmbiosDumpVariable, m_saved->c_str(), 1);
    else ::unsetenv(kSmbiosDumpVariable);
  }
  void WriteSysfs(const std::string& entry, const std::string& table) {
    std::filesystem::create_directories(root / "sys/firmware/dmi/tables");
    test::WriteBytes(root / "sys/firmware/dmi/tables/smbios_entry_point", entry);
    test::WriteBytes(root / "sys/firmware/dmi/tables/DMI", table);
  }
  // The types of the table the reader finds, or nothing when it cannot load.
  std::vector<int> Types(CMemoryDebugLog* log = nullptr) {
    CLinuxPhysicalMemory memory(root.path());
    CMemoryDebugLog ownLog;
    CDmiReader reader(memory, log ? *log : ownLog);
    std::vector<int> types;
    if (!reader.Load()) return types;
    reader.BeginSearch(-1);
    const uint8_t* structure = nullptr;
    for (int code; (code = reader.NextStructure(structure)) != -1;) types.push_back(code);
    return types;
  }

  // The table length the reader holds, 0 when it cannot load.
  uint32_t TableLength() {
    CLinuxPhysicalMemory memory(root.path());
    CNullDebugLog log;
    CDmiReader reader(memory, log);
    return reader.Load() ? reader.TableLength() : 0;
  }
  // Whether a load through the named dump succeeds, and what the refusal said.
  bool LoadsDump(const std::string& path, std::string& errors) {
    ::setenv(kSmbiosDumpVariable, path.c_str(), 1);
    char* text = nullptr;
    size_t size = 0;
    std::FILE* stream = ::open_memstream(&text, &size);
    bool loaded = false;
    {
      CLinuxPhysicalMemory memory(root.path(), stream);
      CNullDebugLog log;
      CDmiReader reader(memory, log);
      loaded = reader.Load();
    }
    std::fclose(stream);
    errors.assign(text, size);
    std::free(text);
    ::unsetenv(kSmbiosDumpVariable);
    return loaded;
  }

  test::TempFolder root;
  std::optional<std::string> m_saved;
};

TEST_F(LinuxSources, ANamedDumpComesFirstAndIsNeverReplacedByTheMachine) {
  // The kernel's copy of an SMBIOS 3 table ends with the table, short of the
  // maximum size of the entry point.
  const std::string sysfsTable = Structure(2, 1, {}) + EndOfTable();
  WriteSysfs(test::Smbios3EntryPoint(0x7000, static_cast<uint32_t>(sysfsTable.size() + 0x200)), sysfsTable);
  EXPECT_EQ(Types(), (std::vector<int>{2, 127})) << "the kernel's tables";

  // A dump in the --dump-bin layout: the entry point, zeros, the table at 20h.
  const std::string dumpTable = Structure(4, 1, {}) + EndOfTable();
  std::string dump = test::LegacyEntryPoint(0x20, static_cast<uint16_t>(dumpTable.size()));
  dump.resize(0x20, '\0');
  test::WriteBytes(root / "dump.bin", dump + dumpTable);
  ::setenv(kSmbiosDumpVariable, (root / "dump.bin").c_str(), 1);
  EXPECT_EQ(Types(), (std::vector<int>{4, 127})) << "the named dump";

  ::setenv(kSmbiosDumpVariable, (root / "missing.bin").c_str(), 1);
  CMemoryDebugLog log;
  EXPECT_EQ(Types(&log), std::vector<int>{});
  EXPECT_EQ(log.Text(), "\t\tLoading WinIO driver...Failed !\n");
}

TEST_F(LinuxSources, TheMemoryDeviceWhenTheKernelShowsNoTables) {
  // The memory device: a file whose offsets are physical addresses.
  const std::string table = Structure(0, 1, {1}, {"Vendor"}) + EndOfTable();
  std::filesystem::create_directories(root / "dev");
  std::string memory(0x100000, '\0');
  const std::string entry = test::LegacyEntryPoint(0x9000, static_cast<uint16_t>(table.size()));
  memory.replace(0xF0010, entry.size(), entry);
  memory.replace(0x9000, table.size(), table);
  test::WriteBytes(root / "dev/mem", memory);
  EXPECT_EQ(Types(), (std::vector<int>{0, 127}));

  // An entry point beyond the file's end is refused, not read.
  const std::string far = test::LegacyEntryPoint(0x7FFF0000, static_cast<uint16_t>(table.size()));
  memory.replace(0xF0010, far.size(), far);
  test::WriteBytes(root / "dev/mem", memory);
  CMemoryDebugLog log;
  EXPECT_EQ(Types(&log), std::vector<int>{});
  EXPECT_TRUE(log.Text().ends_with("address 0x7FFF0000 into linear address range...Failed !\n"))
      << log.Text();

  // Unusable kernel tables are passed over for the device.
  WriteSysfs("not an entry point", table);
  memory.replace(0xF0010, entry.size(), entry);
  test::WriteBytes(root / "dev/mem", memory);
  EXPECT_EQ(Types(), (std::vector<int>{0, 127}));

  std::filesystem::remove(root / "dev/mem");
  EXPECT_EQ(Types(), std::vector<int>{});
  EXPECT_FALSE(CLinuxPhysicalMemory(root.path()).InstallWinIoDriver("/x/WinIO.sys", false));
  EXPECT_FALSE(CLinuxPhysicalMemory(root.path()).RemoveWinIoDriver());
}

// The boot-time copy stands between the kernel's tables and the memory
// device; a copy planted as a link or a FIFO is passed over, never waited on.
TEST_F(LinuxSources, TheCopyComesAfterTheKernelsTablesAndNeverThroughALink) {
  const auto tableOf = [](uint8_t type) { return Structure(type, 1, {}) + EndOfTable(); };
  const auto entryOf = [](const std::string& table) {
    return test::LegacyEntryPoint(0x9000, static_cast<uint16_t>(table.size()));
  };
  std::filesystem::create_directories(root / "dev");
  std::string memory(0x100000, '\0');
  const std::string deviceTable = tableOf(0);
  memory.replace(0xF0010, entryOf(deviceTable).size(), entryOf(deviceTable));
  memory.replace(0x9000, deviceTable.size(), deviceTable);
  test::WriteBytes(root / "dev/mem", memory);
  const std::string copy = root / "run/trevlo-inventory/firmware/";
  const auto writeCopy = [&](const std::string& folder) {
    std::filesystem::create_directories(folder);
    test::WriteBytes(folder + "smbios_entry_point", entryOf(tableOf(4)));
    test::WriteBytes(folder + "DMI", tableOf(4));
  };
  writeCopy(copy);
  WriteSysfs(entryOf(tableOf(2)), tableOf(2));
  EXPECT_EQ(Types(), (std::vector<int>{2, 127})) << "the kernel's tables first";
  std::filesystem::remove_all(root / "sys");
  EXPECT_EQ(Types(), (std::vector<int>{4, 127})) << "then the copy";

  // Elsewhere, a table of type 3 the copy's links lead to.
  const std::string planted = root / "planted/";
  writeCopy(planted);
  test::WriteBytes(planted + "DMI", tableOf(3));
  const std::string folder = copy.substr(0, copy.size() - 1);
  namespace fs = std::filesystem;
  const struct {
    const char* what;
    std::function<void()> plant;
  } cases[] = {
      {"the table a link",
       [&] {
         fs::remove(copy + "DMI");
         fs::create_symlink(planted + "DMI", copy + "DMI");
       }},
      {"the entry point a FIFO",
       [&] {
         fs::remove(copy + "smbios_entry_point");
         ASSERT_EQ(::mkfifo((copy + "smbios_entry_point").c_str(), 0666), 0);
       }},
      {"the folder a link",
       [&] {
         fs::remove_all(copy);
         fs::create_directory_symlink(planted, folder);
       }},
      {"a folder above it a link",
       [&] {
         fs::remove_all(root / "run/trevlo-inventory");
         writeCopy(root / "elsewhere/firmware/");
         fs::create_directory_symlink(root / "elsewhere", root / "run/trevlo-inventory");
       }},
  };
  for (const auto& c : cases) {
    fs::remove_all(root / "run");
    fs::remove_all(root / "elsewhere");
    writeCopy(copy);
    c.plant();
    EXPECT_EQ(Types(), (std::vector<int>{0, 127})) << c.what << ": the memory device, not the planted copy";
  }
}

// The kernel's table files are read only when they are regular files: a FIFO
// or a device planted in their place is never waited on nor read without end,
// and the copy is read instead.
TEST_F(LinuxSources, TheKernelsTablesAreReadOnlyAsRegularFiles) {
  const auto tableOf = [](uint8_t type) { return Structure(type, 1, {}) + EndOfTable(); };
  const auto entryOf = [](const std::string& table) {
    return test::LegacyEntryPoint(0x9000, static_cast<uint16_t>(table.size()));
  };
  const std::string copy = root / "run/trevlo-inventory/firmware/";
  std::filesystem::create_directories(copy);
  test::WriteBytes(copy + "smbios_entry_point", entryOf(tableOf(4)));
  test::WriteBytes(copy + "DMI", tableOf(4));
  const std::string tables = root / "sys/firmware/dmi/tables/";
  const struct {
    const char* file;
    bool fifo;  // else a link to /dev/zero
  } cases[] = {{"smbios_entry_point", true}, {"DMI", true}, {"DMI", false}};
  // A read that waits for ever fails the test instead of stopping the suite.
  ::alarm(60);
  for (const auto& c : cases) {
    std::filesystem::remove_all(root / "sys");
    WriteSysfs(entryOf(tableOf(2)), tableOf(2));
    ASSERT_EQ(Types(), (std::vector<int>{2, 127})) << "the kernel's tables first";
    std::filesystem::remove(tables + c.file);
    if (c.fifo) ASSERT_EQ(::mkfifo((tables + c.file).c_str(), 0600), 0);
    else std::filesystem::create_symlink("/dev/zero", tables + c.file);
    EXPECT_EQ(Types(), (std::vector<int>{4, 127})) << c.file << (c.fifo ? " a FIFO" : " a link to /dev/zero");
  }
  ::alarm(0);
}

// Each real dump through each Linux source: the dump file, and its entry
// point and table as the kernel would show them.
TEST_F(LinuxSources, EveryFixtureDumpThroughTheDumpFileAndTheKernelTables) {
  if (!test::HaveSmbiosFixtures()) GTEST_SKIP() << "no shared fixtures beside the project";
  for (const std::string& name : test::FixtureDumps()) {
    const size_t expected = test::ParseDecoderText(test::FixtureFile(name, ".dmidecode.txt")).size();
    const bool smbios3 = test::FixtureFile(name, ".entry").size() == 24;
    ::unsetenv(kSmbiosDumpVariable);
    WriteSysfs(test::FixtureFile(name, ".entry"), test::FixtureFile(name, ".table"));
    CMemoryDebugLog sysfsLog;
    EXPECT_EQ(Types(&sysfsLog).size(), expected) << name << "\n" << sysfsLog.Text();
    ::setenv(kSmbiosDumpVariable, (test::SmbiosFixtures() + name + ".dump-bin").c_str(), 1);
    CMemoryDebugLog dumpLog;
    EXPECT_EQ(Types(&dumpLog).size(), expected) << name << "\n" << dumpLog.Text();
    EXPECT_EQ(dumpLog.Text().find("(_SM3_) in buffer...OK.") != std::string::npos, smbios3) << name;
  }
}

// The real SMBIOS 3 tables, each behind its entry point with the maximum size
// raised beyond the table, as firmware gives it: the kernel's table file, the
// boot-time copy and a dump then hold fewer bytes than the maximum, and the
// memory device ends with the table. Every source reads the bytes there are.
TEST_F(LinuxSources, RealSmbios3TablesShorterThanTheirMaximumThroughEverySource) {
  if (!test::HaveSmbiosFixtures()) GTEST_SKIP() << "no shared fixtures beside the project";
  int tried = 0;
  for (const std::string& name : test::FixtureDumps()) {
    const std::string realEntry = test::FixtureFile(name, ".entry");
    if (!realEntry.starts_with("_SM3_")) continue;
    ++tried;
    const std::string table = test::FixtureFile(name, ".table");
    const size_t structures = test::ParseDecoderText(test::FixtureFile(name, ".dmidecode.txt")).size();
    // The entry point with a 64 KiB maximum, at a table address of choice
    // (the QEMU tables lie inside the firmware window).
    const uint64_t realAddress = test::Le(realEntry, 0x10, 8);
    const auto entryAt = [&](uint64_t address) {
      std::string entry = realEntry;
      test::PutLe(entry, 0x0C, 0x10000, 4);
      test::PutLe(entry, 0x10, address, 8);
      test::FixChecksum(entry, 0x18, 5);
      return entry;
    };
    ASSERT_LT(table.size(), 0x10000u) << name;
    const auto check = [&](const char* source) {
      EXPECT_EQ(Types().size(), structures) << name << ": " << source;
      EXPECT_EQ(TableLength(), table.size()) << name << ": " << source;
      std::filesystem::remove_all(root / "sys");
      std::filesystem::remove_all(root / "run");
      std::filesystem::remove_all(root / "dev");
      ::unsetenv(kSmbiosDumpVariable);
    };

    WriteSysfs(entryAt(realAddress), table);
    check("the kernel's tables");

    const std::string copy = root / "run/trevlo-inventory/firmware/";
    std::filesystem::create_directories(copy);
    test::WriteBytes(copy + "smbios_entry_point", entryAt(realAddress));
    test::WriteBytes(copy + "DMI", table);
    check("the boot-time copy");

    std::string dump = entryAt(0x20);
    dump.resize(0x20, '\0');
    test::WriteBytes(root / "dump.bin", dump + table);
    ::setenv(kSmbiosDumpVariable, (root / "dump.bin").c_str(), 1);
    check("the dump file");

    // The memory device: the window, then the table right after it.
    std::string memory(0x100000, '\0');
    memory.replace(0xF0010, 0x18, entryAt(0x100000));
    std::filesystem::create_directories(root / "dev");
    test::WriteBytes(root / "dev/mem", memory + table);
    check("the memory device");
  }
  EXPECT_GT(tried, 0) << "no SMBIOS 3 dump among the fixtures";
}

// A named dump is read only when it is a regular file no larger than a dump
// can be; anything else is refused with its reason and nothing is read, and
// the machine is not read in its place.
TEST_F(LinuxSources, ADumpIsARegularFileOfBoundedSize) {
  const std::string table = Structure(4, 1, {}) + EndOfTable();
  std::string dump = test::LegacyEntryPoint(0x20, static_cast<uint16_t>(table.size()));
  dump.resize(0x20, '\0');
  test::WriteBytes(root / "dump.bin", dump + table);
  std::filesystem::create_symlink(root / "dump.bin", root / "link.bin");
  ASSERT_EQ(::mkfifo((root / "fifo.bin").c_str(), 0600), 0);
  std::filesystem::create_directory(root / "folder.bin");
  // One byte more than a dump can be, holding a good dump at its start.
  test::WriteBytes(root / "large.bin", dump + table);
  std::filesystem::resize_file(root / "large.bin", (16u << 20) + 0x21);
  // The machine's own table is there, and must not be read instead.
  WriteSysfs(test::LegacyEntryPoint(0x7000, static_cast<uint16_t>(table.size())), table);

  const struct {
    std::string path;
    bool loads;
    const char* reason;
  } cases[] = {
      {root / "dump.bin", true, ""},
      {root / "link.bin", true, ""},  // a link the user chose is followed
      {"/dev/zero", false, "not a regular file"},
      {root / "fifo.bin", false, "not a regular file"},
      {root / "folder.bin", false, "not a regular file"},
      {root / "large.bin", false, "larger than an SMBIOS dump can be (16777248 bytes)"},
      {root / "missing.bin", false, "No such file or directory"},
  };
  for (const auto& c : cases) {
    std::string errors;
    EXPECT_EQ(LoadsDump(c.path, errors), c.loads) << c.path;
    EXPECT_EQ(errors, c.loads ? "" : std::string(kSmbiosDumpVariable) + ": " + c.path + ": " + c.reason + "\n");
  }
}

}  // namespace
}  // namespace trevlo
