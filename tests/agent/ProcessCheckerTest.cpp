/*
 * Checks the Linux process search first against a made-up proc tree in a temporary folder, then
 * against the running system. The made-up tree gives one process only an exe link and another only
 * a maps file, so each source has to be read for its name to be found.
 */
#include "agent/linux/ProcessChecker.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/TempFolder.h"

namespace trevlo {
namespace {

TEST(LinuxProcessChecker, LooksAtExecutablesAndMappedFiles) {
  test::TempFolder root;
  ::mkdir((root / "proc").c_str(), 0777);
  ::mkdir((root / "proc/1").c_str(), 0777);
  ::mkdir((root / "proc/42").c_str(), 0777);
  ::mkdir((root / "proc/self").c_str(), 0777);
  // The link's target need not exist: the name comes from the link itself.
  ASSERT_EQ(::symlink("/usr/sbin/ClamD", (root / "proc/1/exe").c_str()), 0);
  test::WriteBytes(root / "proc/42/maps",
                   "55d0-55d1 r--p 00000000 fe:01 131 /opt/Office/bin/soffice.bin\n"
                   "7f00-7f01 r-xp 00000000 00:00 0 [vdso]\n");
  test::WriteBytes(root / "proc/self/maps", "0-1 r--p 0 0 0 /only/in/self\n");
  CMemoryDebugLog log;
  CLinuxProcessChecker checker(log, root.path());
  EXPECT_TRUE(checker.IsProcessRunning("clamd"));
  EXPECT_TRUE(checker.IsProcessRunning("office"));
  EXPECT_TRUE(checker.IsProcessRunning("SOFFICE.BIN"));
  EXPECT_FALSE(checker.IsProcessRunning("vdso"));
  EXPECT_FALSE(checker.IsProcessRunning("only/in/self")) << "only numbered folders are processes";
  // The log gathers all five calls; its first 39 characters belong to the first, up to its OK.
  EXPECT_EQ(log.Text().substr(0, 39), "\tRetrieving Process <clamd> status...OK");
}

TEST(LinuxProcessChecker, FindsThisVeryProcess) {
  CNullDebugLog log;
  CLinuxProcessChecker checker(log);
  EXPECT_TRUE(checker.IsProcessRunning("agent_tests"));
  EXPECT_FALSE(checker.IsProcessRunning("no-such-program-anywhere-42"));
}

}  // namespace
}  // namespace trevlo
