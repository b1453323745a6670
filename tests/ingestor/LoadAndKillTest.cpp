// Agents of many computers, Ingestor runs and kills at random points, all on
// one installation made by TrevloSetup: at the end every device's rows in the
// database are its newest whole inventory, every logon line is there once,
// and the tree holds nothing but what should stay.
//
// Each agent run is the real program in host-name and mount namespaces of its
// own: its host name is the device's, and /etc is overlaid with a passwd file
// of the run, so that the account running it (root) has a name of that run
// alone. (An overlay of the folder, not a bind mount over the file: a bind
// mount goes when the file is replaced under it, as useradd replaces it.) That
// name becomes the logon's UserID and the Hardware row's UserName; the BIOS
// line file the run is given (-bios=) carries it as the serial number; and
// the catalog entry of this operating system, whose AppID goes into Results,
// changes from round to round. A whole inventory has all three from one run.
//
// TREVLO_LOAD_DEVICES and TREVLO_LOAD_ROUNDS make a larger run (default 200
// devices, 3 rounds).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "platform/TextUtil.h"
#include "platform/linux/Facts.h"
#include "store/DaoInteract.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TableFolders.h"
#include "tests/support/TempFolder.h"

extern char** environ;

namespace trevlo {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using test::ReadBytes;
using test::WriteBytes;

int FromEnvironment(const char* name, int fallback) {
  const char* text = std::getenv(name);
  const int value = text ? std::atoi(text) : 0;
  return value > 0 ? value : fallback;
}

// How one start of a program ended.
struct Ending {
  bool killed = false;
  int exitCode = -1;
};

// A program started in a child process: argv, environment and the child's
// own set-up are made before the fork, so that the child only makes system
// calls before exec.
class Child {
 public:
  Child(std::vector<std::string> args, const std::string& output) : m_args(std::move(args)), m_output(output) {
    for (std::string& a : m_args) m_argv.push_back(a.data());
    m_argv.push_back(nullptr);
    for (char** e = environ; *e; ++e) {
      const std::string entry(*e);
      if (entry.starts_with("DISPLAY=") || entry.starts_with("WAYLAND_DISPLAY=") || entry.starts_with("LANG=") ||
          entry.starts_with("LC_ALL="))
        continue;
      m_env.push_back(entry);
    }
    m_env.push_back("LANG=C");
  }
  // The run's host name, and the options of an overlay mount on /etc;
  // empty: none of that.
  void Namespaces(const std::string& hostName, const std::string& etcOverlay) {
    m_hostName = hostName, m_etcOverlay = etcOverlay;
  }

