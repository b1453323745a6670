// What a TrevloSetup run stopped while it built the database leaves beside
// it: removed by the next run once no run holds it and it has not changed
// for minutes; the file of a run still building is never removed.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace trevlo {
namespace {

namespace fs = std::filesystem;

const std::string kSetup = std::string(TREVLO_DIST_DIR) + "TrevloSetup";

// The database's building files in folder.
std::set<std::string> BuildingFiles(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().starts_with(".TrevloInventory.mdb.")) names.insert(entry.path());
  return names;
}

void MakeOld(const std::string& path) {
  fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(30));
}

test::ProgramResult RunSetup(const std::string& folder, const std::string& stopAt = std::string()) {
  std::vector<std::string> environment = {"TREVLO_ADMIN_PASSWORD=secret"};
  if (!stopAt.empty()) {
    environment.push_back("LD_PRELOAD=" + std::string(TREVLO_STOP_AT_PUBLISH));
    environment.push_back("TREVLO_TEST_AT_PUBLISH=" + stopAt);
  }
  return test::RunProgram(kSetup, {folder}, environment);
}

TEST(SetupLeftovers, ARunKilledWhileBuildingLeavesNothingTheNextRunKeeps) {
  test::TempFolder dir;
  const auto killed = RunSetup(dir.path(), "kill");
  ASSERT_EQ(killed.exitCode, -1) << "killed: " << killed.out << killed.err;
  const std::set<std::string> left = BuildingFiles(dir.path());
  ASSERT_EQ(left.size(), 1u) << "the killed run's database under its building name";
  const std::string building = *left.begin();

  // Just made: it might be a run's that has not taken its lock yet.
  auto next = RunSetup(dir.path());
  ASSERT_EQ(next.exitCode, 0) << next.out << next.err;
  EXPECT_EQ(BuildingFiles(dir.path()), left);

  MakeOld(building);
  next = RunSetup(dir.path());
  ASSERT_EQ(next.exitCode, 0) << next.out << next.err;
  EXPECT_NE(next.out.find("removed " + building + ", left by a run of TrevloSetup stopped while it built the database\n"),
            std::string::npos)
      << next.out;
  EXPECT_TRUE(BuildingFiles(dir.path()).empty());
  EXPECT_TRUE(fs::exists(dir / "TrevloInventory.mdb"));

  // Names like it that are no building file are left alone.
  for (const char* name : {".TrevloInventory.mdb.notabuildingfile", ".TrevloInventory.mdb.ABCDEFGHIJKL.new",
                           ".TrevloInventory.mdb.abcdefghijk.new", ".Other.mdb.abcdefghijkl.new"}) {
    test::WriteBytes(dir / name, "x");
    MakeOld(dir / name);
  }
  next = RunSetup(dir.path());
  EXPECT_EQ(next.out.find("removed"), std::string::npos) << next.out;
  EXPECT_EQ(BuildingFiles(dir.path()).size(), 3u);
}

// A run waits where it would publish its database, its building file made
// to look old; another run in the folder leaves the file alone (the lock
// tells it is held), and the waiting run then ends as it would.
TEST(SetupLeftovers, TheFileOfARunStillBuildingIsNotRemoved) {
  test::TempFolder dir, control;
  const std::string fifo = control / "publish";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  test::BackgroundProgram building(kSetup, {dir.path()},
                                   {"TREVLO_ADMIN_PASSWORD=secret", "LD_PRELOAD=" + std::string(TREVLO_STOP_AT_PUBLISH),
                                    "TREVLO_TEST_AT_PUBLISH=" + fifo});
  ASSERT_EQ(building.StartError(), 0);
  for (int i = 0; i < 3000 && !fs::exists(fifo + ".reached") && building.Running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(fs::exists(fifo + ".reached")) << "the building run did not reach its publishing";
  const std::set<std::string> held = BuildingFiles(dir.path());
  ASSERT_EQ(held.size(), 1u);
  MakeOld(*held.begin());

  const auto other = RunSetup(dir.path());
  EXPECT_EQ(other.exitCode, 0) << other.out << other.err;
  EXPECT_EQ(other.out.find("removed"), std::string::npos) << other.out;
  EXPECT_TRUE(fs::exists(*held.begin())) << "the file of a run still building";

  ::close(::open(fifo.c_str(), O_WRONLY | O_CLOEXEC));
  for (int i = 0; i < 3000 && building.Running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(building.Running());
  EXPECT_TRUE(BuildingFiles(dir.path()).empty()) << "the waiting run removed its own file";
}

}  // namespace
}  // namespace trevlo
