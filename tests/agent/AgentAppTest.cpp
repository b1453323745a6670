/*
 * Runs the whole agent against fakes and checks what it leaves behind. The fixture lays out a CSV
 * store in a temporary folder, and Run builds a debug log and a CAgentApp over the fakes, starts
 * it and keeps its exit code and computer record. The tests then read the store's files, the debug
 * log, the recorded window events and messages, and the system log lines. Files and recorded lists
 * outlive a single Run, so a test that runs the agent more than once clears or rewrites what the
 * next check depends on.
 */
#include "agent/AgentApp.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>

#include "store/CsvInteract.h"
#include "tests/agent/RecordingAgentUi.h"
#include "tests/support/TempFolder.h"

namespace trevlo {
namespace {

using namespace std::chrono;
using test::Exists;
using test::ReadBytes;
using test::WriteBytes;

// Counts the time as UTC: whole days since 1970 times 86400, plus the hours and minutes. At(2026,
// 12, 21, 0, 1) is therefore 60 seconds past that midnight. It agrees with the agent's local dates
// only because SetUp sets TZ to UTC.
std::time_t At(int y, unsigned m, unsigned d, int hours, int minutes = 0) {
  const auto days = sys_days{year{y} / month{m} / day{d}}.time_since_epoch().count();
  return static_cast<std::time_t>(days) * 86400 + hours * 3600 + minutes * 60;
}

class FakeSystem final : public ISystem {
 public:
  std::optional<std::string> ProgramPath() override { return programPath; }
  std::optional<std::string> ComputerName() override { return computerName; }
  std::optional<std::string> UserName() override { return userName; }
  std::time_t Now() override { return now; }

  std::optional<std::string> programPath;
  std::optional<std::string> computerName = "WKS1";
  std::optional<std::string> userName = "joe";
  // The clock stands still during a run, so start and end are equal and the expected execution
  // time is 00:00:00.
  std::time_t now = At(2026, 12, 20, 20);
};

class FakeHost final : public IHostProbe {
 public:
  // Fills the record before it fails, so a failing test also covers a half-filled computer. A set
  // fail function throws out of the probe, while result = false reports an ordinary failure.
  bool RetrieveHardware(CComputer& computer, bool checkIP, bool checkGraphics, bool checkPrinters) override {
    flags = {checkIP, checkGraphics, checkPrinters};
    computer.OSName = "Debian GNU/Linux";
    computer.OSVersion = "12";
    computer.OSComment = "kernel 6.1";
    computer.SetType(kWorkstation);
    if (fail) fail();
    return result;
  }
  bool result = true;
  std::function<void()> fail;
  std::vector<bool> flags;
};

class FakeDrives final : public IDriveScanner {
 public:
  void ScanLogicalDrives(CScanContext& context) override {
    CLogicalDrive drive;
    // Puts the catalog's size in the file count, so that the stored drive row shows how many
    // entries the scan was given.
    drive.Set("/", "Hard Drive", 100, 50, "N/A", "ext4", static_cast<int32_t>(context.catalog.size()));
    context.computer.LogicalDrives.push_back(drive);
  }
};

class FakeProcesses final : public IProcessChecker {
 public:
  bool IsProcessRunning(const std::string& name) override { return running.count(name) > 0; }
  std::set<std::string> running;
};

class RecordingSystemLog final : public ISystemLog {
 public:
  // Copies each line into a string, because the view may not outlive the call.
  void Write(Priority priority, std::string_view line) override { lines.emplace_back(priority, line); }
  std::vector<std::pair<Priority, std::string>> lines;
};

class AgentAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // Places the program in the temporary folder, where the tests then find the store and the log.
    // The program file itself is not created.
    system.programPath = dir / "TrevloInventory";
    // The agent's CSV writes need these folders to exist: tests provoke a failed write by removing
    // one of them.
    for (const char* folder : {csv_folder::kHardware, csv_folder::kLogicalDrives, csv_folder::kResults,
                               csv_folder::kGraphics, csv_folder::kPrinters, csv_folder::kNetwork,
                               csv_folder::kBios, csv_folder::kAccessLogs})
      ::mkdir((dir / folder).c_str(), 0777);
    WriteConfig("Visible;1;\r\nError;1;\r\n");
    // Entry 5 matches the name and version FakeHost reports, which gives the operating system its
    // own result row. Entry 1, Unknown, is there to be left out of the scan.
    WriteBytes(dir / kAppsCsv, "1;Unknown;;Unknown;0\r\n5;Debian GNU/Linux;12;debian;0\r\n7;GNU Bash;5;bash;0\r\n");
  }
  void WriteConfig(const std::string& rows) { WriteBytes(dir / kConfigCsv, rows); }
  // Writes a Hardware line with the date as its twelfth field and the description "d" at the end.
  // A run that rewrites the record leaves the description empty, which tells the two lines apart.
  void WriteLastCheck(const std::string& date) {
    WriteBytes(dir / "Hardware/WKS1.csv", "WKS1;os;v;c;cpu;s;1;2;3;ip;00:00:01;" + date + ";joe;0;d\r\n");
  }
  int Run(const std::string& arguments = "-debug") {
    log = MakeProgramDebugLog(system, arguments);
    CAgentApp app({system, *log, ui, host, drives, processes, strings, &systemLog}, arguments);
    const int code = app.InitInstance();
    // Copied out because the app is gone when Run returns.
    computer = app.Computer();
    return code;
  }
  std::string DebugLog() { return ReadBytes(dir / "WKS1.log"); }

