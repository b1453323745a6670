// The agent run as an ordinary user on a computer whose firmware tables only
// root may read: with the copy TrevloFirmware makes at boot it records what
// root's agent records. Each run is in a private mount namespace where a real
// laptop's tables stand in /sys/firmware/dmi/tables (root's only, as the
// kernel shows them) and /run is a fresh tmpfs; every program uses its
// default paths.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/System.h"
#include "platform/linux/System.h"
#include "tests/support/CsvFields.h"
#include "tests/support/RunProgram.h"
#include "tests/support/SystemUsers.h"
#include "tests/support/TempFolder.h"

namespace trevlo {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

// A copy of the installed agent in folder, quick to run, owned by owner.
void InstallAgent(const std::string& folder, uid_t owner, gid_t group) {
  fs::create_directory(folder);
  for (const char* file : {"TrevloInventory", "libHostFacts.so"})
    fs::copy_file(std::string(TREVLO_DIST_DIR) + file, folder + file);
  for (const char* table : {"Hardware", "BIOS", "Results", "LogicalDrives", "Network", "Printers", "Graphics",
                            "AccessLogs"})
    fs::create_directory(folder + table);
  WriteBytes(folder + "Config.csv", "ExcludeFolder;1;/\r\nFrequency;1;\r\nVisible;0;\r\n");
  WriteBytes(folder + "Apps.csv", "1;Unknown;;Unknown;0\r\n");
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    EXPECT_EQ(::lchown(entry.path().c_str(), owner, group), 0) << entry.path();
  EXPECT_EQ(::chown(folder.c_str(), owner, group), 0);
}

TEST(AgentFirmwareCopy, AUsersAgentWithTheCopyRecordsWhatRootsAgentRecords) {
  const std::string fixtures = std::string(TREVLO_SHARED_FIXTURES_DIR) + "smbios/hw-toshiba-satellite-pro-l70a-sm27";
  if (!test::Exists(fixtures + ".table")) GTEST_SKIP() << "no shared fixtures beside the project";
  if (::geteuid() != 0) GTEST_SKIP() << "needs root: private mounts and a user made for the test";
  test::TestUser user(test::UniqueName("trevlofw"), {});
  ASSERT_TRUE(user.made()) << user.error();

  test::TempFolder dir;
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  const std::string asRoot = dir / "root/", before = dir / "before/", after = dir / "after/";
  InstallAgent(asRoot, 0, 0);
  InstallAgent(before, user.uid(), user.gid());
  InstallAgent(after, user.uid(), user.gid());

  const std::string asUser = "setpriv --reuid=" + std::to_string(user.uid()) + " --regid=" +
                             std::to_string(user.gid()) + " --clear-groups env HOME=";
  const std::string script =
      "set -e\n"
      "mount -t tmpfs -o mode=0755 tmpfs /sys/firmware || exit 77\n"
      "mkdir -p /sys/firmware/dmi/tables\n"
      "cp '" + fixtures + ".entry' /sys/firmware/dmi/tables/smbios_entry_point\n"
      "cp '" + fixtures + ".table' /sys/firmware/dmi/tables/DMI\n"
      "chmod 0400 /sys/firmware/dmi/tables/smbios_entry_point /sys/firmware/dmi/tables/DMI\n"
      "mount -t tmpfs -o mode=0755 tmpfs /run || exit 77\n"
      "mkdir -m 0755 /run/trevlo-inventory\n"
      "'" + asRoot + "TrevloInventory' -csv -debug\n" +
      asUser + "'" + before + "' '" + before + "TrevloInventory' -csv -debug\n"
      "'" + std::string(TREVLO_DIST_DIR) + "TrevloFirmware'\n" +
      asUser + "'" + after + "' '" + after + "TrevloInventory' -csv -debug\n";
  const auto run = test::RunProgram("/usr/bin/unshare", {"-m", "--propagation", "private", "/bin/sh", "-c", script},
                                    {"DISPLAY=", "WAYLAND_DISPLAY=", "XDG_RUNTIME_DIR=", "LANG=C"}, 120);
  if (run.exitCode == 77) GTEST_SKIP() << "no private tmpfs mounts here: " << run.err;
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;

  const std::string name = *CLinuxSystem().ComputerName();
  const auto table = [&](const std::string& folder, const char* kind) {
    return ReadBytes(folder + kind + "/" + name + ".csv");
  };
  const std::string bios = table(asRoot, "BIOS");
  EXPECT_EQ(bios, name + ";XD198915C;SATELLITE PRO L70-A PSKNFE-00300FCE;1.60;04/18/2014;TOSHIBA;Insyde Corp.;"
                         "Notebook\r\n")
      << "root's agent reads the kernel's table";
  EXPECT_NE(table(before, "BIOS"), bios) << "the user cannot read the kernel's table";
  EXPECT_EQ(table(after, "BIOS"), bios) << "the user reads the copy";

  // The processor fields and the portable kind come from the table too.
  const std::vector<std::string> rootHardware = test::CsvFields(table(asRoot, "Hardware"));
  const std::vector<std::string> userHardware = test::CsvFields(table(after, "Hardware"));
  ASSERT_EQ(rootHardware.size(), 15u);
  ASSERT_EQ(userHardware.size(), 15u);
  EXPECT_EQ(rootHardware[5], "~2600 MHz");
  for (const size_t field : {4u, 5u, 6u, 13u}) EXPECT_EQ(userHardware[field], rootHardware[field]) << "field " << field;
  EXPECT_EQ(userHardware[12], user.name()) << "the user's own run";
}

}  // namespace
}  // namespace trevlo
