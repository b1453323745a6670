// The import tool against agents writing the same tree, and killed at random
// points: every device ends with its newest inventory, every logon line in
// the database exactly once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <thread>

#include "ingestor/CsvImport.h"
#include "store/CsvInteract.h"
#include "store/DaoInteract.h"
#include "store/DatabaseSetup.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

extern char** environ;

namespace trevlo {
namespace {

namespace fs = std::filesystem;

const std::string kIngestor = std::string(TREVLO_DIST_DIR) + "Ingestor";

class IngestorUnderLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder : {"Hardware", "BIOS", "Results", "LogicalDrives", "Network", "Printers", "Graphics",
                               "AccessLogs"})
      fs::create_directory(dir / folder);
    CreateInventoryDatabase(dir / kDatabaseFileName, "Administrator", "secret");
  }
  static std::string Device(int i) { return "PC" + std::to_string(i); }
  // What an agent stores for one run: inventory version `version`, with as
  // many results, through the store the agent writes with. A write that
  // another process holds is tried again, as a later agent run would.
  static void WriteInventory(CCsvInteract& csv, const std::string& name, int version) {
    CComputer c;
    c.SetMachineID(name);
    c.OSName = "Linux";
    c.OSVersion = std::to_string(version);
    c.LastCheckDate = "2026-12-20";
    for (int i = 0; i < version % 7 + 1; ++i) {
      CAppResult r;
      r.Set(2, "/opt/", "tool" + std::to_string(i), 10, "");
      c.Results.push_back(r);
    }
    CLogicalDrive d;
    d.Set("/", "Hard Drive", 100, 50, "N/A", "ext4", version);
    c.LogicalDrives = {d};
    while (!csv.UpdateComputer(c)) std::this_thread::yield();
  }
  static void WriteLogon(CCsvInteract& csv, const std::string& name, const std::string& user) {
    CAccessLog entry;
    entry.MachineID = name;
    entry.UserID = user;
    entry.LogonDate = "2026-12-20 08:00:00";
    while (!csv.AddAccessLog(entry)) std::this_thread::yield();
  }
  std::unique_ptr<IDatabase> Database() {
    return DefaultDatabaseEngine().OpenDatabase(dir / kDatabaseFileName, false, true);
  }
  long Count(const std::string& sql) { return FieldToInt(Database()->OpenRecordset(sql)->GetField(size_t{0})); }
  // Every device holds its last version, every logon is there once.
  void ExpectNewestAndEveryLogonOnce(int devices, const std::vector<int>& versions, long logons) {
    EXPECT_EQ(Count("SELECT count(*) FROM AccessLogs"), logons);
    EXPECT_EQ(Count("SELECT count(DISTINCT UserID) FROM AccessLogs"), logons);
    for (int i = 0; i < devices; ++i) {
      const auto rows = Database()->OpenRecordset(
          "SELECT OSVersion, (SELECT count(*) FROM Results WHERE MachineID = Hardware.MachineID) FROM Hardware "
          "WHERE MachineID = ?",
          {CDbValue::Text(Device(i))});
      ASSERT_FALSE(rows->IsEOF()) << Device(i);
      EXPECT_EQ(FieldToText(rows->GetField(size_t{0})), std::to_string(versions[i])) << Device(i);
      EXPECT_EQ(FieldToInt(rows->GetField(size_t{1})), versions[i] % 7 + 1) << Device(i);
    }
  }

  void KillRounds(const std::function<pid_t()>& start);

  test::TempFolder dir;
  CNullDebugLog log;
  CSilentReporter reporter;
};

// Agents write new inventories and logons while the import tool runs again
// and again on the same tree, two runs at a time.
TEST_F(IngestorUnderLoadTest, AgentsWritingDuringImportsLoseNothing) {
  constexpr int kAgents = 16, kRuns = 40;
  std::atomic<bool> writing{true};
  std::vector<int> versions(kAgents, 0);
  std::vector<std::thread> agents;
  for (int a = 0; a < kAgents; ++a)
    agents.emplace_back([&, a] {
      CNullDebugLog agentLog;
      CSilentReporter agentReporter;
      CCsvInteract csv(agentLog, agentReporter);
      csv.Open(dir.path());
      for (int run = 1; run <= kRuns; ++run) {
        WriteInventory(csv, Device(a), run);
        WriteLogon(csv, Device(a), Device(a) + "-" + std::to_string(run));
        versions[a] = run;
      }
    });
  // Two import tools at once, as two administrators might start them.
  std::vector<std::thread> importers;
  for (int i = 0; i < 2; ++i)
    importers.emplace_back([&] {
      while (writing) EXPECT_EQ(test::RunProgram(kIngestor, {dir.path()}).exitCode, 0);
    });
  for (std::thread& agent : agents) agent.join();
  writing = false;
  for (std::thread& importer : importers) importer.join();
  const auto last = test::RunProgram(kIngestor, {dir.path()});
  ASSERT_EQ(last.exitCode, 0) << last.out;
  ExpectNewestAndEveryLogonOnce(kAgents, versions, long{kAgents} * kRuns);
}

