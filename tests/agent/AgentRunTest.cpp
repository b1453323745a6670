// The agent's run as administrators see it: where its debug log goes, what it
// tells the system log, its exit status, and one agent per computer and store.
// Each test runs the real program in fresh copies of the installed folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>

#include "agent/linux/AgentLockFile.h"
#include "platform/System.h"
#include "platform/linux/System.h"
#include "store/DaoInteract.h"
#include "store/DatabaseSetup.h"
#include "tests/agent/PrivateLockFolder.h"
#include "tests/support/PrivateRun.h"
#include "tests/support/RunProgram.h"
#include "tests/support/SyslogListener.h"
#include "tests/support/SystemUsers.h"
#include "tests/support/TempFolder.h"

namespace trevlo {
namespace {

namespace fs = std::filesystem;
using test::Exists;
using test::ReadBytes;
using test::WriteBytes;

constexpr int kUserFacility = 1;
constexpr int kError = 3, kWarning = 4, kNotice = 5, kInfo = 6;

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

int Mode(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}

class AgentRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    name = *CLinuxSystem().ComputerName();
    // Other accounts run the copies too.
    ::chmod(root.path().c_str(), 0755);
    MakeCopy(dir);
  }
  void TearDown() override {
    // The agents remove the lock file they made; one left behind says otherwise.
    std::string problem;
    const std::string lock = AgentLockFilePath(dir, name, problem);
    EXPECT_FALSE(!lock.empty() && Exists(lock)) << lock;
    if (!lock.empty()) ::unlink(lock.c_str());
  }

  // An installed folder with the program, its library, the settings, the
  // table folders, every folder excluded from the scan, an inventory at every
  // start; writable by every account.
  void MakeCopy(const std::string& folder) {
    fs::create_directory(folder);
    for (const char* file : {"TrevloInventory", "libHostFacts.so"})
      fs::copy_file(std::string(TREVLO_DIST_DIR) + file, folder + file);
    for (const char* table : {"Hardware", "BIOS", "Results", "LogicalDrives", "Network", "Printers", "Graphics",
                              "AccessLogs"}) {
      fs::create_directory(folder + table);
      ::chmod((folder + table).c_str(), 0777);
    }
    WriteBytes(folder + "Config.csv", "Error;1;\r\nExcludeFolder;1;/\r\nFrequency;0;\r\nLogAccess;1;\r\nVisible;0;\r\n");
    WriteBytes(folder + "Apps.csv", "1;Unknown;;Unknown;0\r\n");
    ::chmod(folder.c_str(), 0777);
  }
  // No display; a state folder of the test, so that no log ever reaches a
  // real home folder.
  std::vector<std::string> Environment(std::vector<std::string> more = {}) {
    std::vector<std::string> env = {"DISPLAY=", "WAYLAND_DISPLAY=", "LANG=C", "LC_ALL=",
                                    "XDG_STATE_HOME=" + (root / "state"), "HOME=" + (root / "home")};
    env.insert(env.end(), more.begin(), more.end());
    return env;
  }
  test::ProgramResult Run(const std::string& folder, std::vector<std::string> arguments,
                          std::vector<std::string> environment) {
    return test::RunProgram(folder + "TrevloInventory", arguments, environment, 60);
  }
  // Skips the test where there are no private mounts.
  bool PrivateRunsHere() {
    const std::string why = test::PrivateRunsUnavailable(root / "probe");
    if (why.empty()) return true;
    reason = why;
    return false;
  }
  test::PrivateRun Private(const std::string& user = std::string(), const std::string& umask = "022") {
    test::PrivateRun run;
    run.scratch = root / "mounts";
    run.devLog = listener.Path();
    run.user = user;
    run.umask = umask;
    return run;
  }
  // The agent's lines in the system log since the last call.
  std::vector<test::SyslogMessage> AgentLines() {
    std::vector<test::SyslogMessage> lines;
    for (auto& message : listener.Take()) {
      EXPECT_EQ(message.ident, "TrevloInventory") << message.raw;
      EXPECT_EQ(message.facility, kUserFacility) << message.raw;
      EXPECT_EQ(message.raw.find_first_of("\r\n"), std::string::npos) << "one line: " << message.raw;
      lines.push_back(std::move(message));
    }
    return lines;
  }
  std::string AccessLog(const std::string& folder) { return ReadBytes(folder + "AccessLogs/" + name + ".csv"); }