  // Starts the program; with a kill delay, kills it after that delay unless
  // it ended before.
  Ending Run(std::optional<std::chrono::microseconds> killAfter) {
    std::vector<char*> envp;
    for (std::string& e : m_env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return {};
    if (pid == 0) {
      const int out = ::open(m_output.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
      const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
      if (out < 0 || in < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0) ::_exit(120);
      if (!m_hostName.empty()) {
        if (::unshare(CLONE_NEWUTS | CLONE_NEWNS) != 0) ::_exit(121);
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) ::_exit(122);
        if (::mount("overlay", "/etc", "overlay", 0, m_etcOverlay.c_str()) != 0) ::_exit(123);
        if (::sethostname(m_hostName.data(), m_hostName.size()) != 0) ::_exit(125);
      }
      ::execve(m_argv[0], m_argv.data(), envp.data());
      ::_exit(127);
    }
    int status = 0;
    if (killAfter) {
      const auto until = Clock::now() + *killAfter;
      bool ended = false;
      while (!ended && Clock::now() < until) {
        ended = ::waitpid(pid, &status, WNOHANG) == pid;
        if (!ended) std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
      }
    } else {
      ::waitpid(pid, &status, 0);
    }
    Ending ending;
    ending.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (WIFEXITED(status)) ending.exitCode = WEXITSTATUS(status);
    return ending;
  }

 private:
  std::vector<std::string> m_args;
  std::vector<char*> m_argv;
  std::vector<std::string> m_env;
  std::string m_output;
  std::string m_hostName, m_etcOverlay;
};

// One run of an agent: who it was, and how it ended.
struct AgentRun {
  int device = 0;
  int round = 0;
  int attempt = 0;
  bool csv = false;
  Ending ending;
  std::string user;
};

class LoadAndKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "not root: no host-name and mount namespaces for the agents";
    if (test::RunProgram("/usr/bin/unshare", {"--uts", "-m", "/bin/true"}).exitCode != 0)
      GTEST_SKIP() << "no host-name and mount namespaces here";
    fs::create_directories(install);
    fs::create_directories(scratch);
    const auto setup = test::RunProgram(std::string(TREVLO_DIST_DIR) + "TrevloSetup", {install},
                                        {"TREVLO_ADMIN_PASSWORD=load test"});
    ASSERT_EQ(setup.exitCode, 0) << setup.err;
    for (const char* file : {"TrevloInventory", "libHostFacts.so"})
      fs::copy_file(std::string(TREVLO_DIST_DIR) + file, install + file);
    struct stat folder {};
    ASSERT_EQ(::stat(install.c_str(), &folder), 0);
    lockSuffix = Format("-%llx-%llu.lock", static_cast<unsigned long long>(folder.st_dev),
                        static_cast<unsigned long long>(folder.st_ino));
    // The catalog entry of this operating system, as the agent names it.
    const CLinuxFacts linux;
    osName = linux.OsReleaseValue("PRETTY_NAME");
    osVersion = linux.OsReleaseValue("VERSION_ID");
    if (osVersion.empty()) {
      const std::string release = linux.KernelRelease();
      osVersion = release.substr(0, release.find('.', release.find('.') + 1));
    }
    // An inventory at every start; no folder searched, no printer asked for.
    const std::string config =
        "CheckFileVersion;0;\r\nCheckGraphics;1;\r\nCheckIP;1;\r\nCheckPrinters;0;\r\nError;1;\r\n"
        "ExcludeFolder;1;/\r\nFrequency;0;\r\nLogAccess;1;\r\nProcesses;0;\r\nSearchUnkownApps;0;\r\nVisible;0;\r\n";
    WriteBytes(install + "Config.csv", config);
    auto db = Database();
    for (const char* row : {"CheckPackages;0;", "CheckPrinters;0;", "ExcludeFolder;1;/", "Frequency;0;", "Visible;0;"}) {
      const std::string text(row);
      const size_t a = text.find(';'), b = text.find(';', a + 1);
      db->Execute("UPDATE Config SET intValue = ?, textValue = ? WHERE Name = ?",
                  {CDbValue::Int(std::stoi(text.substr(a + 1, b - a - 1))), CDbValue::Text(text.substr(b + 1)),
                   CDbValue::Text(text.substr(0, a))});
    }
    db->Execute("INSERT INTO Vendors (Name) VALUES ('Load test')");
    vendor = db->LastInsertId();
  }
  void TearDown() override {
    // The lock files of agents that were killed, in the shared lock folder.
    for (const char* folder : {"/run/lock/", "/tmp/"}) {
      std::error_code error;
      for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (!lockSuffix.empty() && name.starts_with("trevlo-inventory-") && name.ends_with(lockSuffix))
          fs::remove(entry.path(), error);
      }
    }
  }

  std::unique_ptr<IDatabase> Database() {
    return DefaultDatabaseEngine().OpenDatabase(install + kDatabaseFileName, false, false);
  }
  static std::string Device(int i) { return Format("LOAD%03d", i); }
  static int AppIDOfRound(int round) { return 1000 + round; }

  // The round's catalog: only this operating system's entry of the round,
  // in the database and in Apps.csv (replaced whole, by rename).
  void SetCatalog(int round) {
    auto db = Database();
    db->Execute("UPDATE Apps SET CheckForThisApp = 0 WHERE Filename <> 'Unknown'");
    db->Execute("INSERT INTO Apps (AppID, VendorID, Name, Version, Filename, Filesize, CheckForThisApp) "
                "VALUES (?, ?, ?, ?, '', 0, 1)",
                {CDbValue::Int(AppIDOfRound(round)), CDbValue::Int(vendor), CDbValue::Text(osName),
                 CDbValue::Text(osVersion)});
    const std::string unknown =
        FieldToText(db->OpenRecordset("SELECT AppID FROM Apps WHERE Filename = 'Unknown'")->GetField(size_t{0}));
    WriteBytes(scratch + "Apps.csv", Format("%s;Unknown;;Unknown;0\r\n%d;%s;%s;;0\r\n", unknown.c_str(),
                                            AppIDOfRound(round), osName.c_str(), osVersion.c_str()));
    fs::rename(scratch + "Apps.csv", install + "Apps.csv");
  }

  // One agent run; a kill delay kills it then unless it has ended.
  AgentRun RunAgent(int device, int round, int attempt, bool csv, std::optional<std::chrono::microseconds> kill) {
    AgentRun run{device, round, attempt, csv, {}, Format("u%03dr%da%d", device, round, attempt)};
    // The run's /etc: its own passwd, and a resolv.conf that leads to no
    // name server (the device's name is answered at once: not known).
    const std::string etc = scratch + run.user + "/";
    fs::create_directories(etc + "upper");
    fs::create_directories(etc + "work");
    WriteBytes(etc + "upper/passwd", run.user + ":x:0:0:load test:/root:/bin/sh\n");
    WriteBytes(etc + "upper/resolv.conf", "nameserver 127.0.0.1\n");
    const std::string bios = scratch + run.user + ".bios";
    // Serial number, model, BIOS version, date, makers, machine type.
    WriteBytes(bios, Device(device) + ";" + run.user + ";Model;1.0;2026-12-20;Maker;Vendor;Desktop\r\n");
    std::vector<std::string> args = {install + "TrevloInventory", "-debug", "-bios=" + bios};
    if (csv) args.push_back("-csv");
    Child child(args, scratch + run.user + ".out");
    child.Namespaces(Device(device), "lowerdir=/etc,upperdir=" + etc + "upper,workdir=" + etc + "work");
    run.ending = child.Run(kill);
    fs::remove_all(etc);
    return run;
  }

  // What the device's agents logged and printed, for a failure about it.
  std::string Story(int device) {
    std::string text = "\n--- debug log of " + Device(device) + ":\n" + ReadBytes(install + Device(device) + ".log");
    for (const auto& entry : fs::directory_iterator(scratch)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(Format("u%03dr", device)) && name.ends_with(".out"))
        text += "--- output of " + name + ":\n" + ReadBytes(entry.path());
    }
    return text;
  }

  Ending RunIngestor(std::optional<std::chrono::microseconds> kill) {
    Child child({std::string(TREVLO_DIST_DIR) + "Ingestor", install}, scratch + "ingestor.out");
    return child.Run(kill);
  }

  test::TempFolder top;
  const std::string install = top / "install/";
  const std::string scratch = top / "scratch/";
  std::string lockSuffix;
  std::string osName, osVersion;
  int64_t vendor = 0;
};

