// The driver installer: the Windows families over a fake version query and
// fake driver operations with real files; on Linux the real program.
#include <gtest/gtest.h>

#include <filesystem>

#include "driverinstaller/DriverInstaller.h"
#include "driverinstaller/linux/SystemFolder.h"
#include "tests/support/FakeWindows.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace trevlo {
namespace {

// The two driver operations, recorded; the mapping ones are never used here.
class FakeDriver final : public IPhysicalMemory {
 public:
  bool InitializeWinIo() override { return false; }
  const uint8_t* MapPhysToLin(uint64_t, uint32_t, uint32_t&) override { return nullptr; }
  bool UnmapPhysicalMemory(uint32_t, const uint8_t*) override { return false; }
  void ShutdownWinIo() override {}
  // Each call adds one entry closed by a semicolon, such as "install /x/WinIO.sys false;", so
  // comparing one string checks the calls, their arguments and their order together.
  bool InstallWinIoDriver(const std::string& path, bool isDemandLoaded) override {
    calls += "install " + path + (isDemandLoaded ? " true;" : " false;");
    return installs;
  }
  bool RemoveWinIoDriver() override {
    calls += "remove;";
    return removes;
  }
  // Both operations succeed unless a test says otherwise.
  bool installs = true, removes = true;
  // Grows over the whole test, because Run() clears the printed text but not this.
  std::string calls;
};

// The program path is searched for options as well as the arguments:
// "/opt/tools-s/DriverInstaller" with no arguments comes out silent because of the "-s" in its
// folder name. The last row holds the other side: "/srv", "/root" and "/home" begin like /s, /r
// and /h, yet set nothing.
TEST(InstallerOptions, AnywhereInTheCommandLineInAnyLetterCase) {
  const struct {
    const char* program;
    const char* arguments;
    // The flags are independent of each other: "-h -s" sets both help and silent, and which one
    // wins is decided later, in the installer's run.
    bool help, silent, remove;
  } cases[] = {
      {"./DriverInstaller", "", false, false, false},
      {"./DriverInstaller", "/S", false, true, false},
      {"./DriverInstaller", "-Silent -REMOVE", false, true, true},
      {"./DriverInstaller", "/r", false, false, true},
      {"./DriverInstaller", "/HELP", true, false, false},
      {"./DriverInstaller", "-h -s", true, true, false},
      {"/opt/tools-s/DriverInstaller", "", false, true, false},
      {"C:\\Tools-R\\DriverInstaller.exe", "", false, false, true},
      // A folder separator is no option slash.
      {"/srv/root/home/DriverInstaller", "", false, false, false},
  };
  for (const auto& c : cases) {
    const CInstallerOptions options = InstallerOptions(c.program, c.arguments);
    EXPECT_EQ(options.help, c.help) << c.program << " " << c.arguments;
    EXPECT_EQ(options.silent, c.silent) << c.program << " " << c.arguments;
    EXPECT_EQ(options.remove, c.remove) << c.program << " " << c.arguments;
  }
}

// The folder keeps its closing separator, or the colon of a bare drive, so a file name can be
// appended directly. A program name without any folder gives "".
TEST(InstallerOptions, TheExecutionFolder) {
  EXPECT_EQ(ExecutionFolder("C:\\Trevlo\\DriverInstaller.exe"), "C:\\Trevlo\\");
  EXPECT_EQ(ExecutionFolder("C:DriverInstaller.exe"), "C:");
  EXPECT_EQ(ExecutionFolder("/opt/trevlo/DriverInstaller"), "/opt/trevlo/");
  EXPECT_EQ(ExecutionFolder("DriverInstaller"), "");
}

// Lays out a small installation in a temporary folder: share holds the program's path and the new
// driver files, windows/system32 is the target. Copies and deletions therefore happen on real
// files, while the Windows version and the driver registration are faked. A test changes the
// members it cares about and then calls Run(), as often as it likes.
class DriverInstallerTest : public ::testing::Test {
 protected:
  DriverInstallerTest() {
    std::filesystem::create_directories(dir / "share");
    std::filesystem::create_directories(dir / "windows/system32");
    test::WriteBytes(dir / "share/WinIO.sys", "new sys");
    test::WriteBytes(dir / "share/WinIO.VxD", "new vxd");
    Platform(kPlatformWindowsNT);
  }
  // Sets what the version query answers; nullopt makes the query itself fail. Only the platform id
  // varies, the other version fields stay the same for every family.
  void Platform(std::optional<uint32_t> id) {
    version.plainAnswer = std::nullopt;
    if (id) version.plainAnswer = COsVersionInfo{4, 0, 1381, *id, "", 0, 0, 0, 0};
  }
  // Builds a new installer for every run from the members as they are at that moment, so a test
  // may reset programPath or systemFolder between two runs. printed holds the text of the last run
  // only.
  int Run(const std::string& arguments) {
    printed.clear();
    CDriverInstaller installer({programPath, systemFolder, version, driver},
                               [this](const std::string& text) { printed += text; });
    return installer.Run(InstallerOptions("./DriverInstaller", arguments));
  }
  std::string System(const char* file) { return dir / ("windows/system32/" + std::string(file)); }

