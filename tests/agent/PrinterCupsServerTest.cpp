// The printers of a real CUPS scheduler: a private cupsd with its own
// configuration, state, logs and socket in a temporary folder, and two queues
// added with lpadmin.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "agent/linux/CupsPrinters.h"
#include "tests/agent/DisplayPrinterFakes.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

extern char** environ;

namespace trevlo {
namespace {

using Rows = std::vector<std::vector<std::string>>;

const char* const kCupsd = "/usr/sbin/cupsd";
const char* const kLpadmin = "/usr/sbin/lpadmin";

bool Accepts(const std::string& socketPath) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

class PrivateScheduler {
 public:
  ~PrivateScheduler() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGTERM);
    for (int attempt = 0; attempt < 250; ++attempt) {
      if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
  }

  std::string Socket() const { return m_folder / "cups.sock"; }

  // Empty once the scheduler accepts connections; else what went wrong.
  std::string Start() {
    const std::string root = m_folder.path();
    for (const char* folder : {"cache", "spool", "state", "log", "tmp"})
      std::filesystem::create_directory(root + folder);
    test::WriteBytes(root + "cupsd.conf",
                     "Listen " + Socket() +
                         "\nBrowsing No\nWebInterface No\nDefaultAuthType None\nLogLevel warn\n"
                         "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                         "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                         "</Policy>\n");
    test::WriteBytes(root + "cups-files.conf",
                     "ServerRoot " + root + "\nRequestRoot " + root + "spool\nCacheDir " + root +
                         "cache\nStateDir " + root + "state\nTempDir " + root + "tmp\nErrorLog " + root +
                         "log/error_log\nAccessLog " + root + "log/access_log\nPageLog " + root +
                         "log/page_log\nPrintcap " + root + "printcap\nFileDevice Yes\n");
    std::vector<std::string> arguments = {
        kCupsd, "-f", "-c", root + "cupsd.conf", "-s", root + "cups-files.conf"};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    // No system bus: the scheduler tells no colour manager about its queues.
    std::vector<std::string> environment = {"DBUS_SYSTEM_BUS_ADDRESS=unix:path=" + root + "no-bus"};
    for (char** entry = environ; *entry; ++entry)
      if (std::strncmp(*entry, "DBUS_SYSTEM_BUS_ADDRESS=", 24) != 0) environment.push_back(*entry);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = ::posix_spawn(&m_pid, kCupsd, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
      m_pid = -1;
      return std::string("cannot start cupsd: ") + std::strerror(spawned);
    }
    for (int attempt = 0; attempt < 500; ++attempt) {
      if (Accepts(Socket())) return std::string();
      if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
        m_pid = -1;
        return "cupsd ended: " + test::ReadBytes(root + "log/error_log");
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return "cupsd does not accept connections: " + test::ReadBytes(root + "log/error_log");
  }

 private:
  test::TempFolder m_folder;
  pid_t m_pid = -1;
};

TEST(PrinterCupsServer, TheQueuesOfARealScheduler) {
  if (!std::filesystem::exists(kCupsd) || !std::filesystem::exists(kLpadmin))
    GTEST_SKIP() << "needs cupsd and lpadmin (Debian cups, cups-client)";
  PrivateScheduler scheduler;
  ASSERT_EQ(scheduler.Start(), "");
  // A queue with the sample PostScript driver, and a raw one.
  for (const std::vector<std::string>& queue :
       {std::vector<std::string>{"-p", "Office", "-E", "-v", "file:/dev/null", "-m",
                                 "drv:///sample.drv/generic.ppd"},
        std::vector<std::string>{"-p", "Remote", "-E", "-v", "ipp://printer.example:631/ipp/print"}}) {
    std::vector<std::string> arguments = {"-h", scheduler.Socket()};
    arguments.insert(arguments.end(), queue.begin(), queue.end());
    const test::ProgramResult added = test::RunProgram(kLpadmin, arguments, {}, 30);
    ASSERT_EQ(added.exitCode, 0) << added.err;
  }

  CCupsDestinations cups(scheduler.Socket());
  CMemoryDebugLog log;
  CCupsPrinters source(cups, log);
  CLinuxOsVersion version;
  CComputer computer;
  CPrinterProbe(version, {nullptr, &source}, log).Retrieve(computer);
  EXPECT_EQ(test::Fields(computer.Printers),
            (Rows{{"Office", "Generic PostScript Printer", "file:/dev/null"},
                  {"Remote", "Local Raw Printer", "ipp://printer.example:631/ipp/print"}}));
  EXPECT_EQ(log.Text(), "\tRetrieving Printer(s) Informations...\n\tOK.\n");
}

}  // namespace
}  // namespace trevlo
