// The display adapter probe of the Windows families over registry exports of
// each layout: 9x, NT up to 5.0 (device enumeration) and NT 5.1 on (video key).
#include <gtest/gtest.h>

#include "agent/windows/DisplayRegistry.h"
#include "tests/agent/DisplayPrinterFakes.h"
#include "tests/support/FakeWindows.h"

namespace trevlo {
namespace {

using test::Fixture;
using test::Version;
using Rows = std::vector<std::vector<std::string>>;

// Runs CDisplayProbe with CDisplayRegistry as its Windows source and no Linux source, and compares
// the adapter rows and the log. Probe does the wiring: the version it is given decides which
// registry layout is read, and the fixed screen supplies the resolution put on the listed
// adapters. A row holds description, chip, memory and resolution, with "N/A" for what is not
// known. Expected logs are joined from the small builders below in the order the keys are read, so
// a change in read order or wording breaks these tests.
const std::string kHeading = "\tRetrieving Graphic Adapter(s) Informations...\n";
const std::string kSet = "HKLM\\System\\CurrentControlSet\\";
// One line covers both metrics, whichever of them is zero.
const std::string kNoScreen =
    "\t\tFailed in call to <GetSystemMetrics> function for SM_CXSCREEN and SM_CYSCREEN !\n";

// The log lines, for keys below CurrentControlSet.
std::string TopOpenFailed(const std::string& key) {
  // One tab: the top key of a layout could not be opened, so the probe ends there and no "OK."
  // follows.
  return "\tFailed in call to <RegOpenKeyEx> function for " + kSet + key + " !\n";
}
std::string OpenFailed(const std::string& key) {
  // Two tabs: only one adapter or its INFO key is affected, and the probe goes on to the next.
  return "\t\tFailed in call to <RegOpenKeyEx> function for " + kSet + key + " !\n";
}
std::string OpenFailedNT(const std::string& key) {
  // The walk of the NT device enumeration words this line without "function". The texts are
  // compared exactly, so the two builders cannot be merged.
  return "\t\tFailed in call to <RegOpenKeyEx> for " + kSet + key + " !\n";
}
std::string QueryFailed(const std::string& keyAndValue) {
  // Takes the key and the value name joined by a backslash, as the log shows them.
  return "\t\tFailed in call to <RegQueryValueEx> function for " + kSet + keyAndValue + " !\n";
}
std::string NoSubKey(const std::string& key) {
  // Ends in a full stop, not " !". A key without subkeys ends the probe only when it is the top
  // key; further down, the walk continues and can still end in "OK.".
  return "\tFailed in call to <RegEnumKeyEx> function to find subkey of " + kSet + key + ".\n";
}

// The first two end in a backslash so that an instance name can be appended; kNoInstance does not,
// because it is logged as a whole key.
const std::string kRadeon = "Control\\Video\\{5C1CC5E0-6D3A-4B63-9F1F-2B0C9A6A3E41}\\";
const std::string kGeForce = "Control\\Video\\{9A4F2B21-3C1D-4E8B-A6F0-7D2E5B8C1F03}\\";
const std::string kNoInstance = "Control\\Video\\{E4D7C3A9-0B5F-4A2E-8C61-3F9D0E7B2A54}";

// EXPECT_TRUE cannot stop the calling test, so callers must assert the returned pointer before
// they dereference it.
std::unique_ptr<CRegFileRegistry> Load(const std::string& name) {
  std::string error;
  std::unique_ptr<CRegFileRegistry> registry = CRegFileRegistry::Load(Fixture(name), &error);
  EXPECT_TRUE(registry) << error;
  return registry;
}

struct Outcome {
  Rows adapters;
  std::string log;
};

// Passing std::nullopt as the version makes the version query fail.
Outcome Probe(const IRegistry& registry, std::optional<COsVersionInfo> version, int width = 1024,
              int height = 768) {
  test::FakeOsVersion os;
  os.plainAnswer = version;
  test::FixedScreen screen(width, height);
  CMemoryDebugLog log;
  // Source and probe write to the same log, so the text shows their lines in the order they
  // happened.
  CDisplayRegistry source(registry, screen, log);
  CComputer computer;
  CDisplayProbe(os, {&source, nullptr}, log).Retrieve(computer);
  return {test::Fields(computer.Graphics), log.Text()};
}

TEST(DisplayRegistry, Windows9xReadsEachAdapterAndItsInfoKey) {
  const auto registry = Load("display-registry/windows9x.reg");
  ASSERT_TRUE(registry);
  const Outcome outcome = Probe(*registry, Version(kPlatformWindows9x, 4, 10), 800, 600);
  // 8388608 bytes are 8 MB; an adapter without its INFO key has no chip or
  // memory; one with only a chip type is listed; one with neither is not.
  EXPECT_EQ(outcome.adapters, (Rows{{"S3 Trio64V+ PCI (765)", "S3 Trio64V+", "8 MB", "800 x 600"},
                                    {"Matrox 'Mystique' PCI", "N/A", "N/A", "800 x 600"},
                                    {"N/A", "Cirrus Logic 5446", "2 MB", "800 x 600"}}));
  const std::string display = "Services\\Class\\Display\\";
  // Adapter 0001 lacks its INFO key and 0002 its description, yet both are listed. 0003 lacks
  // description, chip and memory: three failure lines and no row.
  EXPECT_EQ(outcome.log,
            kHeading + OpenFailed(display + "0001\\INFO") + QueryFailed(display + "0002\\DriverDesc") +
                QueryFailed(display + "0003\\DriverDesc") + QueryFailed(display + "0003\\INFO\\ChipType") +
                QueryFailed(display + "0003\\INFO\\VideoMemory") + "\tOK.\n");
}

TEST(DisplayRegistry, WindowsNt50WalksTheDeviceEnumeration) {
  const auto registry = Load("display-registry/windowsnt.reg");
  ASSERT_TRUE(registry);
  // 5.0 is the last version that uses this layout; the same export read as 5.1 gives other
  // adapters.
  const Outcome outcome = Probe(*registry, Version(kPlatformWindowsNT, 5, 0));
  // Both display instances with a device key carry the primary screen's size.
  EXPECT_EQ(outcome.adapters, (Rows{{"Matrox Millennium", "MGA 2064W", "8 MB", "1024 x 768"},
                                    {"NVIDIA GeForce2 MX", "N/A", "32 MB", "1024 x 768"}}));
  // The ati2mtag device key cannot be opened, so that instance gives no row, while nv4 lacks only
  // its chip type and is listed with "N/A". Enumeration branches without subkeys, and instances
  // without a class or a service, are logged and passed over.
  EXPECT_EQ(outcome.log, kHeading + OpenFailedNT("Services\\ati2mtag\\Device0") +
                             QueryFailed("Services\\nv4\\Device0\\HardwareInformation.ChipType") +
                             NoSubKey("Enum\\ISAPNP") + NoSubKey("Enum\\Root\\*PNP0C0B") +
                             QueryFailed("Enum\\Root\\LEGACY_BEEP\\0000\\Class") +
                             QueryFailed("Enum\\Root\\LEGACY_VGASAVE\\0000\\Service") + "\tOK.\n");
}

TEST(DisplayRegistry, WindowsNt51ReadsTheVideoKey) {
  const auto registry = Load("display-registry/windowsnt.reg");
  ASSERT_TRUE(registry);
  const Outcome outcome = Probe(*registry, Version(kPlatformWindowsNT, 5, 1));
  // Wide texts stored as binary data or as strings; an instance without the
  // values is skipped.
  EXPECT_EQ(outcome.adapters,
            (Rows{{"RADEON 9600 SERIES", "ATI RADEON 9600 AGP (0x4150)", "256 MB", "1024 x 768"},
                  {"NVIDIA GeForce FX 5200", "GeForce FX 5200", "N/A", "1024 x 768"}}));
  // The instance named "Video" has none of the three values and is dropped; the GeForce lacks only
  // its memory size and stays.
  EXPECT_EQ(outcome.log, kHeading + QueryFailed(kRadeon + "Video\\HardwareInformation.AdapterString") +
                             QueryFailed(kRadeon + "Video\\HardwareInformation.ChipType") +
                             QueryFailed(kRadeon + "Video\\HardwareInformation.MemorySize") +
                             QueryFailed(kGeForce + "0000\\HardwareInformation.MemorySize") +
                             NoSubKey(kNoInstance) + "\tOK.\n");
}

TEST(DisplayRegistry, TheNtVersionChoosesTheLayout) {
  const auto registry = Load("display-registry/windowsnt.reg");
  ASSERT_TRUE(registry);
  // The export holds both layouts with different first adapters, so the first description tells
  // which one was read. The cases step over the border between 5.0 and 5.1; 6.0 and 10.0 show that
  // a minor number of 0 does not lead back to the old layout.
  const struct {
    uint32_t major;
    uint32_t minor;
    const char* first;
  } cases[] = {
      {3, 51, "Matrox Millennium"},  {4, 0, "Matrox Millennium"},  {5, 0, "Matrox Millennium"},
      {5, 1, "RADEON 9600 SERIES"},  {5, 2, "RADEON 9600 SERIES"}, {6, 0, "RADEON 9600 SERIES"},
      {10, 0, "RADEON 9600 SERIES"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = Probe(*registry, Version(kPlatformWindowsNT, c.major, c.minor));
    // Must be an assertion, as the next line indexes the first row.
    ASSERT_EQ(outcome.adapters.size(), 2u) << c.major << "." << c.minor;
    EXPECT_EQ(outcome.adapters[0][0], c.first) << c.major << "." << c.minor;
  }
}

TEST(DisplayRegistry, FailuresBeforeTheAdapters) {
  const auto nt = Load("display-registry/windowsnt.reg");
  const auto windows9x = Load("display-registry/windows9x.reg");
  ASSERT_TRUE(nt && windows9x);
  // Here the video key exists but is empty, which is logged differently from the missing key in
  // the case before it.
  const auto emptyVideo = CRegFileRegistry::Parse(
      "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Video]\r\n");
  ASSERT_TRUE(emptyVideo);
  const struct {
    // A reference, because IRegistry is an interface; the registries loaded above must outlive the
    // table.
    const IRegistry& registry;
    std::optional<COsVersionInfo> version;
    Rows adapters;
    std::string log;
  } cases[] = {
      // A failed version query still lists one adapter, of which nothing is known.
      {*nt, std::nullopt, {{"N/A", "N/A", "N/A", "N/A"}}, "\tFailed in call to <GetVersionEx> function !\n"},
      {*nt, Version(kPlatformWin32s, 3, 11), {}, "\tFailed because unsupported OS !\n"},
      {*nt, Version(kPlatformWindows9x, 4, 90), {}, TopOpenFailed("Services\\Class\\Display")},
      {*windows9x, Version(kPlatformWindowsNT, 4, 0), {}, TopOpenFailed("Enum")},
      {*windows9x, Version(kPlatformWindowsNT, 5, 1), {}, TopOpenFailed("Control\\Video")},
      {*emptyVideo, Version(kPlatformWindowsNT, 6, 1), {}, NoSubKey("Control\\Video")},
  };
  for (const auto& c : cases) {
    const Outcome outcome = Probe(c.registry, c.version);
    EXPECT_EQ(outcome.adapters, c.adapters) << c.log;
    EXPECT_EQ(outcome.log, kHeading + c.log);
  }
}

TEST(DisplayRegistry, KeysThatCannotBeOpenedAreLoggedOnLinesOfTheirOwn) {
  const auto windows9x = Load("display-registry/windows9x.reg");
  const auto nt = Load("display-registry/windowsnt.reg");
  ASSERT_TRUE(windows9x && nt);
  const std::string adapter = "Services\\Class\\Display\\0000";
  // Denied paths are written without "HKLM\", which only the log text carries. The temporary
  // registry lives until Probe returns, and the outcome keeps nothing but strings.
  const Outcome outcome9x =
      Probe(test::DenyingRegistry(*windows9x, {"System\\CurrentControlSet\\" + adapter}),
            Version(kPlatformWindows9x, 4, 0));
  // The 9x export lists three adapters; refusing 0000 leaves the other two.
  EXPECT_EQ(outcome9x.adapters.size(), 2u);
  // Only the start is compared: the refused key comes first, followed by the usual lines from 0001
  // on.
  EXPECT_TRUE(outcome9x.log.starts_with(kHeading + OpenFailed(adapter) +
                                        OpenFailed("Services\\Class\\Display\\0001\\INFO")))
      << outcome9x.log;

  // This is the Matrox instance. Its parent still lists it, so the walk meets it, logs the refusal
  // and carries on to the NVIDIA card.
  const std::string instance = "Enum\\PCI\\VEN_102B&DEV_0519&SUBSYS_00000000&REV_01\\2&ebb567f&0&40";
  const Outcome outcomeNt = Probe(test::DenyingRegistry(*nt, {"System\\CurrentControlSet\\" + instance}),
                                  Version(kPlatformWindowsNT, 5, 0));
  EXPECT_EQ(outcomeNt.adapters, (Rows{{"NVIDIA GeForce2 MX", "N/A", "32 MB", "1024 x 768"}}));
  EXPECT_TRUE(outcomeNt.log.starts_with(kHeading + OpenFailedNT(instance) +
                                        OpenFailedNT("Services\\ati2mtag\\Device0")))
      << outcomeNt.log;
}

TEST(DisplayRegistry, AScreenOfNoSizeHasNoResolution) {
  const auto registry = Load("display-registry/windowsnt.reg");
  ASSERT_TRUE(registry);
  // Each dimension is zero once, since either is enough to lose the resolution: 1024 by 0 must
  // give "N/A", not "1024 x 0". The other columns stay as they were.
  for (const auto& [width, height] : {std::pair{0, 768}, std::pair{1024, 0}}) {
    const Outcome outcome = Probe(*registry, Version(kPlatformWindowsNT, 5, 1), width, height);
    EXPECT_EQ(outcome.adapters, (Rows{{"RADEON 9600 SERIES", "ATI RADEON 9600 AGP (0x4150)", "256 MB", "N/A"},
                                      {"NVIDIA GeForce FX 5200", "GeForce FX 5200", "N/A", "N/A"}}));
    // The line comes for every instance read, the skipped one too.
    EXPECT_EQ(outcome.log, kHeading + kNoScreen +
                               QueryFailed(kRadeon + "Video\\HardwareInformation.AdapterString") +
                               QueryFailed(kRadeon + "Video\\HardwareInformation.ChipType") +
                               QueryFailed(kRadeon + "Video\\HardwareInformation.MemorySize") + kNoScreen +
                               QueryFailed(kGeForce + "0000\\HardwareInformation.MemorySize") + kNoScreen +
                               NoSubKey(kNoInstance) + "\tOK.\n");
  }
}

}  // namespace
}  // namespace trevlo