// Starts the import tool on root, its output on /dev/null; -1 when it could
// not be started.
pid_t StartIngestor(const std::string& root, const std::vector<std::string>& extraEnvironment = {}) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args = {kIngestor, root};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment = extraEnvironment;
  for (char** variable = environ; *variable; ++variable) environment.push_back(*variable);
  std::vector<char*> envp;
  for (std::string& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  const int error = posix_spawn(&pid, kIngestor.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : -1;
}

class CSilentProgress final : public IImportProgress {
 public:
  void NoDevice(const std::string&) override {}
  void ImportingDevice(const std::string&) override {}
  void CannotReadDevice(const std::string&) override {}
  void CannotWriteDevice(const std::string&) override {}
  void CannotReadAccessLog(const std::string&, ClaimResult) override {}
  void AccessLogLinesSetAside(const std::string&, const std::string&, size_t) override {}
  void CannotWriteAccessLog(const std::string&) override {}
  void CannotDeleteAccessLog(const std::string&) override {}
  void CannotWriteFile(const std::string&) override {}
};

// Starts a process that runs the import tool's routine on root in batches
// of `devices`, so that one batch is read while another is stored and the
// one before removed; -1 when it could not be started.
pid_t StartImportInBatches(const std::string& root, size_t devices) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  int code = 1;
  try {
    CNullDebugLog log;
    CSilentReporter reporter;
    CSilentProgress progress;
    CCsvImport import(progress, log, reporter);
    import.SetBatchSize(devices);
    auto database = DefaultDatabaseEngine().OpenDatabase(root + kDatabaseFileName, false, false);
    import.Import(*database, root);
    database->Close();
    code = 0;
  } catch (...) {
  }
  ::_exit(code);
}

// Runs what start starts to its end; false when it failed.
bool RunToEnd(const std::function<pid_t()>& start) {
  const pid_t pid = start();
  int status = 0;
  return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Starts what start starts and kills it after `delay`; false when it could
// not be started.
bool RunAndKill(const std::function<pid_t()>& start, std::chrono::microseconds delay) {
  const pid_t pid = start();
  if (pid < 0) return false;
  std::this_thread::sleep_for(delay);
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return true;
}

// Between kills the agents go on writing; a kill lands anywhere in a run,
// from reading the tree to removing what was committed.
TEST_F(IngestorUnderLoadTest, AKillAtAnyPointNeitherDoublesNorLosesALine) {
  KillRounds([&] { return StartIngestor(dir.path()); });
}

// The same in batches of a few devices: a kill also lands while the next
// batch is read and the one before removed as one is stored.
TEST_F(IngestorUnderLoadTest, AKillBetweenBatchesNeitherDoublesNorLosesALine) {
  KillRounds([&] { return StartImportInBatches(dir.path(), 4); });
}

void IngestorUnderLoadTest::KillRounds(const std::function<pid_t()>& start) {
  constexpr int kDevices = 30, kRounds = 25;
  CCsvInteract csv(log, reporter);
  csv.Open(dir.path());
  std::vector<int> versions(kDevices, 0);
  long logons = 0;
  const auto writeRound = [&](int round) {
    for (int i = 0; i < kDevices; ++i) {
      if ((i + round) % 3 == 0 || round == 0) WriteInventory(csv, Device(i), versions[i] = round + 1);
      for (int k = 0; k < 3; ++k, ++logons)
        WriteLogon(csv, Device(i), Device(i) + "-" + std::to_string(round) + "-" + std::to_string(k));
    }
  };
  // One whole run shows how long a run lasts here; kills fall within that.
  writeRound(0);
  const auto begun = std::chrono::steady_clock::now();
  ASSERT_TRUE(RunToEnd(start));
  const auto span = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begun);
  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  std::uniform_int_distribution<long> at(0, span.count());
  for (int round = 1; round <= kRounds; ++round) {
    writeRound(round);
    ASSERT_TRUE(RunAndKill(start, std::chrono::microseconds(at(random))));
  }
  ASSERT_TRUE(RunToEnd(start));
  ExpectNewestAndEveryLogonOnce(kDevices, versions, logons);
  if (HasFailure()) ADD_FAILURE() << "seed " << seed << ", a run lasts " << span.count() << " us";
}

// While the import tool reads a device's files, the database is free for
// agents: the import tool is held where it opens a list file until the test
// lets it go.
TEST_F(IngestorUnderLoadTest, TheDatabaseIsNotLockedWhileTheTreeIsRead) {
  CCsvInteract csv(log, reporter);
  csv.Open(dir.path());
  WriteInventory(csv, "PC1", 1);
  WriteInventory(csv, "PC2", 1);
  const std::string gate = dir / "gate";
  ASSERT_EQ(::mkfifo(gate.c_str(), 0600), 0);
  const pid_t pid = StartIngestor(
      dir.path(), {"LD_PRELOAD=" TREVLO_HOLD_AT_OPEN, "TREVLO_TEST_HOLD_AT_OPEN=PC2.csv:" + gate});
  ASSERT_GT(pid, 0);
  int status = 0;
  bool ended = false;
  for (int i = 0; i < 4000 && !fs::exists(gate + ".reached") && !ended; ++i) {
    ended = ::waitpid(pid, &status, WNOHANG) == pid;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_FALSE(ended) << "the import tool ended without opening PC2's files";
  ASSERT_TRUE(fs::exists(gate + ".reached"));
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2((dir / kDatabaseFileName).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  sqlite3_busy_timeout(db, 0);
  const int begun = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  ::close(::open(gate.c_str(), O_WRONLY | O_CLOEXEC));
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_EQ(begun, SQLITE_OK) << "an agent could not write while the import tool read the tree";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Count("SELECT count(*) FROM Results WHERE MachineID = 'PC2'"), 2);
}

}  // namespace
}  // namespace trevlo
