// The printers of a real CUPS scheduler: a private cupsd with its own
// configuration, state, logs and socket in a temporary folder, and two queues
// added with lpadmin.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>

#include "agent/linux/CupsPrinters.h"
#include "platform/linux/OsVersion.h"
#include "tests/agent/DisplayPrinterFakes.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace trevlo {
namespace {

using Rows = std::vector<std::vector<std::string>>;

const char* const kCupsd = "/usr/sbin/cupsd";
const char* const kLpadmin = "/usr/sbin/lpadmin";

// Tries a real connection, because the socket's file appears when it is bound, before the
// scheduler listens on it.
bool Accepts(const std::string& socketPath) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The address starts out zeroed and one byte less than the field is copied, so the path always
  // ends in a NUL.
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

// A scheduler of its own, with every file in a temporary folder.
class PrivateScheduler {
 public:
  // The configuration, the readiness check, lpadmin and the code under test all take the path from
  // here, so they are sure to mean the same scheduler.
  std::string Socket() const { return m_folder / "cups.sock"; }

  // Empty once the scheduler accepts connections; else what went wrong.
  std::string Start() {
    // Has to end in a slash, since file and folder names are appended to it directly.
    const std::string root = m_folder.path();
    for (const char* folder : {"cache", "spool", "state", "log", "tmp"})
      std::filesystem::create_directory(root + folder);
    // No rule asks for a login, which lets lpadmin add queues without a password. Browsing is off
    // so that the scheduler deals with its own queues only.
    test::WriteBytes(root + "cupsd.conf",
                     "Listen " + Socket() +
                         "\nBrowsing No\nWebInterface No\nDefaultAuthType None\nLogLevel warn\n"
                         "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                         "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                         "</Policy>\n");
    // Every path the scheduler writes to is moved away from the system's folders. FileDevice lets
    // it accept file: devices, which CUPS otherwise refuses and which the Office queue needs for
    // /dev/null.
    test::WriteBytes(root + "cups-files.conf",
                     "ServerRoot " + root + "\nRequestRoot " + root + "spool\nCacheDir " + root +
                         "cache\nStateDir " + root + "state\nTempDir " + root + "tmp\nErrorLog " + root +
                         "log/error_log\nAccessLog " + root + "log/access_log\nPageLog " + root +
                         "log/page_log\nPrintcap " + root + "printcap\nFileDevice Yes\n");
    // No system bus: the scheduler tells no colour manager about its queues.
    m_cupsd = std::make_unique<test::BackgroundProgram>(
        kCupsd, std::vector<std::string>{"-f", "-c", root + "cupsd.conf", "-s", root + "cups-files.conf"},
        std::vector<std::string>{"DBUS_SYSTEM_BUS_ADDRESS=unix:path=" + root + "no-bus"});
    if (m_cupsd->StartError() != 0)
      return std::string("cannot start cupsd: ") + std::strerror(m_cupsd->StartError());
    // Waits up to 500 times 20 ms, about ten seconds, and returns as soon as a connection
    // succeeds.
    for (int attempt = 0; attempt < 500; ++attempt) {
      if (Accepts(Socket())) return std::string();
      // The option -f keeps cupsd in the foreground, so the end of this process is the end of the
      // scheduler. Its error log is read at once, before the temporary folder is removed.
      if (!m_cupsd->Running()) return "cupsd ended: " + test::ReadBytes(root + "log/error_log");
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return "cupsd does not accept connections: " + test::ReadBytes(root + "log/error_log");
  }

 private:
  test::TempFolder m_folder;
  std::unique_ptr<test::BackgroundProgram> m_cupsd;  // stopped before the folder goes
};

TEST(PrinterCupsServer, TheQueuesOfARealScheduler) {
  if (!std::filesystem::exists(kCupsd) || !std::filesystem::exists(kLpadmin))
    GTEST_SKIP() << "needs cupsd and lpadmin (Debian cups, cups-client)";
  PrivateScheduler scheduler;
  // Compared with an empty string so that a failure prints the reason Start returned.
  ASSERT_EQ(scheduler.Start(), "");
  // A queue with the sample PostScript driver, and a raw one.
  for (const std::vector<std::string>& queue :
       {std::vector<std::string>{"-p", "Office", "-E", "-v", "file:/dev/null", "-m",
                                 "drv:///sample.drv/generic.ppd"},
        std::vector<std::string>{"-p", "Remote", "-E", "-v", "ipp://printer.example:631/ipp/print"}}) {
    // With -h the queues go to the private scheduler; without it lpadmin would change the printers
    // of this computer.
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
  // The first pointer is the Windows source, which a Linux version does not need. The printers
  // therefore come from CUPS alone.
  CPrinterProbe(version, {nullptr, &source}, log).Retrieve(computer);
  // Remote was added without a driver, and CUPS itself calls such a queue "Local Raw Printer".
  // Office carries the model name of the sample driver.
  EXPECT_EQ(test::Fields(computer.Printers),
            (Rows{{"Office", "Generic PostScript Printer", "file:/dev/null"},
                  {"Remote", "Local Raw Printer", "ipp://printer.example:631/ipp/print"}}));
  EXPECT_EQ(log.Text(), "\tRetrieving Printer(s) Informations...\n\tOK.\n");
}

}  // namespace
}  // namespace trevlo
