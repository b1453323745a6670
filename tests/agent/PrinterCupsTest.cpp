// The printers of Linux: CUPS destinations given by a fake, the family choice
// of the probe, and libcups on this machine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "agent/linux/CupsPrinters.h"
#include "agent/windows/PrinterRegistry.h"
#include "platform/linux/OsVersion.h"
#include "tests/agent/DisplayPrinterFakes.h"
#include "tests/support/FakeWindows.h"

namespace trevlo {
namespace {

using test::Version;
using Rows = std::vector<std::vector<std::string>>;

// The probe writes this line before it chooses a source, so it starts the log even where the probe
// fails.
const std::string kHeading = "\tRetrieving Printer(s) Informations...\n";

// The list is public so that a test can fill it, and change it between two probes; List hands out
// a copy.
class FakeDestinations final : public IPrinterDestinations {
 public:
  CPrinterDestinationList List() override { return list; }
  CPrinterDestinationList list;
};

struct Outcome {
  Rows printers;
  std::string log;
};

// Runs the whole path from destinations to computer. The source and the probe write to the same
// log, so the text holds the messages of both in the order they arose.
Outcome Probe(IPrinterDestinations& destinations) {
  CMemoryDebugLog log;
  CCupsPrinters source(destinations, log);
  CLinuxOsVersion version;
  CComputer computer;
  CPrinterProbe(version, {nullptr, &source}, log).Retrieve(computer);
  return {test::Fields(computer.Printers), log.Text()};
}

TEST(PrinterCups, OnePrinterPerQueue) {
  FakeDestinations cups;
  // Three destinations must give two printers. The model of Shared has double quotes, which come
  // out as single ones, and no device-uri.
  cups.list.destinations = {
      {"Office",
       "",
       {{"printer-make-and-model", "HP LaserJet 4050 Series Postscript (recommended)"},
        {"device-uri", "socket://10.1.2.3:9100"},
        {"printer-info", "Office \"3rd floor\""}}},
      // An instance of a queue is no printer of its own.
      {"Office", "duplex", {{"printer-make-and-model", "HP LaserJet 4050 Series Postscript (recommended)"}}},
      {"Shared", "", {{"printer-make-and-model", "Canon \"iR\" C3025"}}},
  };
  const Outcome outcome = Probe(cups);
  // A missing device-uri costs the printer only that field, filled with N/A. The failure is
  // logged, and the probe still ends with OK.
  EXPECT_EQ(outcome.printers,
            (Rows{{"Office", "HP LaserJet 4050 Series Postscript (recommended)", "socket://10.1.2.3:9100"},
                  {"Shared", "Canon 'iR' C3025", "N/A"}}));
  EXPECT_EQ(outcome.log, kHeading + "\t\tFailed to read device-uri of CUPS destination Shared !\n\tOK.\n");
}

TEST(PrinterCups, NoDestinations) {
  FakeDestinations cups;
  // An empty list without an error means that CUPS answered and has no queues; with an error the
  // listing itself failed. The log has to tell the two apart.
  EXPECT_EQ(Probe(cups).log, kHeading + "\tFailed to find a CUPS destination.\n");
  cups.list.error = "Bad file descriptor";
  const Outcome outcome = Probe(cups);
  EXPECT_TRUE(outcome.printers.empty());
  EXPECT_EQ(outcome.log, kHeading + "\tFailed to list the CUPS destinations (Bad file descriptor) !\n");
}

TEST(PrinterCups, LinuxAsksCupsAndWindowsTheRegistry) {
  const auto registry = CRegFileRegistry::Parse(
      "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Print\\Printers\\Fax]\r\n"
      "\"Name\"=\"Fax\"\r\n\"Printer Driver\"=\"Microsoft Shared Fax Driver\"\r\n\"Port\"=\"SHRFAX:\"\r\n");
  // The registry is dereferenced below, so a text that does not parse must end the test here.
  ASSERT_TRUE(registry);
  FakeDestinations cups;
  cups.list.destinations = {{"Office",
                             "",
                             {{"printer-make-and-model", "Generic PostScript Printer"},
                              {"device-uri", "ipp://printer.example/ipp/print"}}}};
  // A known version picks the source by its platform. An unknown one falls to the Windows source
  // if there is one, never to CUPS. Without a Windows source the failure depends on the version:
  // unsupported when it is known, a failed GetVersionEx call when it is not.
  const struct {
    std::optional<COsVersionInfo> version;
    bool withWindowsSource;
    const char* printer;  // the one printer; nullptr for none
    const char* failure;
  } cases[] = {
      {Version(kPlatformLinux, 6, 1), true, "Office", nullptr},
      {Version(kPlatformWindowsNT, 5, 1), true, "Fax", nullptr},
      {Version(kPlatformWindows9x, 4, 10), true, "Fax", nullptr},
      {std::nullopt, true, "Fax", nullptr},
      {Version(kPlatformWindowsNT, 5, 1), false, nullptr, "\tFailed because unsupported OS !\n"},
      {std::nullopt, false, nullptr, "\tFailed in call to <GetVersionEx> function !\n"},
  };
  for (const auto& c : cases) {
    CMemoryDebugLog log;
    // Both sources are built anew for each case because they hold on to that case's log.
    CCupsPrinters linuxSource(cups, log);
    CPrinterRegistry windowsSource(*registry, log);
    test::FakeOsVersion version;
    version.plainAnswer = c.version;
    CComputer computer;
    CPrinterProbe(version, {c.withWindowsSource ? &windowsSource : nullptr, &linuxSource}, log)
        .Retrieve(computer);
    if (c.printer) {
      // An ASSERT, as the next line reads the first element.
      ASSERT_EQ(computer.Printers.size(), 1u) << log.Text();
      EXPECT_EQ(computer.Printers[0].PrinterDesc, c.printer);
    } else {
      EXPECT_TRUE(computer.Printers.empty());
      // The log must hold the heading and the failure and nothing else, which also shows that no
      // source was asked.
      EXPECT_EQ(log.Text(), kHeading + std::string(c.failure));
    }
  }
}

TEST(PrinterCups, AServerThatIsNotThereHasNoPrinters) {
  CCupsDestinations cups("/nonexistent/trevlo/cups.sock");
  const CPrinterDestinationList list = cups.List();
  EXPECT_TRUE(list.destinations.empty());
  // Only the start is compared, since the reason after the colon is the system's own text.
  EXPECT_TRUE(list.error.starts_with("cannot connect to /nonexistent/trevlo/cups.sock: ")) << list.error;
  const Outcome outcome = Probe(cups);
  EXPECT_TRUE(outcome.printers.empty());
  EXPECT_TRUE(outcome.log.starts_with(kHeading +
                                      std::string("\tFailed to list the CUPS destinations (cannot connect")))
      << outcome.log;
}

TEST(PrinterCups, TheLiveSystem) {
  // Without an argument the class finds the scheduler by itself, so what follows depends on the
  // machine and is checked only as far as it holds everywhere.
  CCupsDestinations cups;
  const CPrinterDestinationList list = cups.List();
  // An error and destinations may not come together: a caller that sees an error can count on an
  // empty list.
  EXPECT_TRUE(list.error.empty() || list.destinations.empty()) << list.error;
  const char* home = std::getenv("HOME");
  // True only if nothing could lead to a printer: no server in the environment, no local socket,
  // no client.conf of the system or the user, and no Avahi, through which CUPS finds printers on
  // the network. Any one of these makes the outcome unknown, and the stricter checks below are
  // left out.
  const bool noScheduler = !std::getenv("CUPS_SERVER") && !std::filesystem::exists("/run/cups/cups.sock") &&
                           !std::filesystem::exists("/etc/cups/client.conf") &&
                           !(home && std::filesystem::exists(std::string(home) + "/.cups/client.conf")) &&
                           !std::filesystem::exists("/run/avahi-daemon/socket");
  if (noScheduler) {
    // As on the machines these tests were written on: no printers, and why.
    EXPECT_TRUE(list.destinations.empty());
    EXPECT_TRUE(list.error.starts_with("no scheduler at ")) << list.error;
  }
  // Whatever the machine has, each queue needs a name, since the name is what identifies the
  // printer.
  for (const CPrinterDestination& destination : list.destinations) EXPECT_FALSE(destination.name.empty());
}

}  // namespace
}  // namespace trevlo