  // First, before any thread: the agents' lock files stay this test's own.
  test::PrivateLockFolder locks;
  test::TempFolder root;
  const std::string dir = root / "share/";
  test::SyslogListener listener{root / "log.sock"};
  std::string name;
  std::string reason;
};

#define SKIP_WITHOUT_PRIVATE_RUNS() \
  if (!PrivateRunsHere()) GTEST_SKIP() << reason

// A folder the user cannot write, as a read-only share is: the log goes to
// the state folder the environment names, made for the user alone, and the
// run says so once on standard error and in the system log.
TEST_F(AgentRunTest, WithAReadOnlyProgramFolderTheDebugLogGoesToTheStateFolderAndTheRunSaysWhere) {
  SKIP_WITHOUT_PRIVATE_RUNS();
  ASSERT_TRUE(listener.Listening());
  const struct {
    std::vector<std::string> environment;
    std::string home;      // made before the run
    std::string folder;    // where the log must be
    std::string created;   // the first folder the agent made
  } cases[] = {
      {{"XDG_STATE_HOME=" + (root / "xdg-state")}, "", root / "xdg-state/trevlo-inventory/", root / "xdg-state"},
      {{"XDG_STATE_HOME=", "HOME=" + (root / "home-a")}, root / "home-a",
       root / "home-a/.local/state/trevlo-inventory/", root / "home-a/.local"},
      // Only an absolute path counts.
      {{"XDG_STATE_HOME=relative/state", "HOME=" + (root / "home-b")}, root / "home-b",
       root / "home-b/.local/state/trevlo-inventory/", root / "home-b/.local"},
  };
  for (const auto& c : cases) {
    if (!c.home.empty()) fs::create_directory(c.home);
    test::PrivateRun run = Private();
    run.readOnly = dir;
    auto environment = Environment();
    environment.insert(environment.end(), c.environment.begin(), c.environment.end());
    const auto result = test::RunPrivately(run, dir + "TrevloInventory", {"-debug"}, environment);
    const std::string log = c.folder + name + ".log";
    EXPECT_EQ(result.exitCode, 1) << "nor can the logon be recorded in a read-only store\n" << result.err;
    EXPECT_EQ(Count(result.err, "TrevloInventory: the debug log is " + log + " ("), 1u) << result.err;
    EXPECT_TRUE(ReadBytes(log).starts_with("Trevlo Inventory Agent Version 2.01 starting DEBUG session for computer <" +
                                           name + ">"))
        << log;
    EXPECT_NE(ReadBytes(log).find("Exiting...\n\n\n"), std::string::npos) << "the whole run is there";
    EXPECT_FALSE(Exists(dir + name + ".log"));
    for (std::string folder = c.folder; folder.size() >= c.created.size();
         folder = fs::path(folder).parent_path().string()) {
      if (folder.back() == '/') folder.pop_back();
      EXPECT_EQ(Mode(folder), 0700) << folder;
    }
    const auto lines = AgentLines();
    const auto notice = std::find_if(lines.begin(), lines.end(), [](const auto& m) { return m.severity == kNotice; });
    ASSERT_NE(notice, lines.end());
    EXPECT_EQ(notice->text, "Computer " + name + ": the debug log is " + log + " (" + dir + name +
                                ".log cannot be written: Read-only file system)");
  }
}

