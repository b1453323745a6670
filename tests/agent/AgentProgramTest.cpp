// The agent program itself, run in fresh copies of the installed folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "platform/DateTime.h"
#include "platform/System.h"
#include "store/CsvInteract.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace trevlo {
namespace {

namespace fs = std::filesystem;
using test::Exists;
using test::ReadBytes;
using test::WriteBytes;

const char* const kTableFolders[] = {"Hardware", "BIOS", "Results", "LogicalDrives",
                                     "Network", "Printers", "Graphics", "AccessLogs"};

class AgentProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    name = *CLinuxSystem().ComputerName();
    // An empty folder with nothing but the program, the two settings files
    // and the table folders.
    fs::copy_file(std::string(TREVLO_DIST_DIR) + "TrevloInventory", dir / "TrevloInventory");
    for (const char* folder : kTableFolders) fs::create_directory(dir / folder);
    WriteBytes(dir / "Config.csv", "Error;1;\r\nFrequency;1;\r\nVisible;1;\r\n");
    WriteBytes(dir / "Apps.csv", "1;Unknown;;Unknown;0\r\n2;Shell;1;bash;0\r\n");
  }
  test::ProgramResult Run(std::vector<std::string> arguments = {"-debug"}) {
    // No display: the agent must answer on standard error and never wait.
    return test::RunProgram(dir / "TrevloInventory", arguments, {"DISPLAY=", "WAYLAND_DISPLAY=", "LANG=C"}, 60);
  }
  std::string Table(const std::string& folder) { return ReadBytes(dir / (folder + "/" + name + ".csv")); }
  std::string Log() { return ReadBytes(dir / (name + ".log")); }
  // Rewrites the twelfth field, LastCheckDate, of the computer's Hardware line.
  void SetLastCheckDate(int daysAgo) {
    std::string line = Table("Hardware");
    size_t start = 0;
    for (int field = 0; field < 11; ++field) start = line.find(';', start) + 1;
    const size_t end = line.find(';', start);
    const auto today = std::chrono::sys_days{LocalDate(std::time(nullptr))};
    line.replace(start, end - start, FormatDate(Date{today - std::chrono::days{daysAgo}}));
    WriteBytes(dir / ("Hardware/" + name + ".csv"), line);
  }

  test::TempFolder dir;
  std::string name;
};

TEST_F(AgentProgramTest, ACopyInAnEmptyFolderWritesTheSevenFilesAndTheAccessLog) {
  const auto result = Run();
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  const std::string today = FormatLocal(std::time(nullptr), "%Y-%m-%d");
  const std::string hardware = Table("Hardware");
  EXPECT_TRUE(hardware.starts_with(name + ";")) << hardware;
  EXPECT_NE(hardware.find(";00:00:0"), std::string::npos) << hardware;
  EXPECT_NE(hardware.find(";" + today + ";"), std::string::npos) << hardware;
  EXPECT_TRUE(hardware.ends_with("\r\n"));
  EXPECT_EQ(std::count(hardware.begin(), hardware.end(), ';'), 14);
  for (const char* folder : {"LogicalDrives", "Results", "Graphics", "Printers", "Network", "BIOS"})
    EXPECT_TRUE(Exists(dir / (std::string(folder) + "/" + name + ".csv"))) << folder;
  EXPECT_EQ(Table("BIOS"), name + ";;;;;;;\r\n");
  const std::string access = Table("AccessLogs");
  EXPECT_TRUE(access.starts_with(name + ";")) << access;
  EXPECT_NE(access.find(";" + today + " "), std::string::npos);
  EXPECT_TRUE(access.ends_with(";\r\n"));
  EXPECT_NE(result.err.find("Trevlo Inventory Agent Version 2.01: Inventory finished."), std::string::npos)
      << "the status goes to standard error without a display";
  EXPECT_TRUE(Log().ends_with("Inventory successfully finished.\nExiting...\n\n\n"));

  // The second start the same day only records the logon.
  const auto second = Run();
  EXPECT_EQ(second.exitCode, 0);
  EXPECT_NE(Log().find("Inventory not needed.\nExiting...\n\n\n"), std::string::npos);
  const std::string accessLines = Table("AccessLogs");
  EXPECT_EQ(std::count(accessLines.begin(), accessLines.end(), '\n'), 2);
  EXPECT_EQ(Table("Hardware"), hardware);
}

TEST_F(AgentProgramTest, TheFrequencyRuleReadsTheDateAPreviousRunWrote) {
  ASSERT_EQ(Run().exitCode, 0);
  WriteBytes(dir / "Config.csv", "Frequency;7;\r\nVisible;0;\r\n");
  const struct {
    int daysAgo;
    bool needed;
  } cases[] = {{6, false}, {7, true}, {30, true}};
  for (const auto& c : cases) {
    SetLastCheckDate(c.daysAgo);
    fs::remove(dir / (name + ".log"));
    const auto result = Run();
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(Log().find("Inventory needed.\n") != std::string::npos, c.needed) << c.daysAgo << " days";
    EXPECT_EQ(result.err, "") << "Visible off shows no status";
  }
}

