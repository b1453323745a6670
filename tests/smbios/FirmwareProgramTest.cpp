// TrevloFirmware run as a program on fixture roots that hold real dumps as
// the kernel shows them: what it copies, with which modes, what the copy
// decodes to, what it refuses; and its systemd unit.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>

#include "platform/ProgramVersion.h"
#include "smbios/DmiReader.h"
#include "smbios/FirmwareCopy.h"
#include "smbios/StructureDump.h"
#include "smbios/linux/PhysicalMemory.h"
#include "tests/smbios/SmbiosFixtures.h"
#include "tests/support/RunProgram.h"
#include "tests/support/SystemUsers.h"
#include "tests/support/TempFolder.h"

namespace trevlo {
namespace {

namespace fs = std::filesystem;

const std::string kProgram = std::string(TREVLO_DIST_DIR) + "TrevloFirmware";
constexpr const char* kDump = "hw-lenovo-thinkpad-t440s-sm27";

class FirmwareProgram : public ::testing::Test {
 protected:
  FirmwareProgram() {
    if (const char* dump = std::getenv(kSmbiosDumpVariable)) m_saved = dump;
    ::unsetenv(kSmbiosDumpVariable);
  }
  ~FirmwareProgram() override {
    if (m_saved) ::setenv(kSmbiosDumpVariable, m_saved->c_str(), 1);
  }

  // The kernel's view of one real dump below the root, with the dmi/id values
  // of the same laptop; the serial number root's only, as the kernel has it.
  void KernelFiles(const std::string& dump) {
    fs::create_directories(root / kKernelTablesFolder);
    test::WriteBytes(root / kKernelTablesFolder + kEntryPointFile, test::FixtureFile(dump, ".entry"));
    test::WriteBytes(root / kKernelTablesFolder + kTableFile, test::FixtureFile(dump, ".table"));
    fs::create_directories(root / "sys/class/dmi");
    fs::copy(std::string(TREVLO_FIXTURES_DIR) + "linux-dmi-id/sys/class/dmi/id", root / kKernelDmiIdFolder);
    test::WriteBytes(root / kKernelDmiIdFolder + "product_serial", "R9ABCDE\n");
    fs::permissions(root / kKernelDmiIdFolder + "product_serial", fs::perms::owner_read);
    fs::create_directories(root / "run/trevlo-inventory");
  }
  test::ProgramResult Run(std::vector<std::string> arguments = {}) {
    arguments.insert(arguments.begin(), {"--root", root.path()});
    return test::RunProgram(kProgram, arguments);
  }
  std::string Copy() const { return root / kFirmwareCopyFolder; }