// What one device's rows in the database hold.
struct Stored {
  bool present = false;
  std::string user;     // Hardware.UserName
  std::string serial;   // BIOS.SerialNumber
  std::vector<long> appIDs;
  long drives = 0, network = 0, graphics = 0;
};

std::map<std::string, Stored> StoredDevices(IDatabase& db) {
  std::map<std::string, Stored> devices;
  auto rows = db.OpenRecordset(
      "SELECT h.MachineID, h.UserName, b.SerialNumber, "
      "(SELECT count(*) FROM LogicalDrives d WHERE d.MachineID = h.MachineID), "
      "(SELECT count(*) FROM Network n WHERE n.MachineID = h.MachineID), "
      "(SELECT count(*) FROM Graphics g WHERE g.MachineID = h.MachineID) "
      "FROM Hardware h LEFT JOIN BIOS b ON b.MachineID = h.MachineID");
  for (; !rows->IsEOF(); rows->MoveNext()) {
    Stored& s = devices[FieldToText(rows->GetField(size_t{0}))];
    s.present = true;
    s.user = FieldToText(rows->GetField(size_t{1}));
    s.serial = FieldToText(rows->GetField(size_t{2}));
    s.drives = FieldToInt(rows->GetField(size_t{3}));
    s.network = FieldToInt(rows->GetField(size_t{4}));
    s.graphics = FieldToInt(rows->GetField(size_t{5}));
  }
  auto results = db.OpenRecordset("SELECT MachineID, AppID FROM Results ORDER BY ResultID");
  for (; !results->IsEOF(); results->MoveNext())
    devices[FieldToText(results->GetField(size_t{0}))].appIDs.push_back(FieldToInt(results->GetField(size_t{1})));
  return devices;
}