TEST_F(AgentProgramTest, TheDatabaseIsTriedFirstUnlessCsvIsForced) {
  ASSERT_EQ(Run().exitCode, 0);
  EXPECT_NE(Log().find("Trying to open database on folder <" + dir.path() + "> with DAO...Failed !\n"),
            std::string::npos);
  fs::remove(dir / (name + ".log"));
  ASSERT_EQ(Run({"/CSV", "/DEBUG"}).exitCode, 0);
  EXPECT_NE(Log().find("CSV use forced by argument -CSV..."), std::string::npos);
  EXPECT_EQ(Log().find("CDaoInteract"), std::string::npos);
}

TEST_F(AgentProgramTest, WithoutDebugThereIsNoLog) {
  ASSERT_EQ(Run({}).exitCode, 0);
  EXPECT_FALSE(Exists(dir / (name + ".log")));
  EXPECT_TRUE(Exists(dir / ("Hardware/" + name + ".csv")));
}

TEST_F(AgentProgramTest, AMissingTableFolderCancelsTheUpdateAndSaysSo) {
  fs::remove(dir / "Results");
  const auto result = Run();
  EXPECT_EQ(result.exitCode, 1);
  for (const char* written : {"Hardware", "LogicalDrives", "Graphics", "Printers", "Network"})
    EXPECT_TRUE(Exists(dir / (std::string(written) + "/" + name + ".csv"))) << written;
  EXPECT_FALSE(Exists(dir / ("BIOS/" + name + ".csv")));
  EXPECT_NE(Log().find("\tUpdating detected Application(s) to CSV database...Computer properties update to CSV "
                       "database canceled !\n"),
            std::string::npos);
  EXPECT_NE(result.err.find("Error while updating Trevlo Inventory database !"), std::string::npos) << result.err;
}

TEST_F(AgentProgramTest, MissingSettingsEndTheRunWithMessage301) {
  fs::remove(dir / "Config.csv");
  const auto result = Run();
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("Error while loading Trevlo Inventory settings"), std::string::npos);
  EXPECT_FALSE(Exists(dir / ("AccessLogs/" + name + ".csv")));
}

TEST_F(AgentProgramTest, TheMessagesFollowTheUsersLanguage) {
  fs::remove(dir / "Config.csv");
  const auto result = test::RunProgram(dir / "TrevloInventory", {}, {"DISPLAY=", "LANG=fr_FR.UTF-8", "LC_ALL="});
  EXPECT_NE(result.err.find("Erreur lors du chargement des paramètres"), std::string::npos) << result.err;
}

TEST(InstalledFolder, SetupPreparesTheTreeAndTheSettingsFiles) {
  test::TempFolder dir;
  const std::string setup = std::string(TREVLO_DIST_DIR) + "TrevloSetup";
  auto result = test::RunProgram(setup, {dir.path()});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  for (const char* folder : kTableFolders) EXPECT_TRUE(fs::is_directory(dir / folder)) << folder;
  const std::string config = ReadBytes(dir / "Config.csv");
  std::string previous;
  for (const char* setting : {"CheckFileVersion;0;", "CheckGraphics;1;", "CheckIP;1;", "CheckPrinters;1;", "Error;1;",
                              "ExcludeFolder;0;", "Frequency;1;", "LogAccess;1;", "Processes;0;",
                              "SearchUnkownApps;0;", "Visible;1;"}) {
    const size_t at = config.find("\r\n" + std::string(setting));
    EXPECT_NE(at, std::string::npos) << setting;
    EXPECT_TRUE(previous.empty() || config.find("\r\n" + previous) < at) << setting << " in Name order";
    previous = setting;
  }
  CNullDebugLog log;
  CSilentReporter reporter;
  CCsvInteract store(log, reporter);
  store.Open(dir.path());
  CApplicationList catalog;
  ASSERT_TRUE(store.LoadApplications(catalog));
  EXPECT_TRUE(catalog.IsInFileNameOrder());
  EXPECT_NE(store.GetUnknownAppID(), 0);
  EXPECT_NE(catalog.FindByFile("bash", 1), nullptr);

  // A second run keeps what is there.
  WriteBytes(dir / "Config.csv", "Frequency;9;\r\n");
  result = test::RunProgram(setup, {dir.path()});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(ReadBytes(dir / "Config.csv"), "Frequency;9;\r\n");
}

}  // namespace
}  // namespace trevlo