  test::TempFolder root;
  std::optional<std::string> m_saved;
};

// The kernel's files that the copy must hold, and their names there.
std::vector<std::pair<std::string, std::string>> CopiedFiles() {
  std::vector<std::pair<std::string, std::string>> files = {
      {std::string(kKernelTablesFolder) + kEntryPointFile, kEntryPointFile},
      {std::string(kKernelTablesFolder) + kTableFile, kTableFile}};
  for (const char* name : {"bios_date", "bios_vendor", "bios_version", "chassis_type", "product_name",
                           "product_serial", "product_version", "sys_vendor"})
    files.emplace_back(std::string(kKernelDmiIdFolder) + name, name);
  return files;
}

std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

TEST_F(FirmwareProgram, CopiesTheTableAndTheValuesWithTheirModes) {
  if (!test::HaveSmbiosFixtures()) GTEST_SKIP() << "no shared fixtures beside the project";
  KernelFiles(kDump);
  test::TestGroup group(test::UniqueName("trevlofw"));
  struct Case {
    std::vector<std::string> arguments;
    mode_t folderMode, fileMode;
    gid_t gid;
  };
  std::vector<Case> cases = {{{}, 0755, 0644, ::getegid()}};
  // Back to no group after the group's run: the modes and group go back too.
  if (group.made()) {
    cases.push_back({{"--group", group.name()}, 0750, 0640, group.gid()});
    cases.push_back(cases.front());
  }
  for (const auto& c : cases) {
    const auto result = Run(c.arguments);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "TrevloFirmware: copied the SMBIOS table and 8 DMI identification value(s) to " + Copy() +
                              "\n");
    struct stat status {};
    ASSERT_EQ(::lstat(Copy().c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_EQ(status.st_mode & 07777, c.folderMode);
    EXPECT_EQ(status.st_gid, c.gid);
    std::set<std::string> expected;
    for (const auto& [source, name] : CopiedFiles()) {
      expected.insert(name);
      ASSERT_EQ(::lstat((Copy() + name).c_str(), &status), 0) << name;
      EXPECT_TRUE(S_ISREG(status.st_mode)) << name;
      EXPECT_EQ(status.st_mode & 07777, c.fileMode) << name;
      EXPECT_EQ(status.st_gid, c.gid) << name;
      EXPECT_EQ(test::ReadBytes(Copy() + name), test::ReadBytes(root / source)) << name;
    }
    EXPECT_EQ(Names(Copy()), expected) << "no temporary file is left";
  }

  // A value the kernel no longer has leaves the copy; so does a table
  // without its entry point.
  fs::remove(root / kKernelDmiIdFolder + "product_serial");
  fs::remove(root / kKernelTablesFolder + kEntryPointFile);
  const auto result = Run();
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "TrevloFirmware: copied 7 DMI identification value(s) to " + Copy() + "\n");
  EXPECT_FALSE(test::Exists(Copy() + "product_serial"));
  EXPECT_FALSE(test::Exists(Copy() + kTableFile));
  EXPECT_FALSE(test::Exists(Copy() + kEntryPointFile));
  if (!group.made()) GTEST_SKIP() << "the --group case needs root, to make a group";
}

// Every structure of every real dump, read through the copy alone (the
// kernel's tables gone), dumps as it does from the dump file itself.
TEST_F(FirmwareProgram, TheCopyDecodesAsTheDumpItself) {
  if (!test::HaveSmbiosFixtures()) GTEST_SKIP() << "no shared fixtures beside the project";
  const auto structures = [](IPhysicalMemory& memory) {
    CNullDebugLog log;
    CDmiReader reader(memory, log);
    std::vector<std::string> dumps;
    if (!reader.Load()) return dumps;
    reader.BeginSearch(-1);
    const uint8_t* structure = nullptr;
    for (int code; (code = reader.NextStructure(structure)) != -1;)
      dumps.push_back(StructureTypeName(code) + "\n" + DumpStructure(reader, code, structure));
    return dumps;
  };
  for (const std::string& name : test::FixtureDumps()) {
    fs::remove_all(root / "sys");
    KernelFiles(name);
    const auto result = Run();
    ASSERT_EQ(result.exitCode, 0) << name << ": " << result.err;
    fs::remove_all(root / "sys");
    CLinuxPhysicalMemory copy(root.path());
    const std::vector<std::string> fromCopy = structures(copy);

    ::setenv(kSmbiosDumpVariable, (test::SmbiosFixtures() + name + ".dump-bin").c_str(), 1);
    CLinuxPhysicalMemory dump(root.path());
    const std::vector<std::string> fromDump = structures(dump);
    ::unsetenv(kSmbiosDumpVariable);
    ASSERT_FALSE(fromDump.empty()) << name;
    EXPECT_EQ(fromCopy, fromDump) << name;
  }
}

// A destination that is a link is not written through; a file of the copy
// that is a link is replaced, its target left alone; a source that cannot
// be read keeps its previous copy. Each failure says what and why.
TEST_F(FirmwareProgram, NeverWritesThroughALinkAndLosesNothingOnAFailure) {
  if (!test::HaveSmbiosFixtures()) GTEST_SKIP() << "no shared fixtures beside the project";
  KernelFiles(kDump);
  const std::string outside = root / "outside/";
  fs::create_directories(outside);
  test::WriteBytes(outside + "DMI", "mine");

  fs::create_directory_symlink(outside, Copy().substr(0, Copy().size() - 1));
  auto result = Run();
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, "TrevloFirmware: " + Copy() + " is not a folder\n");
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(Names(outside), std::set<std::string>{"DMI"});
  fs::remove(Copy().substr(0, Copy().size() - 1));