  test::TempFolder dir;
  FakeSystem system;
  test::RecordingAgentUi ui;
  FakeHost host;
  FakeDrives drives;
  FakeProcesses processes;
  RecordingSystemLog systemLog;
  const CAgentStrings strings{"en"};
  std::unique_ptr<IDebugLog> log;
  CComputer computer;
};

// The configuration names no frequency and there is no earlier Hardware line, so the log shows the
// defaults: one day, and a last inventory of 1900-01-01.
TEST_F(AgentAppTest, AFullRunWritesTheRecordAndShowsEachStep) {
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(ui.events, (std::vector<std::string>{
                           "show:Retrieving Logon Informations...", "kind:2",
                           "status:Adding Access Log to Trevlo Inventory database...",
                           "status:Checking if Inventory is needed...",
                           "status:Loading Softwares Settings from Trevlo Inventory database...",
                           "status:Retrieving Computer's Logical Drives and Softwares Informations...",
                           "status:Retrieving Computer Hardware Informations...",
                           "status:Updating Trevlo Inventory database...", "finish:Inventory finished."}));
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(ui.caption, "Trevlo Inventory Agent Version 2.01");
  // The fake host sets no processor, memory or address, so these fields keep the record's reset
  // values, such as -1 for both sizes.
  EXPECT_EQ(ReadBytes(dir / "Hardware/WKS1.csv"),
            "WKS1;Debian GNU/Linux;12;kernel 6.1;;;0;-1;-1;;00:00:00;2026-12-20;joe;0;\r\n");
  EXPECT_EQ(ReadBytes(dir / "LogicalDrives/WKS1.csv"), "WKS1;/;Hard Drive;100;50;N/A;ext4;2\r\n")
      << "the scan saw the catalog without its Unknown row";
  // FakeDrives adds no results, so this single row comes from the agent's own match of the
  // operating system. It has no path or name, size 0, and OSComment as its version.
  EXPECT_EQ(ReadBytes(dir / "Results/WKS1.csv"), "WKS1;5;;;0;kernel 6.1\r\n") << "the operating-system entry";
  EXPECT_EQ(ReadBytes(dir / "AccessLogs/WKS1.csv"), "WKS1;joe;2026-12-20 20:00:00;\r\n");
  EXPECT_EQ(host.flags, (std::vector<bool>{true, true, true}));

  const std::string text = DebugLog();
  EXPECT_TRUE(text.starts_with("Trevlo Inventory Agent Version 2.01 starting DEBUG session for computer <WKS1> on "));
  // The database is tried first and fails here, and the agent then falls back to the CSV store in
  // the same folder.
  for (const char* line : {"Creating CDaoInteract object for accessing database with DAO...OK.\nTrying to open "
                           "database on folder <",
                           "with DAO...Failed !\nCreating CCsvInteract object and trying to open database on folder <",
                           "Retrieving logon informations...\n\tRetrieving logged on User ID...OK.\n",
                           "\tLast inventory: 1900-01-01, Today: 2026-12-20, Frequency: 1 day(s).\nInventory needed.\n",
                           "Retrieving Computer informations...\n",
                           "Computer properties successfully updated to CSV database.\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  EXPECT_TRUE(text.ends_with("Inventory successfully finished.\nExiting...\n\n\n"));
}

// An inventory is due when the whole days since the last date reach the frequency. From 14
// December 00:00 to 20 December 20:00 is 6 days and 20 hours, cut to 6, which is below 7. One last
// date lies 12 hours ahead: -0.5 is cut to 0 and meets a frequency of 0, where rounding down would
// give -1 and fail. The date 25 December gives -4.5, cut to -4, which is below -1.
TEST_F(AgentAppTest, TheFrequencyRuleCountsWholeDaysSinceTheLastDate) {
  const struct {
    long frequency;
    std::time_t now;
    const char* last;
    bool needed;
  } cases[] = {
      {7, At(2026, 12, 20, 20), "2026-12-14", false},  // six days and twenty hours
      {7, At(2026, 12, 21, 0, 1), "2026-12-14", true},  // seven days, at any hour
      {7, At(2026, 12, 21, 23), "2026-12-14", true},
      {1, At(2026, 12, 20, 23, 59), "2026-12-20", false},
      {1, At(2026, 12, 21, 0, 0), "2026-12-20", true},
      {0, At(2026, 12, 20, 1), "2026-12-20", true},
      {0, At(2026, 12, 20, 12), "2026-12-21", true},  // a day ahead, cut toward zero
      {-1, At(2026, 12, 20, 12), "2026-12-25", false},
      {1, At(2026, 12, 20, 12), "", true},  // a bad date is never inventoried
  };
  for (const auto& c : cases) {
    WriteConfig("Frequency;" + std::to_string(c.frequency) + ";\r\n");
    WriteLastCheck(c.last);
    // Removed so that the search below sees only this case's log.
    std::filesystem::remove(dir / "WKS1.log");
    system.now = c.now;
    EXPECT_EQ(Run(), 0);
    const std::string text = DebugLog();
    // The left side is true when the "not needed" line is absent, so it has to equal needed.
    EXPECT_EQ(text.find("Inventory not needed.\nExiting...\n\n\n") == std::string::npos, c.needed)
        << "frequency " << c.frequency << " last " << c.last;
    // The date alone would not prove a rewrite, as in the cases where the last date is already
    // today. The empty description after "joe;0;" does, because the line from WriteLastCheck ends
    // in "d".
    EXPECT_EQ(ReadBytes(dir / "Hardware/WKS1.csv").find(";" + FormatLocal(c.now, "%Y-%m-%d") + ";joe;0;\r\n") !=
                  std::string::npos,
              c.needed)
        << "the record is rewritten only when an inventory ran";
  }
}

// Both the access log and the update fail here. The settings silence the window and the messages,
// but the exit code still reports the failure.
TEST_F(AgentAppTest, WithVisibleAndErrorOffNothingIsShown) {
  WriteConfig("Visible;0;\r\nError;0;\r\n");
  std::filesystem::remove_all(dir / "AccessLogs");
  std::filesystem::remove_all(dir / "Results");
  EXPECT_EQ(Run(), 1);
  EXPECT_TRUE(ui.events.empty());
  EXPECT_TRUE(ui.messages.empty());
}

// The two failures weigh differently: a missed access log entry is a warning and the run goes on,
// while a failed update is an error and makes the exit code 1.
TEST_F(AgentAppTest, FailuresShowTheirMessageWhenErrorIsOn) {
  std::filesystem::remove_all(dir / "AccessLogs");
  std::filesystem::remove_all(dir / "Results");
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(ui.messages, (std::vector<std::string>{"warning:" + strings.Get(IDS_ACCESSLOG_ERROR),
                                                   "error:" + strings.Get(IDS_UPDATE_ERROR)}));
  EXPECT_EQ(ui.events.back(), "finish:Inventory finished.");
  // The store's canceled line says what failed; the run then ends with the
  // closing line every run that reached the update writes, and exit status 1.
  EXPECT_TRUE(DebugLog().ends_with("Computer properties update to CSV database canceled !\n"
                                   "Inventory successfully finished.\nExiting...\n\n\n"))
      << DebugLog();
}

// The Error setting is in the file that is missing, so it cannot suppress this message. The run
// stops before the access log and before the window shows anything.
TEST_F(AgentAppTest, SettingsThatCannotBeLoadedAlwaysShowMessage301) {
  std::filesystem::remove(dir / kConfigCsv);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(ui.messages, std::vector<std::string>{"error:" + strings.Get(IDS_SETTINGS_ERROR)});
  EXPECT_TRUE(ui.events.empty());
  EXPECT_FALSE(Exists(dir / "AccessLogs/WKS1.csv"));
}

TEST_F(AgentAppTest, ACatalogOrHardwareFailureEndsTheRun) {
  std::filesystem::remove(dir / kAppsCsv);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(ui.messages, std::vector<std::string>{"error:" + strings.Get(IDS_SOFTWARE_SETTINGS_ERROR)});
  EXPECT_FALSE(Exists(dir / "Hardware/WKS1.csv"));

  // An empty catalog, unlike a missing one, loads, so this second run gets as far as the hardware
  // probe and fails there.
  WriteBytes(dir / kAppsCsv, "");
  host.result = false;
  // The recorder keeps messages across runs; without this the first run's error would still be in
  // the list.
  ui.messages.clear();
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(ui.messages, std::vector<std::string>{"error:" + strings.Get(IDS_HARDWARE_ERROR)});
  EXPECT_FALSE(Exists(dir / "Hardware/WKS1.csv"));
}

// An error that escapes a step ends the run, with its own description in the
// system log.
TEST_F(AgentAppTest, AnErrorEscapingAStepEndsTheRunAndGoesToTheSystemLog) {
  const struct {
    std::function<void()> fail;
    // The end of the debug log names only the kind of error; the line for the system log also
    // carries the error's own text, where it has one. The thrown int is not a std::exception and
    // has no text to give, which covers the last fallback.
    const char* logged;
    std::string line;
  } cases[] = {
      {[] { throw CDaoException(3049, "disk full"); }, "Failed because DAO exception !\nExiting...\n\n\n",
       "Computer WKS1: the run ended on a database error: disk full"},
      {[] { throw CFileException::FromErrno(EACCES, "/srv/share/Hardware/WKS1.csv"); },
       "Failed because CSV exception !\nExiting...\n\n\n",
       "Computer WKS1: the run ended on a file error: " +
           std::string(CFileException::FromErrno(EACCES, "/srv/share/Hardware/WKS1.csv").what())},
      {[] { throw std::runtime_error("odd"); }, "Failed because Unknown exception !\nExiting...\n\n\n",
       "Computer WKS1: the run ended on an unexpected error: odd"},
      {[] { throw 42; }, "Failed because Unknown exception !\nExiting...\n\n\n",
       "Computer WKS1: the run ended on an unknown error"},
  };
  for (const auto& c : cases) {
    host.fail = c.fail;
    systemLog.lines.clear();
    std::filesystem::remove(dir / "WKS1.log");
    EXPECT_EQ(Run(), 1) << c.line;
    EXPECT_TRUE(DebugLog().ends_with(c.logged)) << c.line;
    // Stops the test if nothing was logged, since back() on an empty vector is undefined.
    ASSERT_FALSE(systemLog.lines.empty());
    EXPECT_EQ(systemLog.lines.back(), std::make_pair(ISystemLog::Priority::Error, c.line));
  }
}

// Both failures show the same message, so only the system log tells which of the two values was
// missing. The path is restored before the second run so that the computer's name is the only
// thing lacking.
TEST_F(AgentAppTest, AnUnreadableProgramPathOrComputerNameShowsMessage300) {
  system.programPath.reset();
  EXPECT_EQ(Run(), 1);
  system.programPath = dir / "TrevloInventory";
  system.computerName.reset();
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(ui.messages, std::vector<std::string>(2, "error:" + strings.Get(IDS_INIT_ERROR)));
  using Line = std::pair<ISystemLog::Priority, std::string>;
  EXPECT_EQ(systemLog.lines,
            (std::vector<Line>{{ISystemLog::Priority::Error, "cannot start: the program's path could not be read"},
                               {ISystemLog::Priority::Error, "cannot start: the computer's name could not be read"}}));
}

// The option is matched in either case, after a slash or a dash, and even inside another
// argument's value: "-bios=d:\my-csvdata\" contains "-csv" and so forces CSV too.
TEST_F(AgentAppTest, TheCsvOptionIsFoundAnywhereInTheArguments) {
  for (const char* arguments : {"/CSV -debug", "-debug -bios=d:\\my-csvdata\\", "-debug -Csv"}) {
    std::filesystem::remove(dir / "WKS1.log");
    Run(arguments);
    const std::string text = DebugLog();
    EXPECT_NE(text.find("CSV use forced by argument -CSV...\nCreating CCsvInteract object and trying to open "
                        "database on folder <" + dir.path() + "> with CSV...OK.\n"),
              std::string::npos)
        << arguments;
    // With CSV forced, the database is not even tried first.
    EXPECT_EQ(text.find("CDaoInteract"), std::string::npos) << arguments;
  }
}

TEST_F(AgentAppTest, WithoutDebugNoLogFileIsTouched) {
  Run("");
  EXPECT_FALSE(Exists(dir / "WKS1.log"));
  // Shows that the run did take place, so the missing log is not just the result of an early exit.
  EXPECT_TRUE(Exists(dir / "Hardware/WKS1.csv"));
}

// The last check is from the same day, so no inventory is due, yet the access log entry is still
// written. Each process adds its name, its state and a comma with a space, which is why the text
// ends in ", ".
TEST_F(AgentAppTest, TheAccessLogCarriesTheProcessStatus) {
  WriteConfig("Processes;1;clamd,sshd\r\nFrequency;1;\r\n");
  WriteLastCheck("2026-12-20");
  processes.running = {"sshd"};
  Run();
  EXPECT_EQ(ReadBytes(dir / "AccessLogs/WKS1.csv"), "WKS1;joe;2026-12-20 20:00:00;clamd MISSING, sshd Started, \r\n");
  // Follows the "show" and "kind" events, so the processes are checked before the access log entry
  // that carries their status.
  EXPECT_EQ(ui.events[2], "status:Retrieving Processes Status...");

  WriteConfig("LogAccess;0;\r\n");
  Run();
  // The file has to be unchanged: this configuration names no processes, so an entry written now
  // would have an empty status and show up here.
  EXPECT_EQ(ReadBytes(dir / "AccessLogs/WKS1.csv"), "WKS1;joe;2026-12-20 20:00:00;clamd MISSING, sshd Started, \r\n")
      << "no entry with LogAccess off";
}

// Unlike a missing computer name, a missing user name does not stop the run; the record gets a
// placeholder instead.
TEST_F(AgentAppTest, AnUnreadableUserNameIsNotAvailable) {
  system.userName.reset();
  Run();
  EXPECT_EQ(computer.UserName, "N/A");
  EXPECT_NE(DebugLog().find("\tRetrieving logged on User ID...Failed !\n"), std::string::npos);
}

TEST_F(AgentAppTest, TheBiosOptionReadsItsFileAfterTheProbes) {
  WriteBytes(dir / "line.csv", "WKS1;SN42;Book 13;2.0;2024-01-01;Maker;Vendor;Notebook");
  Run("-bios=" + (dir / "line.csv"));
  // The fake host has already set kWorkstation, so kPortable, which comes from "Notebook" in the
  // file, shows that the file is read after the probes and overrides them.
  EXPECT_EQ(computer.Type, static_cast<uint32_t>(kPortable));
  EXPECT_EQ(ReadBytes(dir / "BIOS/WKS1.csv"), "WKS1;SN42;Book 13;2.0;2024-01-01;Maker;Vendor;Notebook\r\n");
  // The agent deletes the input file once its line has been taken over.
  EXPECT_FALSE(Exists(dir / "line.csv"));
}

}  // namespace
}  // namespace trevlo
