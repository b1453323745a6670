// The files of the CSV tree as the real agent and Ingestor open them: a
// folder of the tree that a member of the group replaced by a link to a
// folder outside is never written, appended to, listed, imported or
// emptied, and the programs say why; a pipe in place of a file stops
// nothing; a first inventory killed at any point leaves no empty or partial
// list file; what a killed writer left is swept.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <thread>

#include "platform/DebugLog.h"
#include "store/CsvInteract.h"
#include "store/DaoInteract.h"
#include "store/DatabaseSetup.h"
#include "store/ErrorReporter.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TableFolders.h"
#include "tests/support/TempFolder.h"

namespace trevlo {
namespace {

namespace fs = std::filesystem;
using test::Exists;
using test::ReadBytes;
using test::WriteBytes;

using test::kTableFolders;

constexpr const char* kQuickConfig = "Error;0;\r\nExcludeFolder;1;/\r\nFrequency;0;\r\nVisible;0;\r\nLogAccess;1;\r\n";
const std::vector<std::string> kAgentEnvironment = {"DISPLAY=", "WAYLAND_DISPLAY=", "LANG=C"};

std::string HostName() {
  char host[256] = {};
  ::gethostname(host, sizeof host - 1);
  const std::string full(host);
  return full.substr(0, full.find('.'));
}

// Every file below folder with its bytes.
std::map<std::string, std::string> Contents(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    files[entry.path().string()] = entry.is_regular_file() ? ReadBytes(entry.path()) : "(not a file)";
  return files;
}

class TreeFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(install);
    for (const char* file : {"TrevloInventory", "libHostFacts.so"})
      fs::copy_file(std::string(TREVLO_DIST_DIR) + file, install + file);
    for (const char* folder : kTableFolders) fs::create_directory(install + folder);
    CreateInventoryDatabase(install + kDatabaseFileName, "Administrator", "secret");
    WriteBytes(install + kAppsCsv, "1;Unknown;;Unknown;0\r\n");
    WriteBytes(install + kConfigCsv, kQuickConfig);
  }
  test::ProgramResult Ingestor() {
    return test::RunProgram(std::string(TREVLO_DIST_DIR) + "Ingestor", {"-debug", install}, {"LANG=C"}, 30);
  }
  test::ProgramResult Agent() { return test::RunProgram(install + "TrevloInventory", {"-debug", "-csv"}, kAgentEnvironment, 30); }
  long Count(const std::string& sql, const std::vector<std::string>& texts = {}) {
    auto db = DefaultDatabaseEngine().OpenDatabase(install + kDatabaseFileName, false, false);
    CDbParams params;
    for (const std::string& text : texts) params.push_back(CDbValue::Text(text));
    return FieldToInt(db->OpenRecordset(sql, params)->GetField(size_t{0}));
  }
  // A device with every file and a logon, as an agent writes them.
  void WriteDevice(const std::string& name) {
    CNullDebugLog log;
    CSilentReporter reporter;
    CCsvInteract csv(log, reporter);
    csv.Open(install);
    CComputer c;
    c.SetMachineID(name);
    c.OSName = "Linux";
    c.LastCheckDate = "2026-12-20";
    CLogicalDrive d;
    d.Set("/", "Hard Drive", 100, 50, "N/A", "ext4", 10);
    c.LogicalDrives = {d};
    CAppResult r;
    r.Set(1, "/usr/bin/", "bash", 1, "N/A");
    c.Results = {r};
    ASSERT_TRUE(csv.UpdateComputer(c));
    ASSERT_TRUE(csv.AddAccessLog(CAccessLog{name, "joe", "2026-12-20 08:00:00", ""}));
  }
  // Moves the tree's folder out of the tree and puts a link to it there.
  std::string LinkOut(const std::string& folder) {
    const std::string moved = outside / folder;
    fs::rename(install + folder, moved);
    fs::create_symlink(moved, install + folder);
    return moved;
  }

  test::TempFolder top, outside;
  const std::string install = top / "install/";
};