// The test is the append itself: a log of that name that cannot be appended
// to sends it away as well, root or not; so does a link put in its place by
// someone else who can write the program's folder.
TEST_F(AgentRunTest, ALogBesideTheProgramThatCannotBeAppendedToIsNotUsed) {
  const std::string beside = dir + name + ".log";
  const std::string target = root / "target";
  const struct {
    const char* what;
    std::function<void()> plant;
    const char* why;
  } cases[] = {
      {"a folder", [&] { fs::create_directory(beside); }, "Is a directory"},
      {"a link",
       [&] {
         WriteBytes(target, "keep");
         fs::create_symlink(target, beside);
       },
       "Too many levels of symbolic links"},
  };
  const std::string log = root / ("state/trevlo-inventory/" + name + ".log");
  for (const auto& c : cases) {
    fs::remove_all(beside);
    fs::remove(log);
    c.plant();
    const auto result = Run(dir, {"-debug"}, Environment());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "TrevloInventory: the debug log is " + log + " (" + beside + " cannot be written: " +
                              c.why + ")\n");
    EXPECT_TRUE(ReadBytes(log).ends_with("Inventory successfully finished.\nExiting...\n\n\n")) << c.what;
  }
  EXPECT_EQ(ReadBytes(target), "keep");

  // Without -debug there is no log at all, and nothing to say.
  fs::remove(log);
  const auto quiet = Run(dir, {}, Environment());
  EXPECT_EQ(quiet.err, "");
  EXPECT_FALSE(Exists(log));
}

// The run's failures and the store it used, one line each, in a folder whose
// name holds a line break: no inserted value may start a line of its own.
TEST_F(AgentRunTest, FailuresAndTheStoreUsedGoToTheSystemLogOneLineEach) {
  SKIP_WITHOUT_PRIVATE_RUNS();
  ASSERT_TRUE(listener.Listening());
  const std::string share = root / "share\r\nForged: line/";
  const std::string shown = root / "share  Forged: line/";
  const std::string user = *CLinuxSystem().UserName();
  const struct {
    const char* what;
    std::function<void()> prepare;
    std::vector<std::string> arguments;
    int exitCode;
    std::vector<std::pair<int, std::string>> lines;  // after "Computer <name>: "
  } cases[] = {
      {"a normal run", [] {}, {}, 0, {{kInfo, "uses the CSV tree in " + shown + " (the database could not be opened)"}}},
      {"-csv", [] {}, {"-csv"}, 0, {{kInfo, "uses the CSV tree in " + shown + " (forced by -csv)"}}},
      {"the database",
       [&] {
         CreateInventoryDatabase(share + kDatabaseFileName, "Administrator", "secret");
         auto db = DefaultDatabaseEngine().OpenDatabase(share + kDatabaseFileName, false, false);
         db->Execute("UPDATE Config SET intValue = 0 WHERE Name IN ('Frequency', 'Visible')");
         db->Execute("UPDATE Config SET intValue = 1, textValue = '/' WHERE Name = 'ExcludeFolder'");
       },
       {},
       0,
       {{kInfo, "uses the inventory database in " + shown}}},
      {"no AccessLogs folder",
       [&] { fs::remove(share + "AccessLogs"); },
       {},
       1,
       {{kInfo, "uses the CSV tree in " + shown + " (the database could not be opened)"},
        {kWarning, "the logon of user " + user + " was not recorded: the access log could not be added to the CSV tree in " +
                       shown}}},
      {"no Results folder",
       [&] { fs::remove(share + "Results"); },
       {},
       1,
       {{kInfo, "uses the CSV tree in " + shown + " (the database could not be opened)"},
        {kError, "the inventory could not be written to the CSV tree in " + shown}}},
      {"no Apps.csv",
       [&] { fs::remove(share + "Apps.csv"); },
       {},
       1,
       {{kInfo, "uses the CSV tree in " + shown + " (the database could not be opened)"},
        {kError, "the software catalog could not be loaded from the CSV tree in " + shown +
                     "; no inventory was written"}}},
      {"no Config.csv",
       [&] { fs::remove(share + "Config.csv"); },
       {},
       1,
       {{kInfo, "uses the CSV tree in " + shown + " (the database could not be opened)"},
        {kError, "the settings could not be loaded from the CSV tree in " + shown + "; the run ends"}}},
  };
  for (const auto& c : cases) {
    fs::remove_all(share);
    MakeCopy(share);
    c.prepare();
    auto arguments = c.arguments;
    const auto result = test::RunPrivately(Private(), share + "TrevloInventory", arguments, Environment());
    EXPECT_EQ(result.exitCode, c.exitCode) << c.what << "\n" << result.err;
    std::vector<std::pair<int, std::string>> lines;
    for (const auto& message : AgentLines()) {
      const std::string prefix = "Computer " + name + ": ";
      EXPECT_TRUE(message.text.starts_with(prefix)) << message.raw;
      lines.emplace_back(message.severity, message.text.substr(std::min(prefix.size(), message.text.size())));
    }
    EXPECT_EQ(lines, c.lines) << c.what;
  }
  std::string problem;
  const std::string lock = AgentLockFilePath(share, name, problem);
  EXPECT_FALSE(Exists(lock));
  fs::remove_all(share);
}