  fs::create_directories(Copy());
  fs::create_symlink(outside + "DMI", Copy() + "DMI");
  result = Run();
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(test::ReadBytes(outside + "DMI"), "mine");
  EXPECT_FALSE(fs::is_symlink(Copy() + "DMI"));
  EXPECT_EQ(test::ReadBytes(Copy() + "DMI"), test::FixtureFile(kDump, ".table"));

  // The kernel's table unreadable (here: not a file): the copy keeps the
  // previous one, every other value is copied.
  fs::remove(root / kKernelTablesFolder + kTableFile);
  fs::create_directory(root / kKernelTablesFolder + kTableFile);
  test::WriteBytes(root / kKernelDmiIdFolder + "bios_version", "NEW\n");
  result = Run();
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, "TrevloFirmware: cannot read " + root / kKernelTablesFolder + "DMI: not a regular file\n");
  EXPECT_EQ(test::ReadBytes(Copy() + "DMI"), test::FixtureFile(kDump, ".table"));
  EXPECT_EQ(test::ReadBytes(Copy() + "bios_version"), "NEW\n");

  // Someone else's folder is not used.
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(Copy().c_str(), 65534, 65534), 0);
    result = Run();
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "TrevloFirmware: " + Copy() + " belongs to another user: it is not used\n");
    EXPECT_EQ(test::ReadBytes(Copy() + "bios_version"), "NEW\n");
  }
}

TEST(FirmwareProgramOptions, UsageVersionAndWrongCommandLines) {
  test::TempFolder dir;
  const struct {
    std::vector<std::string> arguments;
    int exitCode;
    std::string out, err;
  } cases[] = {
      {{"--version"}, 0, std::string("TrevloFirmware ") + kSuiteVersion + "\n", ""},
      {{"--frobnicate"}, 2, "", "TrevloFirmware: unknown option --frobnicate\nTry 'TrevloFirmware --help'.\n"},
      {{"--root"}, 2, "", "TrevloFirmware: --root needs a value\nTry 'TrevloFirmware --help'.\n"},
      {{"--group", "no-such-group-here"}, 2, "",
       "TrevloFirmware: there is no group no-such-group-here\nTry 'TrevloFirmware --help'.\n"},
      {{"--destination", dir / "missing/firmware"}, 1, "",
       "TrevloFirmware: cannot open the folder " + dir / "missing: No such file or directory\n"},
  };
  for (const auto& c : cases) {
    const auto result = test::RunProgram(kProgram, c.arguments);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments[0];
    EXPECT_EQ(result.out, c.out) << c.arguments[0];
    EXPECT_EQ(result.err, c.err) << c.arguments[0];
  }
  const auto help = test::RunProgram(kProgram, {"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(help.out.starts_with("Usage: TrevloFirmware [--group NAME] [--root DIR] [--destination DIR]\n"));
  EXPECT_NE(help.out.find("Exit status:"), std::string::npos);
}

// The unit as packaged, its program path pointed at the built one.
TEST(FirmwareService, TheUnitVerifies) {
  if (!test::Exists("/usr/bin/systemd-analyze")) GTEST_SKIP() << "no systemd here";
  std::string unit = test::ReadBytes(TREVLO_FIRMWARE_UNIT);
  const std::string installed = "/usr/lib/trevlo-inventory/TrevloFirmware";
  const size_t at = unit.find("ExecStart=" + installed + "\n");
  ASSERT_NE(at, std::string::npos) << unit;
  unit.replace(at + 10, installed.size(), kProgram);
  for (const char* line : {"Type=oneshot\n", "RuntimeDirectory=trevlo-inventory\n", "ProtectSystem=strict\n",
                           "ProtectHome=yes\n", "WantedBy=multi-user.target\n"})
    EXPECT_NE(unit.find(line), std::string::npos) << line;
  test::TempFolder dir;
  test::WriteBytes(dir / "trevlo-inventory-firmware.service", unit);
  const auto result =
      test::RunProgram("/usr/bin/systemd-analyze", {"verify", dir / "trevlo-inventory-firmware.service"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err, "");
}

}  // namespace
}  // namespace trevlo