TEST_F(LoadAndKillTest, AgentsImportsAndKillsEndWithEveryInventoryNewestAndEveryLogonOnce) {
  const int devices = FromEnvironment("TREVLO_LOAD_DEVICES", 200);
  const int rounds = FromEnvironment("TREVLO_LOAD_ROUNDS", 3);
  constexpr int kParallelAgents = 16;
  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  std::mutex randomMutex;
  const auto chance = [&](double p) {
    std::lock_guard<std::mutex> hold(randomMutex);
    return std::uniform_real_distribution<double>(0, 1)(random) < p;
  };
  const auto upTo = [&](std::chrono::microseconds span) {
    std::lock_guard<std::mutex> hold(randomMutex);
    return std::chrono::microseconds(std::uniform_int_distribution<long>(0, span.count())(random));
  };

  // How long a whole run lasts here, measured on the runs that end by
  // themselves; kills fall within that.
  std::atomic<long> agentSpanUs{300000}, ingestorSpanUs{200000};
  std::vector<AgentRun> runs;
  std::mutex runsMutex;
  std::vector<std::string> problems;
  const auto problem = [&](const std::string& text) {
    std::lock_guard<std::mutex> hold(runsMutex);
    problems.push_back(text);
  };
  // The last run of each device, the one whose inventory must be stored.
  std::vector<std::string> newest(static_cast<size_t>(devices));
  std::vector<int> attempts(static_cast<size_t>(devices), 0);

  // Runs the given devices' agents, kParallelAgents at a time, each killed
  // with the chance given; returns the devices killed.
  const auto runAgents = [&](const std::vector<int>& which, int round, double killChance) {
    std::vector<int> killed;
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < kParallelAgents; ++w)
      workers.emplace_back([&] {
        for (size_t i; (i = next++) < which.size();) {
          const int d = which[i];
          // Even devices write to the database, odd ones to the CSV tree.
          const bool csv = d % 2 == 1;
          std::optional<std::chrono::microseconds> kill;
          if (chance(killChance)) kill = upTo(std::chrono::microseconds(agentSpanUs * 5 / 4));
          const auto start = Clock::now();
          AgentRun run = RunAgent(d, round, attempts[static_cast<size_t>(d)]++, csv, kill);
          const long us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
          if (!run.ending.killed) {
            agentSpanUs = (agentSpanUs * 7 + us) / 8;
            if (run.ending.exitCode != 0)
              problem("agent " + run.user + " exited with " + std::to_string(run.ending.exitCode) + ": " + Story(d));
          }
          std::lock_guard<std::mutex> hold(runsMutex);
          newest[static_cast<size_t>(d)] = run.user;
          if (run.ending.killed) killed.push_back(d);
          runs.push_back(run);
        }
      });
    for (std::thread& worker : workers) worker.join();
    return killed;
  };
  // Ingestor runs one after the other while agents run, one in three killed.
  const auto ingestWhile = [&](std::atomic<bool>& going) {
    while (going) {
      std::optional<std::chrono::microseconds> kill;
      if (chance(1.0 / 3)) kill = upTo(std::chrono::microseconds(ingestorSpanUs.load()));
      const auto start = Clock::now();
      const Ending ending = RunIngestor(kill);
      if (!ending.killed) {
        const long us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
        ingestorSpanUs = std::max(ingestorSpanUs.load(), us);
        if (ending.exitCode != 0) problem("Ingestor exited with " + std::to_string(ending.exitCode));
      }
    }
  };
  const auto cleanIngest = [&] {
    const Ending ending = RunIngestor(std::nullopt);
    ASSERT_EQ(ending.exitCode, 0) << ReadBytes(scratch + "ingestor.out");
  };
  // Every stored device holds one run's whole inventory.
  std::set<std::string> users;
  std::map<std::string, int> roundOfUser;
  long referenceDrives = -1, referenceNetwork = -1, referenceGraphics = -1;
  const auto expectWhole = [&](const std::string& when) {
    auto db = Database();
    for (const auto& [device, s] : StoredDevices(*db)) {
      ASSERT_TRUE(s.present) << when << ": " << device << " has rows without a Hardware row";
      ASSERT_TRUE(roundOfUser.count(s.user)) << when << ": " << device << " holds the user " << s.user;
      EXPECT_EQ(s.serial, s.user) << when << ": " << device << ": BIOS and Hardware rows of two runs"
                                  << Story(std::atoi(device.c_str() + 4));
      EXPECT_EQ(s.appIDs, std::vector<long>{AppIDOfRound(roundOfUser[s.user])})
          << when << ": " << device << ": Results of another run than the Hardware row's (" << s.user << ")";
      if (referenceDrives < 0) referenceDrives = s.drives, referenceNetwork = s.network, referenceGraphics = s.graphics;
      EXPECT_GT(s.drives, 0) << when << ": " << device;
      EXPECT_EQ(s.drives, referenceDrives) << when << ": " << device;
      EXPECT_EQ(s.network, referenceNetwork) << when << ": " << device;
      EXPECT_EQ(s.graphics, referenceGraphics) << when << ": " << device;
    }
  };

  std::vector<int> all(static_cast<size_t>(devices));
  for (int d = 0; d < devices; ++d) all[static_cast<size_t>(d)] = d;
  for (int round = 1; round <= rounds && !HasFatalFailure(); ++round) {
    SetCatalog(round);
    std::vector<int> killed;
    {
      std::atomic<bool> going{true};
      std::thread ingestor([&] { ingestWhile(going); });
      killed = runAgents(all, round, 0.2);
      going = false;
      ingestor.join();
    }
    for (const AgentRun& run : runs) roundOfUser[run.user] = run.round;
    // Between rounds: an Ingestor run killed at some point, then a whole one.
    RunIngestor(upTo(std::chrono::microseconds(ingestorSpanUs.load())));
    cleanIngest();
    // A killed agent leaves its old inventory or its new one, never a mix.
    expectWhole("round " + std::to_string(round) + " after the kills");
    // The killed runs are started again, as at the user's next logon.
    {
      std::atomic<bool> going{true};
      std::thread ingestor([&] { ingestWhile(going); });
      while (!killed.empty()) killed = runAgents(killed, round, 0.2);
      going = false;
      ingestor.join();
    }
    for (const AgentRun& run : runs) roundOfUser[run.user] = run.round;
    cleanIngest();
    expectWhole("round " + std::to_string(round));
  }

  auto db = Database();
  const std::map<std::string, Stored> stored = StoredDevices(*db);
  for (int d = 0; d < devices; ++d) {
    const auto s = stored.find(Device(d));
    ASSERT_NE(s, stored.end()) << Device(d) << " has no inventory";
    EXPECT_EQ(s->second.user, newest[static_cast<size_t>(d)]) << Device(d) << ": not its newest inventory" << Story(d);
  }
  // Every logon written by a run that was not killed is there once; one that
  // was killed wrote it or not.
  std::map<std::string, long> logons;
  auto rows = db->OpenRecordset("SELECT UserID, MachineID, count(*) FROM AccessLogs GROUP BY UserID, MachineID");
  for (; !rows->IsEOF(); rows->MoveNext()) {
    const std::string user = FieldToText(rows->GetField(size_t{0}));
    EXPECT_TRUE(roundOfUser.count(user)) << "a logon of no run: " << user;
    EXPECT_EQ(FieldToText(rows->GetField(size_t{1})), Device(std::atoi(user.c_str() + 1))) << user;
    logons[user] += FieldToInt(rows->GetField(size_t{2}));
  }
  long killedRuns = 0;
  for (const AgentRun& run : runs) {
    const long count = logons.count(run.user) ? logons[run.user] : 0;
    if (run.ending.killed) {
      ++killedRuns;
      EXPECT_LE(count, 1) << run.user << " (killed)";
    } else {
      EXPECT_EQ(count, 1) << run.user;
    }
  }
  // The tree keeps the Hardware files of the devices in CSV mode (agents
  // read their last check date there), the temporary files of killed
  // writers (swept by the import tool once a day old) and nothing else.
  for (const char* folder : test::kTableFolders) {
    for (const auto& entry : fs::directory_iterator(install + folder)) {
      const std::string name = entry.path().filename().string();
      const bool hardwareOfCsvDevice = std::string(folder) == "Hardware" && name.size() == 11 &&
                                       name.ends_with(".csv") && std::atoi(name.c_str() + 4) % 2 == 1;
      const bool emptyAccessLog = std::string(folder) == "AccessLogs" && name.ends_with(".csv") &&
                                  fs::file_size(entry.path()) == 0;
      const bool killedWritersTemporary = name.ends_with(".tmp");
      EXPECT_TRUE(hardwareOfCsvDevice || emptyAccessLog || killedWritersTemporary)
          << "left in the tree: " << folder << "/" << name << Story(std::atoi(name.c_str() + 4));
    }
  }
  for (const std::string& p : problems) ADD_FAILURE() << p;
  std::printf("%zu agent runs (%ld killed) of %d devices in %d rounds; an agent run lasts about %ld ms, an Ingestor "
              "run up to %ld ms; seed %u\n",
              runs.size(), killedRuns, devices, rounds, agentSpanUs.load() / 1000, ingestorSpanUs.load() / 1000, seed);
  if (HasFailure()) ADD_FAILURE() << "seed " << seed;
}

}  // namespace
}  // namespace trevlo