// The logon not recorded ends the run with 1, after the inventory it went on
// to, and at the next start when no inventory is due.
TEST_F(AgentRunTest, AnUnrecordedLogonEndsTheRunWithOne) {
  fs::remove(dir + "AccessLogs");
  WriteBytes(dir + "AccessLogs", "not a folder");
  WriteBytes(dir + "Config.csv", "Error;0;\r\nExcludeFolder;1;/\r\nFrequency;1;\r\nVisible;0;\r\n");
  auto result = Run(dir, {"-debug"}, Environment());
  EXPECT_EQ(result.exitCode, 1) << result.err;
  EXPECT_TRUE(Exists(dir + "Hardware/" + name + ".csv")) << "the inventory was written all the same";
  EXPECT_TRUE(ReadBytes(dir + name + ".log").ends_with("Inventory successfully finished.\nExiting...\n\n\n"));
  EXPECT_EQ(result.err, "") << "Error off shows nothing";

  fs::remove(dir + name + ".log");
  result = Run(dir, {"-debug"}, Environment());
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_TRUE(ReadBytes(dir + name + ".log").ends_with("Inventory not needed.\nExiting...\n\n\n"));

  fs::remove(dir + "AccessLogs");
  fs::create_directory(dir + "AccessLogs");
  EXPECT_EQ(Run(dir, {}, Environment()).exitCode, 0);
  EXPECT_NE(AccessLog(dir), "");
}

// The first agent of a test: it blocks reading its -bios file, a pipe, after
// the access log and while it holds the agent lock, until the test writes the
// BIOS line and closes the pipe.
class BlockedAgent {
 public:
  BlockedAgent(const std::string& fifo, std::function<test::ProgramResult()> run) : m_fifo(fifo) {
    ::mkfifo(fifo.c_str(), 0666);
    ::chmod(fifo.c_str(), 0666);
    m_result = std::async(std::launch::async, std::move(run));
    // The pipe opens for writing once the agent opened it for reading.
    for (int i = 0; i < 3000 && m_writer < 0; ++i) {
      m_writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (m_writer < 0 && m_result.wait_for(std::chrono::milliseconds(20)) == std::future_status::ready) break;
    }
  }
  // Lets the agent go on whatever happened.
  ~BlockedAgent() { Finish(); }

  bool Blocked() const { return m_writer >= 0; }
  test::ProgramResult Finish(const std::string& biosLine = std::string()) {
    if (m_writer >= 0) {
      [[maybe_unused]] const ssize_t n = ::write(m_writer, biosLine.data(), biosLine.size());
      ::close(m_writer);
      m_writer = -1;
    }
    if (!m_result.valid()) return m_last;
    m_last = m_result.get();
    ::unlink(m_fifo.c_str());
    return m_last;
  }

 private:
  std::string m_fifo;
  std::future<test::ProgramResult> m_result;
  test::ProgramResult m_last;
  int m_writer = -1;
};

