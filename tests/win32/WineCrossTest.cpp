// Between the platforms: the Windows programs of the Windows build under Wine
// and the Linux ones of this build on the same fixtures and files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "store/Database.h"
#include "store/DbValue.h"
#include "tests/win32/WineFixture.h"

namespace trevlo {
namespace {

namespace fs = std::filesystem;

const std::string kSmbiosFixtures = TREVLO_SHARED_FIXTURES_DIR "smbios/";

TEST(WineCross, SmbviewPrintsTheSameOnEveryFixtureDump) {
  TREVLO_NEED_WINE();
  int dumps = 0;
  for (const auto& entry : fs::directory_iterator(kSmbiosFixtures)) {
    if (entry.path().extension() != ".dump-bin") continue;
    ++dumps;
    const std::string name = entry.path().filename().string();
    const auto linux = test::RunProgram(TREVLO_DIST_DIR "Smbview", {}, {"TREVLO_SMBIOS_DUMP=" + entry.path().string()});
    // T: is the shared fixtures' folder in the prefix.
    const auto windows = test::RunWindowsProgram(test::kWindowsDist + "Smbview.exe", {},
                                                 {"TREVLO_SMBIOS_DUMP=T:\\fixtures\\smbios\\" + name});
    EXPECT_EQ(linux.exitCode, 0) << name << linux.err;
    EXPECT_EQ(windows.exitCode, 0) << name << windows.err;
    // The console's line ends are Windows' own.
    std::string shown = windows.out;
    for (size_t at; (at = shown.find("\r\n")) != std::string::npos;) shown.erase(at, 1);
    EXPECT_EQ(shown, linux.out) << name;
  }
  EXPECT_GT(dumps, 2);
}

// A store folder that TrevloSetup prepared, and the programs of both builds
// in it (each finds its store beside itself).
class WineRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    TREVLO_NEED_WINE();
    std::ofstream(folder / "password") << "secret\n";
    const auto setup = test::RunProgram(TREVLO_DIST_DIR "TrevloSetup", {"--password-file", folder / "password", folder.path()});
    ASSERT_EQ(setup.exitCode, 0) << setup.out << setup.err;
    for (const char* file : {"TrevloInventory.exe", "Ingestor.exe", "HostFacts.dll"})
      fs::copy_file(test::kWindowsDist + file, folder / file);
    for (const char* file : {"TrevloInventory", "Ingestor", "libHostFacts.so"})
      fs::copy_file(std::string(TREVLO_DIST_DIR) + file, folder / file);
  }
  // The computers of the database, by name.
  std::vector<std::string> Computers() {
    auto db = DefaultDatabaseEngine().OpenDatabase(folder / "TrevloInventory.mdb");
    std::vector<std::string> names;
    db->ReadRows("SELECT MachineID FROM Hardware ORDER BY MachineID;", {},
                 [&](const IRow& row) { names.push_back(FieldToText(row.GetField(size_t{0}))); });
    return names;
  }
  size_t CsvFiles(const std::string& sub) {
    size_t count = 0;
    for (const auto& entry : fs::directory_iterator(folder / sub)) count += entry.path().extension() == ".csv";
    return count;
  }

  // ctest runs the tests at once: a folder each.
  test::PrefixFolder folder{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(WineRoundTrip, AWindowsAgentsCsvFilesAreImportedByTheLinuxIngestor) {
  const auto agent = test::RunWindowsProgram(folder.Windows() + "TrevloInventory.exe", {"-csv"});
  ASSERT_EQ(agent.exitCode, 0) << agent.err;
  ASSERT_EQ(CsvFiles("Hardware"), 1u);
  EXPECT_GE(CsvFiles("LogicalDrives"), 1u);
  const auto ingest = test::RunProgram(folder / "Ingestor", {folder.path()});
  ASSERT_EQ(ingest.exitCode, 0) << ingest.out << ingest.err;
  const auto computers = Computers();
  ASSERT_EQ(computers.size(), 1u);
  EXPECT_EQ(computers[0], test::WineComputerName());
}

TEST_F(WineRoundTrip, ALinuxAgentsCsvFilesAreImportedByTheWindowsIngestor) {
  const auto agent = test::RunProgram(folder / "TrevloInventory", {"-csv"}, {"DISPLAY=", "WAYLAND_DISPLAY="});
  ASSERT_EQ(agent.exitCode, 0) << agent.err;
  ASSERT_EQ(CsvFiles("Hardware"), 1u);
  const auto ingest = test::RunWindowsProgram(folder.Windows() + "Ingestor.exe", {folder.Windows()});
  ASSERT_EQ(ingest.exitCode, 0) << ingest.out << ingest.err;
  EXPECT_EQ(Computers().size(), 1u);
}

}  // namespace
}  // namespace trevlo
