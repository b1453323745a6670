// The process test of the Windows families over process lists of fakes.
#include "agent/windows/WindowsProcessChecker.h"

#include <gtest/gtest.h>

#include "tests/support/FakeWindows.h"

namespace trevlo {
namespace {

// Major version 5 for NT and 4 for every other platform, Win32s included.
COsVersionInfo Family(uint32_t platform) {
  COsVersionInfo info;
  info.platformId = platform;
  info.majorVersion = platform == kPlatformWindowsNT ? 5 : 4;
  return info;
}

// Each process gets the same paths: Processes(3, 4) makes three lists, each running from
// module0.dll to module3.dll.
std::vector<std::vector<std::string>> Processes(size_t count, size_t modulesEach) {
  std::vector<std::vector<std::string>> list(count);
  for (size_t p = 0; p < count; ++p)
    for (size_t m = 0; m < modulesEach; ++m)
      list[p].push_back("C:\\WINNT\\system32\\module" + std::to_string(m) + ".dll");
  return list;
}

class ProcessCheckTest : public ::testing::Test {
 protected:
  // Makes a new checker and clears the log first, so after each call the log holds the messages of
  // that call alone, while changes a test made to the fakes before it take effect.
  bool Running(const std::string& name) {
    CWindowsProcessChecker checker(version, libraries, log);
    log.Clear();
    return checker.IsProcessRunning(name);
  }
  test::FakeOsVersion version;
  test::FakeLibraries libraries;
  CMemoryDebugLog log;
};

TEST_F(ProcessCheckTest, Windows9xLooksThroughEveryModuleOfEveryProcess) {
  version.plainAnswer = Family(kPlatformWindows9x);
  libraries.toolhelp.emplace();
  libraries.toolhelp->modules = Processes(3, 4);
  // The match is the last module of the last process, so a search that stops early at either level
  // misses it.
  libraries.toolhelp->modules[2].push_back("C:\\Program Files\\Microsoft Office\\WINWORD.EXE");
  EXPECT_TRUE(Running("winword.exe"));
  EXPECT_EQ(log.Text(), "\tRetrieving Process <winword.exe> status...OK.\n");
  EXPECT_TRUE(Running("Office")) << "any module path containing the name";
  EXPECT_FALSE(Running("excel.exe"));

  libraries.toolhelp->functions.erase("Module32First");
  EXPECT_FALSE(Running("winword.exe"));
  EXPECT_EQ(log.Text(), "\tRetrieving Process <winword.exe> status...Failed to load <Module32First> function from "
                        "KERNEL32.dll !\n");
  // Puts the function back before the next fault is set, so that each failure is tested on its
  // own.
  libraries.toolhelp->functions.insert("Module32First");
  libraries.toolhelp->snapshotOk = false;
  EXPECT_FALSE(Running("winword.exe"));
  EXPECT_TRUE(log.Text().ends_with("Failed in call to <CreateToolhelp32Snapshot> function from KERNEL32.dll !\n"));
}

TEST_F(ProcessCheckTest, WindowsNtFindsAProgramOnABusyComputer) {
  version.plainAnswer = Family(kPlatformWindowsNT);
  libraries.psapi.emplace();
  // More processes than a 500-byte list holds, and a program with many modules.
  libraries.psapi->modules = Processes(300, 3);
  // The program sits at index 280 of 300, and its own path comes after 400 other modules. A
  // 500-byte list holds only 125 four-byte process IDs, so both lists have to be read beyond a
  // small fixed buffer.
  libraries.psapi->modules[280] = Processes(1, 400)[0];
  libraries.psapi->modules[280].push_back("C:\\Program Files\\AV\\avguard.exe");
  // Processes that refuse access must neither end the search nor add to the log, which stays a
  // plain OK.
  libraries.psapi->denied = {5, 6};
  EXPECT_TRUE(Running("AVGUARD.EXE"));
  EXPECT_EQ(log.Text(), "\tRetrieving Process <AVGUARD.EXE> status...OK.\n");
  EXPECT_FALSE(Running("missing.exe"));

  libraries.psapi->functions.erase("GetModuleFileNameExA");
  EXPECT_FALSE(Running("x"));
  EXPECT_TRUE(log.Text().ends_with("Failed to load <GetModuleFileNameExA> function from PSAPI.dll !\n"));
  libraries.psapi->functions.insert("GetModuleFileNameExA");
  libraries.psapi->enumOk = false;
  EXPECT_FALSE(Running("x"));
  EXPECT_TRUE(log.Text().ends_with("Failed in call to <EnumProcesses> function from PSAPI.dll !\n"));
  // Taking the whole library away comes last, since the faults before it are set on the library
  // object itself.
  libraries.psapi.reset();
  EXPECT_FALSE(Running("x"));
  EXPECT_TRUE(log.Text().ends_with("Failed to load <PSAPI.dll> !\n"));
}

TEST_F(ProcessCheckTest, OtherPlatformsAndAFailedVersionQuery) {
  version.plainAnswer = Family(kPlatformWin32s);
  EXPECT_FALSE(Running("x"));
  EXPECT_TRUE(log.Text().ends_with("Failed because unsupported OS !\n"));
  // Without an answer the version query itself fails, which is logged differently from a platform
  // that is known but unsupported.
  version.plainAnswer.reset();
  EXPECT_FALSE(Running("x"));
  EXPECT_TRUE(log.Text().ends_with("Failed in call to <GetVersionEx> function !\n"));
}

}  // namespace
}  // namespace trevlo
