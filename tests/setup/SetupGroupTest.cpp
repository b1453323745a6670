// TrevloSetup itself: --help and --version, and --group making and mending a
// shared installation (as root with a real group; skipped otherwise).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/ProgramVersion.h"
#include "tests/support/RunProgram.h"
#include "tests/support/SystemUsers.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TableFolders.h"

namespace trevlo {
namespace {

namespace fs = std::filesystem;
using test::Exists;
using test::WriteBytes;

// Runs the built TrevloSetup as a separate process and judges it by its exit status, its printed
// text and the state of the folder afterwards. RunSetup starts the program, Of reads owner, group
// and mode back from the disk, and ExpectShared holds them against what a shared folder needs. The
// fixture's test works with a real group and user, so SetUp skips it where these cannot be made.
// That test keeps one folder through four runs, and each run depends on what the run before it and
// the damage in between have left.
const std::string kSetup = std::string(TREVLO_DIST_DIR) + "TrevloSetup";

using test::kTableFolders;

// The zeros also stand for a path that could not be read, so a missing file has mode 0 and fails
// the mode checks of ExpectShared.
struct Facts {
  uid_t owner = 0;
  gid_t group = 0;
  mode_t mode = 0;
};

// lstat reports on a link itself, not on its target. The mask drops the file type and keeps the
// permission, setuid, setgid and sticky bits: a folder's 042770 becomes 02770.
Facts Of(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return {};
  return {info.st_uid, info.st_gid, info.st_mode & 07777};
}

test::ProgramResult RunSetup(const std::vector<std::string>& arguments) {
  return test::RunProgram(kSetup, arguments, {"TREVLO_ADMIN_PASSWORD=s3cret"});
}

TEST(SetupProgram, VersionAndHelp) {
  auto result = RunSetup({"--version"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, std::string("TrevloSetup ") + kSuiteVersion + "\n");
  result = RunSetup({"--help"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(result.out.starts_with("Usage: TrevloSetup [OPTION]... [FOLDER]\n")) << result.out;
  for (const char* option : {"--admin NAME", "--password-file FILE", "--no-database", "--group NAME", "--help",
                             "--version", "TREVLO_ADMIN_PASSWORD", "Exit status"})
    EXPECT_NE(result.out.find(option), std::string::npos) << option;
  // Status 2 here and for the unknown group below marks a refused command line; the link found
  // during the work further down ends with 1.
  result = RunSetup({"--group"});
  EXPECT_EQ(result.exitCode, 2) << "an option without its value";
}

TEST(SetupProgram, AGroupThatDoesNotExistChangesNothing) {
  test::TempFolder dir;
  const Facts before = Of(dir.path());
  const auto result = RunSetup({"--group", "trevlo-no-such-group", dir.path()});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.err.find("there is no group trevlo-no-such-group; nothing was changed"), std::string::npos)
      << result.err;
  EXPECT_TRUE(fs::is_empty(dir.path()));
  EXPECT_EQ(Of(dir.path()).mode, before.mode);
}

class SetupGroupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The group and user are members, so their constructors have run before this; made() tells how
    // that went. The skip comes first, so that missing rights do not count as a failure.
    if (const std::string why = test::CanMakeUsers(); !why.empty()) GTEST_SKIP() << why;
    ASSERT_TRUE(group.made()) << group.error();
    ASSERT_TRUE(user.made()) << user.error();
    ::chmod(dir.path().c_str(), 0755);
  }
  // What the group's agents need: folders setgid and group-writable, files
  // group-readable and -writable, all of the group.
  void ExpectShared(const std::string& where) {
    const Facts top = Of(dir.path());
    EXPECT_EQ(top.group, group.gid()) << where << ": the folder";
    // The mask leaves the rights of others unchecked. The 0755 set in SetUp would give 0750 here
    // and fail, so the setgid and group write bits have to come from the run.
    EXPECT_EQ(top.mode & 02770, 02770u) << where << ": the folder " << std::oct << top.mode;
    for (const char* folder : kTableFolders) {
      const Facts f = Of(dir / folder);
      EXPECT_EQ(f.group, group.gid()) << where << ": " << folder;
      EXPECT_EQ(f.mode & 02770, 02770u) << where << ": " << folder << " " << std::oct << f.mode;
    }
    for (const char* file : {"TrevloInventory.mdb", "Config.csv", "Apps.csv"}) {
      const Facts f = Of(dir / file);
      EXPECT_EQ(f.group, group.gid()) << where << ": " << file;
      EXPECT_EQ(f.mode & 0660, 0660u) << where << ": " << file << " " << std::oct << f.mode;
    }
  }

  test::TempFolder dir;
  test::TempFolder outside;
  // The group must stay declared before the user, whose initializer takes its address. Members are
  // destroyed in reverse order, so the user goes before the group.
  test::TestGroup group{test::UniqueName("trvs")};
  test::TestUser user{test::UniqueName("trvu"), {&group}};
};

TEST_F(SetupGroupTest, MakesTheInstallationSharedAndMendsItWhenRunAgain) {
  // As root with umask 022, the state that every user's agent failed on.
  auto result = RunSetup({"--group", group.name(), dir.path()});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  ExpectShared("made");
  for (const char* kept : {"TrevloInventory.mdb", "Config.csv"})
    EXPECT_EQ(Of(dir / kept).owner, 0u) << kept << ": only the group changes";

  // Drift: a folder and a file lost their rights, agents wrote files before
  // the installation was shared, and a member put links and a second name of
  // someone else's file into a table folder.
  ::chmod((dir / "Results").c_str(), 0755);
  ::chown((dir / "Config.csv").c_str(), 0, 0);
  ::chmod((dir / "Config.csv").c_str(), 0644);
  const std::string written = dir / "Hardware/PC1.csv";
  WriteBytes(written, "PC1;...\r\n");
  ::chown(written.c_str(), user.uid(), user.gid());
  ::chmod(written.c_str(), 0600);
  const std::string secret = outside / "secret";
  WriteBytes(secret, "root only\n");
  ::chmod(secret.c_str(), 0600);
  fs::create_symlink(secret, dir / "Hardware/PC2.csv");
  // A hard link shares the inode with the secret and looks like a regular file to lstat. A change
  // of group or mode under this name would show on the secret itself, which is checked below.
  fs::create_hard_link(secret, dir / "AccessLogs/PC3.csv");
  fs::remove(dir / "Apps.csv");
  fs::create_symlink(secret, dir / "Apps.csv");

  result = RunSetup({"--group", group.name(), dir.path()});
  EXPECT_EQ(result.exitCode, 1) << "the link in place of Apps.csv is an error to look at";
  EXPECT_NE(result.err.find(dir / "Apps.csv: a symbolic link; left alone"), std::string::npos) << result.err;
  // The error about Apps.csv must not stop the rest of the mending. Apps.csv is still a link here,
  // and its own mode and group are what Of reads.
  ExpectShared("mended");
  EXPECT_EQ(Of(written).group, group.gid());
  EXPECT_EQ(Of(written).mode, 0660u);
  EXPECT_EQ(Of(written).owner, user.uid());
  EXPECT_EQ(Of(secret).group, 0u) << "never through a link or a second name";
  EXPECT_EQ(Of(secret).mode, 0600u);

  // All three planted names have to go before the next run can end with 0 and make a real
  // Apps.csv.
  fs::remove(dir / "Apps.csv");
  fs::remove(dir / "Hardware/PC2.csv");
  fs::remove(dir / "AccessLogs/PC3.csv");
  result = RunSetup({"--group", group.name(), dir.path()});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_TRUE(Exists(dir / "Apps.csv")) << "a missing file is made again";
  ExpectShared("Apps.csv made again");
  result = RunSetup({"--group", group.name(), dir.path()});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("is ready; nothing to do"), std::string::npos) << result.out;
}

}  // namespace
}  // namespace trevlo