// The agent's files of the computer go to folders that are links to root's
// folders: nothing there is written or appended to, its log says why, and
// the update stops there as for any file that cannot be written.
TEST_F(TreeFilesTest, TheAgentNeverWritesThroughAFolderThatIsALink) {
  const std::string host = HostName();
  const std::vector<std::vector<std::string>> cases = {{"AccessLogs", "LogicalDrives"}, {"Results"}};
  for (const auto& linked : cases) {
    SCOPED_TRACE(linked[0]);
    for (const std::string& folder : linked) {
      fs::remove_all(install + folder);
      fs::create_directory(outside / folder);
      WriteBytes(outside / folder + "/" + host + ".csv", "root's own\r\n");
      fs::create_symlink(outside / folder, install + folder);
    }
    fs::remove(install + host + ".log");
    fs::remove(install + "Hardware/" + host + ".csv");  // an inventory is due
    const auto before = Contents(outside.path());
    const auto agent = Agent();
    ASSERT_FALSE(agent.timedOut);
    const std::string log = ReadBytes(install + host + ".log");
    EXPECT_EQ(Contents(outside.path()), before) << log;
    for (const std::string& folder : linked)
      EXPECT_NE(log.find("Refused <" + install + folder + "/: a folder that is a symbolic link; not followed>"),
                std::string::npos)
          << folder << "\n" << log;
    EXPECT_NE(log.find("Computer properties update to CSV database canceled !"), std::string::npos) << log;
    EXPECT_TRUE(Exists(install + "Hardware/" + host + ".csv")) << "written before the refused folder";
    for (const std::string& folder : linked) {
      fs::remove(install + folder);
      fs::create_directory(install + folder);
    }
  }
}

// A pipe where the agent reads its last inventory date: it does not wait on
// it, says why, and takes the date as never.
TEST_F(TreeFilesTest, APipeInPlaceOfTheAgentsHardwareFileStopsNothing) {
  const std::string host = HostName();
  ASSERT_EQ(::mkfifo((install + "Hardware/" + host + ".csv").c_str(), 0666), 0);
  const auto agent = Agent();
  ASSERT_FALSE(agent.timedOut) << "the agent waited on the pipe";
  const std::string log = ReadBytes(install + host + ".log");
  EXPECT_NE(log.find("Refused <" + install + "Hardware/" + host + ".csv: not a regular file>"), std::string::npos)
      << log;
  EXPECT_NE(log.find("Using 1900-1-1 as Last Inventory Date."), std::string::npos) << log;
}

// For each folder, a device whose files there are in a folder outside the
// tree, reached by a link: Ingestor imports nothing from it, removes
// nothing there, and says why; the devices of the tree's own folders are
// imported.
TEST_F(TreeFilesTest, IngestorTakesNothingThroughAFolderThatIsALink) {
  const struct {
    const char* folder;
    const char* table;  // the rows the files outside would give
  } cases[] = {{"LogicalDrives", "Hardware"}, {"Results", "Results"}, {"AccessLogs", "AccessLogs"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    const std::string device = std::string("PC") + c.folder;
    const std::string rows = std::string("SELECT count(*) FROM ") + c.table + " WHERE MachineID = ?";
    WriteDevice(device);
    const std::string moved = LinkOut(c.folder);
    const auto before = Contents(outside.path());
    const auto ingest = Ingestor();
    ASSERT_FALSE(ingest.timedOut);
    EXPECT_EQ(ingest.exitCode, 0) << ingest.out << ingest.err;
    EXPECT_EQ(Contents(outside.path()), before) << "nothing outside is removed or rewritten";
    EXPECT_EQ(Count(rows, {device}), 0);
    EXPECT_NE((ingest.out + ingest.err).find(install + c.folder + "/> refused: a folder that is a symbolic link"),
              std::string::npos)
        << ingest.out << ingest.err;
    fs::remove(install + c.folder);
    fs::rename(moved, install + c.folder);
    // Back in the tree, it is imported.
    const auto again = Ingestor();
    EXPECT_EQ(Count(rows, {device}), 1) << again.out << again.err;
  }
}

// Pipes in place of a device's list file, its access log and a listing file:
// Ingestor waits on none, names each, and imports the other devices.
TEST_F(TreeFilesTest, PipesInPlaceOfDeviceFilesHangNothing) {
  WriteDevice("PC1");
  WriteDevice("PC2");
  fs::remove(install + "Results/PC1.csv");
  for (const char* fifo : {"Results/PC1.csv", "AccessLogs/PC3.csv", "LogicalDrives/PC4.csv"})
    ASSERT_EQ(::mkfifo((install + fifo).c_str(), 0666), 0) << fifo;
  const auto ingest = Ingestor();
  ASSERT_FALSE(ingest.timedOut) << "Ingestor waited on a pipe";
  EXPECT_EQ(ingest.exitCode, 0) << ingest.out << ingest.err;
  const std::string said = ingest.out + ingest.err;
  for (const char* fifo : {"Results/PC1.csv", "AccessLogs/PC3.csv", "LogicalDrives/PC4.csv"})
    EXPECT_NE(said.find(install + fifo + "> refused: not a regular file"), std::string::npos) << fifo << "\n" << said;
  EXPECT_EQ(Count("SELECT count(*) FROM Hardware WHERE MachineID = 'PC1'"), 0);
  EXPECT_EQ(Count("SELECT count(*) FROM Hardware WHERE MachineID = 'PC2'"), 1);
  EXPECT_EQ(Count("SELECT count(*) FROM AccessLogs WHERE MachineID = 'PC2'"), 1);
  EXPECT_TRUE(Exists(install + "LogicalDrives/PC1.csv")) << "the refused device keeps its files";
}

// A writer killed part way leaves its temporary file: Ingestor removes it
// once it is a day old, never takes one for a device's file, and leaves a
// fresh one to the writer at work.
TEST_F(TreeFilesTest, IngestorSweepsWhatAKilledWriterLeft) {
  WriteDevice("PC1");
  const std::string old = install + "LogicalDrives/PC9.csv.k3j5h2g7f9d1s8a6.tmp";
  const std::string fresh = install + "Results/PC8.csv.a1b2c3d4e5f6g7h8.tmp";
  const std::string logs = install + "AccessLogs/PC7.csv.q1w2e3r4t5y6u7i8.tmp";
  WriteBytes(old, "PC9;/;Hard Drive;1;1;;ext4;1\r\n");
  WriteBytes(fresh, "PC8;1;/usr/bin/;bash;1;5\r\n");
  WriteBytes(logs, "PC7;joe;2026-12-20 08:00:00;\r\n");
  const struct timespec twoDaysAgo[2] = {{::time(nullptr) - 2 * 86400, 0}, {::time(nullptr) - 2 * 86400, 0}};
  for (const std::string& file : {old, logs}) ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), twoDaysAgo, 0), 0);
  const auto ingest = Ingestor();
  EXPECT_EQ(ingest.exitCode, 0) << ingest.out << ingest.err;
  EXPECT_FALSE(Exists(old));
  EXPECT_FALSE(Exists(logs));
  EXPECT_TRUE(Exists(fresh));
  EXPECT_NE(ingest.out.find(old), std::string::npos) << ingest.out;
  EXPECT_EQ(Count("SELECT count(*) FROM Hardware"), 1) << "only PC1";
  EXPECT_EQ(Count("SELECT count(*) FROM AccessLogs"), 1) << "only PC1's logon";
}