  // Must stay declared before programPath and systemFolder: members are initialised in the order
  // of declaration, and both of those are built from dir.
  test::TempFolder dir;
  // Empty means that the lookup of the path failed, which is how a test provokes the two "Unable
  // to get" errors.
  std::optional<std::string> programPath = dir / "share/DriverInstaller";
  std::optional<std::string> systemFolder = dir / "windows/system32";
  test::FakeOsVersion version;
  FakeDriver driver;
  std::string printed;
};

// The removal shows in the recorded calls but not in the printed text, although no silent option
// was given. The file contents prove that the old driver was really replaced and not just
// registered again.
TEST_F(DriverInstallerTest, InstallingOverAnInstallationRemovesItSilentlyFirst) {
  test::WriteBytes(System("WinIO.sys"), "old sys");
  EXPECT_EQ(Run(""), 0);
  EXPECT_EQ(printed, "Setting up WinIO driver...\nWinIO driver successfully installed !\n\n");
  EXPECT_EQ(driver.calls, "remove;install " + System("WinIO.sys") + " false;");
  EXPECT_EQ(test::ReadBytes(System("WinIO.sys")), "new sys");
}

TEST_F(DriverInstallerTest, NtFamilyOutcomes) {
  const struct {
    const char* arguments;
    // installs and removes are the answers of the fake driver; sysInShare says whether there is a
    // file to copy, sysInSystem whether a driver file is already in place.
    bool installs, removes, sysInShare, sysInSystem;
    int exitCode;
    std::string printed;
    // Whether the driver file is in the system folder afterwards. A failed registration leaves the
    // copied file there (second row), and a failed unregistration leaves the old one (the "/r"
    // row).
    bool sysAfter;
  } cases[] = {
      {"", true, true, true, false, 0,
       "Setting up WinIO driver...\nWinIO driver successfully installed !\n\n", true},
      {"", false, true, true, false, 1,
       "Setting up WinIO driver...\nFatal Error: Unable to register WinIO Driver !\n\n", true},
      // A failed copy is reported and the driver file already in place registered.
      {"", true, false, false, true, 0,
       "Setting up WinIO driver...\nFatal Error: Failed to copy driver <" + (dir / "share/WinIO.sys") +
           "> in <" + (dir / "windows/system32") +
           "> directory !\n\nWinIO driver successfully installed !\n\n",
       true},
      {"-remove", true, true, true, true, 0,
       "Removing WinIO driver...\nWinIO driver successfully removed !\n\n", false},
      {"/r", true, false, true, true, 1,
       "Removing WinIO driver...\nFatal Error: Unable to unregister WinIO Driver !\n\n", true},
      {"-r", true, true, true, false, 1,
       "Removing WinIO driver...\nWinIO Driver successfully unregistered, but file <" + System("WinIO.sys") +
           "> cannot be removed !\n\n",
       false},
      {"-s", false, true, true, false, 1, "", true},
      {"-r /s", true, false, true, true, 1, "", true},
  };
  // In the third row the silent removal fails, so "old sys" stays; the copy then fails because
  // share is empty, and the run still registers the old file and returns 0. In the "-r" row
  // without a file in the system folder, unregistering works but there is nothing to delete, which
  // counts as a failure and returns 1. With the silent option nothing is printed, so the exit code
  // is the only sign of these failures.
  for (const auto& c : cases) {
    driver.installs = c.installs;
    driver.removes = c.removes;
    // Each row starts without either file, since the row before may have left them: the first one
    // ends with a copy in the system folder.
    std::filesystem::remove(dir / "share/WinIO.sys");
    std::filesystem::remove(System("WinIO.sys"));
    if (c.sysInShare) test::WriteBytes(dir / "share/WinIO.sys", "new sys");
    if (c.sysInSystem) test::WriteBytes(System("WinIO.sys"), "old sys");
    EXPECT_EQ(Run(c.arguments), c.exitCode) << c.arguments << c.printed;
    EXPECT_EQ(printed, c.printed);
    EXPECT_EQ(test::Exists(System("WinIO.sys")), c.sysAfter) << c.arguments << c.printed;
  }
}

TEST_F(DriverInstallerTest, Windows9xOnlyCopiesAndDeletes) {
  Platform(kPlatformWindows9x);
  std::filesystem::remove(dir / "share/WinIO.VxD");
  EXPECT_EQ(Run(""), 0) << "a failed copy still ends in success";
  EXPECT_EQ(printed, "Setting up WinIO driver...\nFatal Error: Failed to copy driver <" +
                         (dir / "share/WinIO.VxD") + "> in <" + (dir / "windows/system32") +
                         "> directory !\n\nWinIO driver successfully installed !\n\n");
  test::WriteBytes(dir / "share/WinIO.VxD", "new vxd");
  EXPECT_EQ(Run(""), 0);
  EXPECT_EQ(test::ReadBytes(System("WinIO.VxD")), "new vxd");
  EXPECT_EQ(Run("-r"), 0);
  EXPECT_EQ(printed, "Removing WinIO driver...\nWinIO driver successfully removed !\n\n");
  EXPECT_FALSE(test::Exists(System("WinIO.VxD")));
  // The calls add up over the whole test, so this one check covers all three runs.
  EXPECT_EQ(driver.calls, "") << "the 9x family registers nothing";
}

// The order of the checks matters here. At the end both the program path and the system folder are
// gone, and the installation complains about the execution folder, so that is looked up first. The
// driver file waits in share all the time, and the last two lines show that no run registered or
// copied it.
TEST_F(DriverInstallerTest, WhatIsMissingStopsItEarly) {
  const std::string unsupported = "Fatal Error: Failed because unsupported Operating System !\n\n";
  Platform(kPlatformLinux);
  EXPECT_EQ(Run(""), 1);
  EXPECT_EQ(printed, "Setting up WinIO driver...\n" + unsupported);
  EXPECT_EQ(Run("-r"), 1);
  EXPECT_EQ(printed, "Removing WinIO driver...\n" + unsupported);
  Platform(std::nullopt);
  EXPECT_EQ(Run(""), 1);
  EXPECT_EQ(printed,
            "Setting up WinIO driver...\nFatal Error: Failed in call to <GetVersionEx> function !\n\n");
  Platform(kPlatformWindowsNT);
  systemFolder.reset();
  EXPECT_EQ(Run("-r"), 1);
  EXPECT_EQ(printed, "Removing WinIO driver...\nFatal Error: Unable to get System Directory !\n\n");
  programPath.reset();
  EXPECT_EQ(Run(""), 1);
  EXPECT_EQ(printed, "Setting up WinIO driver...\nFatal Error: Unable to get Execution Folder !\n\n");
  EXPECT_EQ(driver.calls, "");
  EXPECT_FALSE(test::Exists(System("WinIO.sys")));
}

// Compared character by character, in the fixture's test and with the real program alike, so the
// double space before "usage" belongs to the expected text.
constexpr const char* kUsage =
    "DriverInstaller copy and register WinIO driver on a computer.\n\n"
    "Usage:\n"
    "\t-silent or /silent or -s or /s force the program to run in silent mode.\n"
    "\t-remove or /remove or -r or /r force the program to unregister WinIO driver.\n"
    "\t-help or /help or -h or /h show the program  usage.\n\n";

// Help wins over the other options: the text appears in spite of -s, -r removes nothing, and the
// exit code is 0.
TEST_F(DriverInstallerTest, TheUsageTextComesFirst) {
  EXPECT_EQ(Run("-h -s -r"), 0);
  EXPECT_EQ(printed, kUsage);
  EXPECT_EQ(driver.calls, "");
}

// root stands in for "/". Without the osrelease file there is no answer; with it, the line's
// newline must not end up in the path. lib/modules is never created here, so the folder is named
// without being looked for.
TEST(LinuxSystemFolder, TheRunningKernelsDriverFolder) {
  test::TempFolder root;
  std::filesystem::create_directories(root / "proc/sys/kernel");
  EXPECT_EQ(LinuxSystemFolder(CLinuxFacts(root.path())), std::nullopt);
  test::WriteBytes(root / "proc/sys/kernel/osrelease", "6.1.0-18-amd64\n");
  EXPECT_EQ(LinuxSystemFolder(CLinuxFacts(root.path())), root / "lib/modules/6.1.0-18-amd64");
}

// The real program on this Linux system, started by a relative path from a
// copy so that no folder name can be taken for an option.
TEST(DriverInstallerProgram, LinuxIsAnUnsupportedSystem) {
  test::TempFolder dir;
  std::filesystem::copy_file(std::string(TREVLO_DIST_DIR) + "DriverInstaller", dir / "DriverInstaller");
  // The working folder belongs to the whole process, so it is put back at the end; later tests
  // would otherwise resolve their relative paths inside dir.
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  const struct {
    std::vector<std::string> arguments;
    int exitCode;
    std::string out;
  } cases[] = {
      {{}, 1, "Setting up WinIO driver...\nFatal Error: Failed because unsupported Operating System !\n\n"},
      {{"/REMOVE"},
       1,
       "Removing WinIO driver...\nFatal Error: Failed because unsupported Operating System !\n\n"},
      {{"-s"}, 1, ""},
      {{"/help"}, 0, kUsage},
  };
  for (const auto& c : cases) {
    const auto result = test::RunProgram("./DriverInstaller", c.arguments);
    // Keep these as EXPECT: a failing ASSERT would return from the test before the working folder
    // is restored.
    EXPECT_EQ(result.exitCode, c.exitCode) << c.out;
    EXPECT_EQ(result.out, c.out);
  }
  std::filesystem::current_path(previous);
}

}  // namespace
}  // namespace trevlo
