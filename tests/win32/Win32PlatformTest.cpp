// The Win32 family of the platform layer on the answers of a running system
// (the Wine prefix test.sh makes: drive C: only, besides the test drives).
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/FileName.h"
#include "platform/win32/Drives.h"
#include "platform/win32/OsVersion.h"
#include "platform/win32/Registry.h"

namespace trevlo {
namespace {

// Puts path splitting, the drives, the registry and the version query to the test, the last three
// on the answers of the running system. Expectations are loose where machines differ, such as a
// size above zero or a name that is not empty, and exact where Windows fixes the answer. Each test
// builds its own object and shares no state with the others. Optional results are asserted before
// they are dereferenced, because a failed ASSERT leaves the test while a failed EXPECT goes on.
TEST(Win32FileName, FolderEndsAtTheLastBackslashOrColon) {
  struct Case {
    const char* path;
    const char* folder;
  } cases[] = {
      {"C:\\Trevlo\\Ingestor.exe", "C:\\Trevlo\\"},
      {"C:Ingestor.exe", "C:"},
      {"\\\\server\\share\\Ingestor.exe", "\\\\server\\share\\"},
      {"C:/Trevlo/Ingestor.exe", "C:/Trevlo/"},
      {"Ingestor.exe", ""},
  };
  // The separator stays with the folder, so folder plus file name gives the path again.
  // "C:Ingestor.exe" yields "C:" without a backslash, as "C:\" would name the root and not the
  // drive's current folder.
  for (const Case& c : cases) EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
}

TEST(Win32Drives, DriveCIsAFixedDriveWithItsWindowsFolder) {
  CWin32Drives drives;
  const auto roots = drives.DriveRoots();
  ASSERT_TRUE(roots);
  EXPECT_NE(std::find(roots->begin(), roots->end(), "C:\\"), roots->end());
  // The prefix has no drive on the host's root.
  EXPECT_EQ(std::find(roots->begin(), roots->end(), "Z:\\"), roots->end());
  EXPECT_EQ(drives.KindOf("C:\\"), DriveKind::Fixed);
  std::string volume, fileSystem;
  // A working drive may have no label, so only the file system's name has to be filled.
  EXPECT_TRUE(drives.VolumeInformation("C:\\", volume, fileSystem));
  EXPECT_FALSE(fileSystem.empty());
  const auto space = drives.Space("C:\\");
  ASSERT_TRUE(space);
  EXPECT_GT(space->totalBytes, 0u);
  EXPECT_LE(space->freeBytes, space->totalBytes);
  bool windowsFolder = false, anyFile = false;
  ASSERT_TRUE(drives.ListFolder("C:\\windows\\", [&](const IFolderEntry& entry) {
    // The comparison minds case: an entry listed as "System32" would leave the flag false.
    if (entry.Name() == "system32") windowsFolder = entry.IsFolder();
    if (entry.IsFile() && entry.Size()) anyFile = true;
  }));
  EXPECT_TRUE(windowsFolder);
  EXPECT_TRUE(anyFile);
  // A missing folder is a failure, not an empty listing.
  EXPECT_FALSE(drives.ListFolder("C:\\no such folder\\", [](const IFolderEntry&) {}));
}

TEST(Win32Registry, ReadsTheSystemsKeysAndValues) {
  CWin32Registry registry;
  const auto key = registry.OpenKey(RegistryRoot::LocalMachine, "Software\\Microsoft\\Windows NT\\CurrentVersion");
  ASSERT_TRUE(key);
  const auto name = key->QueryValue("ProductName");
  ASSERT_TRUE(name);
  EXPECT_EQ(name->type, kRegString);
  EXPECT_FALSE(name->text.empty());
  EXPECT_FALSE(key->QueryValue("NoSuchValue"));
  const auto options = registry.OpenKey(RegistryRoot::LocalMachine, "SYSTEM\\CurrentControlSet\\Control\\ProductOptions");
  ASSERT_TRUE(options);
  const auto type = options->QueryValue("ProductType");
  ASSERT_TRUE(type);
  // The three values Windows uses: workstation, server and domain controller.
  EXPECT_TRUE(type->text == "WinNT" || type->text == "ServerNT" || type->text == "LanmanNT") << type->text;
  // Key names are found whatever their case, while the names listed below are compared exactly.
  const auto microsoft = registry.OpenKey(RegistryRoot::LocalMachine, "software\\MICROSOFT");
  ASSERT_TRUE(microsoft);
  const auto names = microsoft->SubKeyNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "Windows"), names.end());
  EXPECT_FALSE(registry.OpenKey(RegistryRoot::LocalMachine, "Software\\No Such Key"));
}

TEST(Win32OsVersion, ReportsTheNtFamily) {
  CWin32OsVersion version;
  const auto info = version.GetVersion(true);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->platformId, kPlatformWindowsNT);
  EXPECT_GE(info->majorVersion, 5u);
  EXPECT_GT(info->buildNumber, 0u);
  // 1 is a workstation, 2 a domain controller, 3 a server.
  EXPECT_TRUE(info->productType >= 1 && info->productType <= 3);
}

}  // namespace
}  // namespace trevlo