// A computer's first inventory, killed at random points: every list file
// there is whole (as many lines as a whole run writes, each with its line
// end), never empty in place of a list that has lines.
TEST_F(TreeFilesTest, AFirstInventoryKilledAnywhereLeavesNoEmptyOrPartListFile) {
  const std::string host = HostName();
  const char* const lists[] = {"LogicalDrives", "Network", "Graphics", "Printers", "Results", "BIOS", "Hardware"};
  auto clear = [&] {
    for (const char* folder : kTableFolders)
      for (const auto& entry : fs::directory_iterator(install + folder)) fs::remove(entry.path());
  };
  auto lines = [](const std::string& text) { return std::count(text.begin(), text.end(), '\n'); };
  const auto whole = Agent();
  ASSERT_EQ(whole.exitCode, 0) << whole.err;
  std::map<std::string, long> expected;
  for (const char* list : lists) expected[list] = lines(ReadBytes(install + list + "/" + host + ".csv"));
  ASSERT_GT(expected["LogicalDrives"], 0);

  std::mt19937 random(std::random_device{}());
  int killedWhileWriting = 0;
  for (int run = 0; run < 50; ++run) {
    clear();
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      for (const std::string& setting : kAgentEnvironment) {
        const std::string name = setting.substr(0, setting.find('='));
        ::unsetenv(name.c_str());
      }
      ::setenv("LANG", "C", 1);
      const int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, 1);
      ::dup2(null, 2);
      const std::string program = install + "TrevloInventory";
      ::execl(program.c_str(), program.c_str(), "-debug", "-csv", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // The write phase is the run's last part: kill times spread over a
    // whole run's length, more of them late.
    std::uniform_int_distribution<int> at(0, 250);
    const int delay = std::max(at(random), at(random));
    std::this_thread::sleep_until(start + std::chrono::milliseconds(delay));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    bool some = false, all = true;
    for (const char* list : lists) {
      const std::string path = install + list + "/" + host + ".csv";
      if (!Exists(path)) {
        all = false;
        continue;
      }
      some = true;
      const std::string text = ReadBytes(path);
      EXPECT_EQ(lines(text), expected[list]) << list << " after a kill at " << delay << " ms:\n" << text;
      EXPECT_TRUE(text.empty() || (text.size() >= 2 && text.substr(text.size() - 2) == "\r\n")) << list;
    }
    if (some && !all) ++killedWhileWriting;
  }
  // Not asserted: how many kills fell inside the writes depends on the
  // machine's speed.
  std::printf("kills between the first and the last file: %d of 50\n", killedWhileWriting);
}

}  // namespace
}  // namespace trevlo