// Two accounts log on to one computer: the second agent waits for the first
// and, when the first is still at work after its wait, ends without touching
// the store. The first made its files (the lock file too) under umask 077.
TEST_F(AgentRunTest, ASecondAgentThatWaitsInVainEndsWithoutRecordingItsLogon) {
  SKIP_WITHOUT_PRIVATE_RUNS();
  test::TestUser first(test::UniqueName("trva"), {}), second(test::UniqueName("trvb"), {});
  if (!first.made() || !second.made()) GTEST_SKIP() << "no test accounts can be made here";
  const auto as = [](const test::TestUser& u) { return std::to_string(u.uid()) + ":" + std::to_string(u.gid()); };
  const std::string bios = name + ";SN-FIRST;Model;1.0;2024-01-01;Maker;Vendor;Desktop\r\n";
  // Each account's own state folder, as in its home.
  for (const auto* user : {&first, &second}) {
    const std::string state = root / ("state-" + user->name());
    fs::create_directory(state);
    ASSERT_EQ(::chown(state.c_str(), user->uid(), user->gid()), 0);
  }

  BlockedAgent agent(dir + "bios.fifo", [&] {
    return test::RunPrivately(Private(as(first), "077"), dir + "TrevloInventory", {"-debug", "-bios=" + dir + "bios.fifo"},
                              Environment({"XDG_STATE_HOME=" + (root / ("state-" + first.name()))}));
  });
  ASSERT_TRUE(agent.Blocked()) << agent.Finish().err;
  listener.Take();

  const auto result =
      test::RunPrivately(Private(as(second)), dir + "TrevloInventory", {"-debug"},
                         Environment({"XDG_STATE_HOME=" + (root / ("state-" + second.name())), "TREVLO_AGENT_LOCK_WAIT=0.3"}));
  EXPECT_EQ(result.exitCode, 1) << result.err;
  // The first account's log beside the program is its own (0600): the
  // second one's goes to its state folder.
  const std::string log = ReadBytes(root / ("state-" + second.name() + "/trevlo-inventory/" + name + ".log"));
  EXPECT_NE(log.find("Waiting for the other agent working on the store in <" + dir +
                     ">...Failed !\nAnother agent is still working on the store: the logon is not recorded.\n"
                     "Exiting...\n\n\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("Creating C"), std::string::npos) << "the store was not opened";
  const auto lines = AgentLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].severity, kNotice) << "where its debug log is";
  EXPECT_EQ(lines[1].severity, kWarning);
  EXPECT_EQ(lines[1].text, "Computer " + name + ": the logon of user " + second.name() +
                               " was not recorded: another agent was still working on the store in " + dir);

  const auto firstResult = agent.Finish(bios);
  EXPECT_EQ(firstResult.exitCode, 0) << firstResult.err;
  EXPECT_EQ(ReadBytes(dir + "BIOS/" + name + ".csv"), bios);
  EXPECT_NE(AccessLog(dir).find(";" + first.name() + ";"), std::string::npos);
  EXPECT_EQ(AccessLog(dir).find(";" + second.name() + ";"), std::string::npos);
}

