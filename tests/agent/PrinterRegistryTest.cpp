// The printer probe of the Windows families over registry exports.
#include <gtest/gtest.h>

#include "agent/windows/PrinterRegistry.h"
#include "tests/agent/DisplayPrinterFakes.h"
#include "tests/support/FakeWindows.h"

namespace trevlo {
namespace {

using test::Version;
using Rows = std::vector<std::vector<std::string>>;

const std::string kHeading = "\tRetrieving Printer(s) Informations...\n";
const std::string kPrinters = "HKLM\\System\\CurrentControlSet\\Control\\Print\\Printers";

// printerAndValue is the printer's subkey and the value name joined by a backslash: "Label\\Port"
// stands for the value Port under the subkey Label.
std::string QueryFailed(const std::string& printerAndValue) {
  return "\t\tFailed in call to <RegQueryValueEx> function for " + kPrinters + "\\" + printerAndValue +
         " !\n";
}

struct Outcome {
  Rows printers;
  std::string log;
};

// Runs the probe once with the registry as its first source and no second one. Log and computer
// are new for each call, so an outcome holds nothing of an earlier probe. Passing nullopt as the
// version leaves the fake without an answer.
Outcome Probe(const IRegistry& registry,
              std::optional<COsVersionInfo> version = Version(kPlatformWindowsNT, 5, 1)) {
  test::FakeOsVersion os;
  os.plainAnswer = version;
  CMemoryDebugLog log;
  CPrinterRegistry source(registry, log);
  CComputer computer;
  CPrinterProbe(os, {&source, nullptr}, log).Retrieve(computer);
  return {test::Fields(computer.Printers), log.Text()};
}

TEST(PrinterRegistry, ListsEachPrinterWithANameOrADriver) {
  std::string error;
  const auto registry = CRegFileRegistry::Load(test::Fixture("printer-registry/printers.reg"), &error);
  ASSERT_TRUE(registry) << error;
  const Rows expected = {{"HP LaserJet 4050 Series PCL6", "HP LaserJet 4050 Series PCL6", "LPT1:"},
                         {"Zebra 'S4M' Label", "Generic / Text Only", "N/A"},
                         {"N/A", "Microsoft XPS Document Writer", "XPSPort:"}};
  // The failures also pin the order in which subkeys and values are visited. A missing value costs
  // one log line and shows as "N/A" in the row: Label has no Port, Driver Only has no Name. Orphan
  // lacks both Name and Printer Driver, so it leaves two lines and no row, and the probe still
  // ends with OK.
  const std::string log = kHeading + QueryFailed("Label\\Port") + QueryFailed("Orphan\\Name") +
                          QueryFailed("Orphan\\Printer Driver") + QueryFailed("Driver Only\\Name") +
                          "\tOK.\n";
  // The layout is the same on every Windows platform; the printer with only a
  // port is not listed.
  for (const auto& version :
       {std::optional(Version(kPlatformWindows9x, 4, 10)), std::optional(Version(kPlatformWindowsNT, 5, 0)),
        std::optional<COsVersionInfo>()}) {
    const Outcome outcome = Probe(*registry, version);
    EXPECT_EQ(outcome.printers, expected);
    EXPECT_EQ(outcome.log, log);
  }
}

TEST(PrinterRegistry, Failures) {
  const auto none = CRegFileRegistry::Parse("REGEDIT4\r\n");
  const auto empty = CRegFileRegistry::Parse(
      "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Print\\Printers]\r\n");
  const auto one = CRegFileRegistry::Parse(
      "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Print\\Printers\\Fax]\r\n"
      "\"Name\"=\"Fax\"\r\n\"Printer Driver\"=\"Microsoft Shared Fax Driver\"\r\n\"Port\"=\"SHRFAX:\"\r\n");
  ASSERT_TRUE(none && empty && one);
  // Wraps the registry that holds the Fax printer and refuses only that subkey, so the enumeration
  // above it still finds the name. The probe then logs the refused key and still ends with OK,
  // with no printer listed.
  const test::DenyingRegistry denied(*one, {"System\\CurrentControlSet\\Control\\Print\\Printers\\Fax"});
  const struct {
    const IRegistry& registry;
    std::string log;
  } cases[] = {
      {*none, "\tFailed in call to <RegOpenKeyEx> function for " + kPrinters + " !\n"},
      {*empty, "\tFailed in call to <RegEnumKeyEx> function to find Printer subkey.\n"},
      {denied, "\t\tFailed in call to <RegOpenKeyEx> function for " + kPrinters + "\\Fax !\n\tOK.\n"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = Probe(c.registry);
    EXPECT_TRUE(outcome.printers.empty()) << c.log;
    EXPECT_EQ(outcome.log, kHeading + c.log);
  }
  // The same registry without the refusal lists its printer, which shows that the empty result
  // above came from the denied key and not from the data.
  EXPECT_EQ(Probe(*one).printers, (Rows{{"Fax", "Microsoft Shared Fax Driver", "SHRFAX:"}}));
}

}  // namespace
}  // namespace trevlo