// When the first agent ends within the wait, the second goes on with its run.
TEST_F(AgentRunTest, ASecondAgentWaitsForTheFirstAndThenRuns) {
  SKIP_WITHOUT_PRIVATE_RUNS();
  ASSERT_TRUE(locks.Mounted()) << locks.Problem();
  test::TestUser first(test::UniqueName("trva"), {}), second(test::UniqueName("trvb"), {});
  if (!first.made() || !second.made()) GTEST_SKIP() << "no test accounts can be made here";
  const auto as = [](const test::TestUser& u) { return std::to_string(u.uid()) + ":" + std::to_string(u.gid()); };
  // Both accounts write the computer's files in the shared tree.
  BlockedAgent agent(dir + "bios.fifo", [&] {
    return test::RunPrivately(Private(as(first), "000"), dir + "TrevloInventory", {"-debug", "-bios=" + dir + "bios.fifo"},
                              Environment());
  });
  ASSERT_TRUE(agent.Blocked()) << agent.Finish().err;

  auto secondRun = std::async(std::launch::async, [&] {
    return test::RunPrivately(Private(as(second), "000"), dir + "TrevloInventory", {"-debug"},
                              Environment({"TREVLO_AGENT_LOCK_WAIT=60"}));
  });
  // The first agent goes on once the second is seen waiting.
  const std::string waiting = "Waiting for the other agent working on the store in <" + dir + ">...";
  for (int i = 0; i < 3000 && ReadBytes(dir + name + ".log").find(waiting) == std::string::npos; ++i) {
    if (secondRun.wait_for(std::chrono::milliseconds(20)) == std::future_status::ready) break;
  }
  const auto firstResult = agent.Finish(name + ";SN-FIRST;Model;1.0;2024-01-01;Maker;Vendor;Desktop\r\n");
  EXPECT_EQ(firstResult.exitCode, 0) << firstResult.err;
  const auto secondResult = secondRun.get();
  EXPECT_EQ(secondResult.exitCode, 0) << secondResult.err;

  const std::string log = ReadBytes(dir + name + ".log");
  EXPECT_NE(log.find(waiting + "OK.\n"), std::string::npos) << log;
  const std::string access = AccessLog(dir);
  const size_t firstLine = access.find(";" + first.name() + ";"), secondLine = access.find(";" + second.name() + ";");
  EXPECT_NE(firstLine, std::string::npos) << access;
  EXPECT_NE(secondLine, std::string::npos) << access;
  EXPECT_LT(firstLine, secondLine) << "the second logon was recorded after the first agent ended";
}

// The lock folder is everyone's: what another account put at the lock path
// (a link, a pipe, a second name of some file) is never followed, waited on
// or locked; the run goes on without the lock and says so.
TEST_F(AgentRunTest, WhatIsPlantedAtTheLockPathIsNeitherFollowedNorLocked) {
  std::string problem;
  const std::string lock = AgentLockFilePath(dir, name, problem);
  ASSERT_FALSE(lock.empty()) << problem;
  const std::string target = root / "target";
  const struct {
    const char* what;
    std::function<bool()> plant;
    const char* logged;  // after the path
  } cases[] = {
      {"a link to a missing file", [&] { return ::symlink(target.c_str(), lock.c_str()) == 0; },
       ": Too many levels of symbolic links\n"},
      {"a link to a file",
       [&] {
         WriteBytes(target, "keep");
         return ::symlink(target.c_str(), lock.c_str()) == 0;
       },
       ": Too many levels of symbolic links\n"},
      {"a pipe", [&] { return ::mkfifo(lock.c_str(), 0666) == 0; }, ": not a regular file with one name\n"},
      {"a second name",
       [&] {
         WriteBytes(target, "keep");
         return ::link(target.c_str(), lock.c_str()) == 0;
       },
       ": not a regular file with one name\n"},
  };
  for (const auto& c : cases) {
    fs::remove(target);
    fs::remove(dir + name + ".log");
    if (!c.plant()) {
      // A second name needs the lock folder and the test's on one file system.
      EXPECT_STREQ(c.what, "a second name") << std::strerror(errno);
      continue;
    }
    const bool targetMade = Exists(target);
    const auto result = Run(dir, {"-debug"}, Environment({"TREVLO_AGENT_LOCK_WAIT=0"}));
    EXPECT_EQ(result.exitCode, 0) << c.what << "\n" << result.err;
    EXPECT_NE(ReadBytes(dir + name + ".log").find(std::string("\tWorking without the agent lock: ") + lock + c.logged),
              std::string::npos)
        << c.what << "\n" << ReadBytes(dir + name + ".log");
    EXPECT_EQ(Exists(target), targetMade) << c.what;
    if (targetMade) {
      EXPECT_EQ(ReadBytes(target), "keep") << c.what;
    }
    EXPECT_NE(AccessLog(dir), "") << c.what;
    ::unlink(lock.c_str());
  }
}

}  // namespace
}  // namespace trevlo
