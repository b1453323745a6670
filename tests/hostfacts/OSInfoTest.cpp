// Operating-system identification: the Windows families over recorded
// version answers and registry exports, and Linux over fixture trees.
#include <gtest/gtest.h>

#include <filesystem>

#include "hostfacts/HostFacts.h"
#include "platform/linux/Facts.h"
#include "platform/linux/OsVersion.h"
#include "platform/testing/RegFileRegistry.h"
#include "tests/hostfacts/FakeSources.h"
#include "tests/support/FakeWindows.h"
#include "tests/support/TempFolder.h"

namespace trevlo {
namespace {

// Fills a version answer by hand. Product type and suite mask default to 0, as for systems whose
// answer does not carry them.
COsVersionInfo Version(uint32_t platform, uint32_t major, uint32_t minor, uint32_t build, const char* sp = "",
                       uint8_t productType = 0, uint16_t suite = 0) {
  COsVersionInfo v;
  v.platformId = platform;
  v.majorVersion = major;
  v.minorVersion = minor;
  v.buildNumber = build;
  v.csdVersion = sp;
  v.productType = productType;
  v.suiteMask = suite;
  return v;
}

// Writes a registry export with the ProductOptions key. The type goes in unescaped, so it must not
// contain quotes or backslashes. Without suiteHex the ProductSuite value is missing altogether,
// which is not the same as an empty one.
std::string ProductOptions(const char* type, const char* suiteHex = nullptr) {
  std::string text = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\ProductOptions]\r\n";
  text += std::string("\"ProductType\"=\"") + type + "\"\r\n";
  if (suiteHex) text += std::string("\"ProductSuite\"=hex(7):") + suiteHex + "\r\n";
  return text;
}

// REGEDIT4 multi-strings: "Terminal Server"; "Terminal Server" and "Enterprise".
constexpr const char* kTerminalSuite = "54,65,72,6d,69,6e,61,6c,20,53,65,72,76,65,72,00,00";
// In a multi-string each string ends with a 00 byte and one more 00 closes the list. REGEDIT4
// stores one byte per character, so no 00 stands between the letters.
constexpr const char* kTerminalEnterpriseSuite =
    "54,65,72,6d,69,6e,61,6c,20,53,65,72,76,65,72,00,45,6e,74,65,72,70,72,69,73,65,00,00";
// The single string "Personal", which makes a workstation a Home Edition.
constexpr const char* kPersonalSuite = "50,65,72,73,6f,6e,61,6c,00,00";

// One row of the Windows table: what the system answers, then what OSInfo must report. An empty
// extended or plain answer stands for a version query that fails.
struct Case {
  const char* what;
  std::optional<COsVersionInfo> extended;
  std::optional<COsVersionInfo> plain;
  std::string registry;  // .reg text, empty for none
  std::optional<uint32_t> serverType;  // NetServerGetInfo's type bits; none: the call fails
  std::optional<bool> wow64;
  const char* name;
  const char* version;
  const char* comment;
  int server;
};

TEST(OSInfoWindows, NamesEditionsAndRoles) {
  const uint32_t k9x = kPlatformWindows9x, kNT = kPlatformWindowsNT;
  // For the 9x, Win32s and unknown platforms only the low 16 bits of the build number are the
  // build: 04000438h gives 0438h, or 1080, and 10000h + 5 gives 5. In the NT rows product type 1
  // is a workstation, 2 a domain controller and 3 a server; suite bit 2h is Enterprise, 80h
  // DataCenter and 200h Personal. The server type bits are 8h for a primary controller, 10h for a
  // backup and 8000h for a plain server, and 8h wins when 8000h is set too.
  const Case cases[] = {
      {"95 build 950", Version(k9x, 4, 0, 950), {}, "", {}, {}, "Windows 95", "4.0", "build 950 ", 0},
      {"95 build 951", Version(k9x, 4, 0, 951, "B"), {}, "", {}, {}, "Windows 95", "4.0", "build 951 (Service Pack 1) B", 0},
      {"95 OSR2", Version(k9x, 4, 0, 0x04000438), {}, "", {}, {}, "Windows 95", "4.0",
       "build 1080 (Operating System Release 2) ", 0},
      {"98", Version(k9x, 4, 10, 1998), {}, "", {}, {}, "Windows 98", "4.10", "build 1998 ", 0},
      {"98 SP1", Version(k9x, 4, 10, 2000), {}, "", {}, {}, "Windows 98", "4.10", "build 2000 (Service Pack 1) ", 0},
      {"98 SE", Version(k9x, 4, 10, 2222, " A "), {}, "", {}, {}, "Windows 98 SE", "4.10", "build 2222  A ", 0},
      {"ME", Version(k9x, 4, 90, 3000), {}, "", {}, {}, "Windows ME", "4.90", "build 3000 ", 0},
      {"old 9x", Version(k9x, 3, 95, 1), {}, "", {}, {}, "N/A", "3.95", "N/A", 0},
      {"Win32s", Version(kPlatformWin32s, 1, 30, 0x10000 + 5, "x"), {}, "", {}, {}, "Win32 Emulation", "1.30",
       "build 5 x", 0},
      {"a platform no family knows", Version(7, 1, 2, 0x20000 + 9, "y"), {}, "", {}, {}, "N/A", "1.2", "build 9 y", 0},
      {"2000 Server DC", Version(kNT, 5, 0, 2195, "Service Pack 4", 2), {}, ProductOptions("LanmanNT"), 0x8u | 0x8000u,
       {}, "Windows 2000 Server", "5.0", "build 2195 Service Pack 4 (Primary Domain Controler)", 1},
      {"2003 Enterprise", Version(kNT, 5, 2, 3790, "", 3, 0x2), {}, "", 0x8000u, {},
       "Windows 2003 Enterprise Server", "5.2", "build 3790  (Stand Alone Server)", 1},
      {"2003 DataCenter BDC", Version(kNT, 5, 2, 3790, "", 3, 0x80), {}, "", 0x10u, {},
       "Windows 2003 DataCenter Server", "5.2", "build 3790  (Backup Domain Controler)", 1},
      {"XP on 64-bit", Version(kNT, 5, 1, 2600, "Service Pack 2", 1), {}, "", {}, true, "Windows XP Professional",
       "5.1", "build 2600 Service Pack 2 64-Bit", 0},
      {"XP Home", Version(kNT, 5, 1, 2600, "", 1, 0x200), {}, "", {}, false, "Windows XP Home Edition", "5.1",
       "build 2600 ", 0},
      {"2003 on 64-bit", Version(kNT, 5, 2, 3790, "", 3), {}, "", 0x8000u, true, "Windows 2003 Server", "5.2",
       "build 3790  64-Bit (Stand Alone Server)", 1},
      {"NT 4 without the extended query", {}, Version(kNT, 4, 0, 1381, "Service Pack 6"), ProductOptions("WinNT"), {},
       {}, "Windows NT Workstation", "4.0", "build 1381 Service Pack 6", 0},
      {"NT 4 Terminal Server", {}, Version(kNT, 4, 0, 1381), ProductOptions("ServerNT", kTerminalSuite), {}, {},
       "Windows NT Terminal Server", "4.0", "build 1381  (Stand Alone Server)", 1},
      {"2000 Home from the registry", {}, Version(kNT, 5, 0, 2195), ProductOptions("WinNT", kPersonalSuite), {}, {},
       "Windows 2000 Home Edition", "5.0", "build 2195 ", 0},
      {"2000 Advanced Server", Version(kNT, 5, 0, 2195, "", 3, 0x2), {}, "", 0x8000u, {},
       "Windows 2000 Advanced Server", "5.0", "build 2195  (Stand Alone Server)", 1},
      {"NT 4 Enterprise before Terminal", {}, Version(kNT, 4, 0, 1381),
       ProductOptions("ServerNT", kTerminalEnterpriseSuite), {}, {}, "Windows NT Enterprise Server", "4.0",
       "build 1381  (Stand Alone Server)", 1},
      {"no product at all", Version(kNT, 5, 0, 2195, "", 2), {}, "", {}, {}, "Windows NT based", "5.0",
       "build 2195 ", 0},
      {"no version answer", {}, {}, "", {}, {}, "N/A", "N/A", "N/A", 0},
  };
  // The fakes are made anew for each row, so no answer carries over to the next.
  for (const Case& c : cases) {
    test::FakeOsVersion version;
    version.extendedAnswer = c.extended;
    version.plainAnswer = c.plain;
    test::FakeLibraries libraries;
    libraries.wow64 = c.wow64;
    if (c.serverType) libraries.serverInfo = CServerInfo101{*c.serverType, ""};
    // Stays null for rows without registry text, so OSInfo must also cope with having no registry
    // at all.
    std::unique_ptr<CRegFileRegistry> registry;
    if (!c.registry.empty()) {
      std::string error;
      registry = CRegFileRegistry::Parse(c.registry, &error);
      // Stops the test when the row's export cannot be parsed, since a null registry would quietly
      // turn the row into a different case.
      ASSERT_TRUE(registry) << c.what << ": " << error;
    }
    COsSources sources;
    sources.version = &version;
    sources.registry = registry.get();
    sources.libraries = &libraries;
    OSInfo os(sources);
    // The getters give C strings, so the text has to be compared with EXPECT_STREQ; EXPECT_EQ
    // would compare addresses.
    EXPECT_STREQ(os.getOSName(), c.name) << c.what;
    EXPECT_STREQ(os.getOSVersion(), c.version) << c.what;
    // The comment keeps its blanks when the service pack is empty: the one after the build number
    // and the one before the role both stay, hence the two blanks in "build 3790  (Stand Alone
    // Server)".
    EXPECT_STREQ(os.getOSComment(), c.comment) << c.what;
    EXPECT_EQ(os.isServer(), c.server) << c.what;
  }
}

// The two sources disagree on purpose. The server information says primary controller (8h) and the
// registry says LANSECNT, a backup controller. Only a role taken from the registry gives the
// expected text.
TEST(OSInfoWindows, TheRoleFallsBackToTheRegistryWithoutNetapi) {
  test::FakeOsVersion version;
  version.extendedAnswer = Version(kPlatformWindowsNT, 5, 2, 3790, "", 3);
  std::string error;
  auto registry = CRegFileRegistry::Parse(ProductOptions("LANSECNT"), &error);
  ASSERT_TRUE(registry) << error;
  for (int missing = 0; missing < 3; ++missing) {
    // A new fake for each pass, so that exactly one thing differs from the working setup: the
    // library, its function list or the answer to the call.
    test::FakeLibraries libraries;
    libraries.serverInfo = CServerInfo101{0x8u, ""};
    if (missing == 0) libraries.netapiPresent = false;
    if (missing == 1) libraries.netapiFunctions = {"NetServerGetInfo"};
    if (missing == 2) libraries.serverInfo.reset();
    OSInfo os(COsSources{&version, registry.get(), &libraries, nullptr});
    EXPECT_STREQ(os.getOSComment(), "build 3790  (Backup Domain Controler)") << missing;
  }
}

// Makes the two registry checks and the inherited constructors usable from the test, which can
// then call the checks directly instead of reading their effect from a name.
class ProtectedOSInfo : public OSInfo {
 public:
  using OSInfo::OSInfo;
  using OSInfo::ValidateProductSuite;
  using OSInfo::ValidateProductType;
};

TEST(OSInfoWindows, RegistryTestsReadTheProductOptions) {
  test::FakeOsVersion version;  // no answer: nothing is detected
  std::string error;
  // With its terminator this takes 121 bytes, more than the 100-byte buffer the type is read into.
  const std::string longType(120, 'X');
  // The second key begins with the same name but has no values. It must not disturb the lookup of
  // the first.
  const std::string text = ProductOptions("ServerNT", kTerminalEnterpriseSuite) +
                           "[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\ProductOptions2]\r\n";
  auto registry = CRegFileRegistry::Parse(text, &error);
  ASSERT_TRUE(registry) << error;
  ProtectedOSInfo os(COsSources{&version, registry.get(), nullptr, nullptr});
  // The type is compared without regard to case, and "terminal" below also matches "Terminal
  // Server", so a suite need not be given in full.
  EXPECT_TRUE(os.ValidateProductType("servernt"));
  EXPECT_FALSE(os.ValidateProductType("WINNT"));
  EXPECT_TRUE(os.ValidateProductSuite("terminal"));
  EXPECT_TRUE(os.ValidateProductSuite("Enterprise"));
  EXPECT_FALSE(os.ValidateProductSuite("DataCenter"));

  // The same key with a suite of the wrong registry type and an overlong product type. Both checks
  // must answer false, although the text asked for is exactly what the export holds.
  auto stringSuite = CRegFileRegistry::Parse(
      "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\ProductOptions]\r\n\"ProductType\"=\"" +
          longType + "\"\r\n\"ProductSuite\"=\"Enterprise\"\r\n",
      &error);
  ASSERT_TRUE(stringSuite) << error;
  ProtectedOSInfo other(COsSources{&version, stringSuite.get(), nullptr, nullptr});
  EXPECT_FALSE(other.ValidateProductSuite("Enterprise")) << "the suite must be a multi-string";
  EXPECT_FALSE(other.ValidateProductType(longType.c_str())) << "longer than the 100-byte buffer";
}

// Builds an OSInfo over a fixture tree used as the root folder. There is no registry and there are
// no libraries, so those two sources are null.
OSInfo LinuxOs(const std::string& fixture) {
  const std::string root = std::string(TREVLO_FIXTURES_DIR) + fixture + "/";
  // COsSources takes bare pointers, so their targets are kept here beyond the call. Through
  // unique_ptr each object also keeps its address when a later call makes the vector grow.
  static std::vector<std::unique_ptr<CLinuxFacts>> facts;
  static std::vector<std::unique_ptr<CLinuxOsVersion>> versions;
  facts.push_back(std::make_unique<CLinuxFacts>(root));
  versions.push_back(std::make_unique<CLinuxOsVersion>(root));
  return OSInfo(COsSources{versions.back().get(), nullptr, nullptr, facts.back().get()});
}

TEST(OSInfoLinux, DistributionKernelAndRole) {
  OSInfo server = LinuxOs("linux-debian12");
  EXPECT_STREQ(server.getOSName(), "Debian GNU/Linux 12 (bookworm)");
  EXPECT_STREQ(server.getOSVersion(), "12") << "the distribution's version, not the kernel's";
  EXPECT_STREQ(server.getOSComment(), "6.1.0-18-amd64 #1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1 (2024-02-01)");
  EXPECT_EQ(server.isServer(), 1) << "no desktop session installed";

  // The counterpart of the server above: this tree has a desktop session, so the role is 0.
  OSInfo desktop = LinuxOs("linux-desktop");
  EXPECT_STREQ(desktop.getOSName(), "Ubuntu 24.04.1 LTS (Noble Numbat)") << "NAME and VERSION without PRETTY_NAME";
  EXPECT_STREQ(desktop.getOSVersion(), "24.04");
  EXPECT_EQ(desktop.isServer(), 0);
}

// A distribution without a release number (a testing or rolling one) gives
// the kernel's major and minor numbers as its version.
TEST(OSInfoLinux, WithoutVersionIdTheKernelsNumbers) {
  // A tree with just the files this case needs. The os-release text has no VERSION_ID, which sends
  // the version to the kernel release: "6.12.9-amd64" is cut to "6.12".
  test::TempFolder root;
  std::filesystem::create_directories(root / "etc");
  std::filesystem::create_directories(root / "proc/sys/kernel");
  test::WriteBytes(root / "etc/os-release",
                   "PRETTY_NAME=\"Debian GNU/Linux trixie/sid\"\nNAME=\"Debian GNU/Linux\"\n"
                   "VERSION_CODENAME=trixie\nID=debian\n");
  // Both kernel files end with a line break, as under /proc. The comment joins release and version
  // with one blank and must not contain the breaks.
  test::WriteBytes(root / "proc/sys/kernel/osrelease", "6.12.9-amd64\n");
  test::WriteBytes(root / "proc/sys/kernel/version", "#1 SMP PREEMPT_DYNAMIC Debian 6.12.9-1 (2025-01-10)\n");
  const CLinuxFacts facts(root.path());
  CLinuxOsVersion version(root.path());
  OSInfo os(COsSources{&version, nullptr, nullptr, &facts});
  EXPECT_STREQ(os.getOSName(), "Debian GNU/Linux trixie/sid");
  EXPECT_STREQ(os.getOSVersion(), "6.12");
  EXPECT_STREQ(os.getOSComment(), "6.12.9-amd64 #1 SMP PREEMPT_DYNAMIC Debian 6.12.9-1 (2025-01-10)");
}

TEST(OSInfoLinux, TheLiveSystemReportsLinuxFacts) {
  // Default construction reads the running machine, so only what holds on any Linux host can be
  // checked: the comment contains the kernel release and a name was found.
  OSInfo live;
  const CLinuxFacts facts;
  EXPECT_NE(std::string(live.getOSComment()).find(facts.KernelRelease()), std::string::npos);
  EXPECT_STRNE(live.getOSName(), "N/A");
}

TEST(MemoryAndCopies, FiguresGainConventionalMemoryAndCopiesKeepEveryFact) {
  test::FixedMemory memory;
  // The expected figures are these plus 655360 bytes, which is 640 KB. A page file of 0 therefore
  // reads as 655360, not as 0.
  memory.status = {536870912ul, 1000, 0, 0, 3221225472ul, 7};
  MemoryInfo info(memory);
  EXPECT_EQ(info.getTotalRAM(), 536870912ul + 655360);
  EXPECT_EQ(info.getAvailRAM(), 1000ul + 655360);
  EXPECT_EQ(info.getTotalPageFile(), 655360ul);
  EXPECT_EQ(info.getTotalVirtual(), 3221225472ul + 655360);
  EXPECT_EQ(info.getAvailVirtual(), 7ul + 655360);

  test::FakeOsVersion version;
  version.extendedAnswer = Version(kPlatformWindowsNT, 5, 1, 2600, "", 1);
  test::FakeClock clock;
  // Four processors of family 6 with revision 0F06h: the high byte 0Fh is model 15, the low byte
  // stepping 6.
  test::FixedSystem system({4, 6, 0x0F06, 4096});
  // Refusing every leaf forces family, model and stepping to come from the system information and
  // leaves the vendor unknown.
  struct NoCpuid final : ICpuid {
    bool Execute(uint32_t, uint32_t, CpuidRegisters&) override { return false; }
  } cpuid;
  CHostFactsSources sources{&cpuid, &clock, &system, &memory, COsSources{&version, nullptr, nullptr, nullptr}};
  HostFacts original(sources);
  HostFacts copy(original);
  // Built without the fakes, so it passes the checks below only if the assignment replaces what it
  // held before.
  HostFacts assigned;
  assigned = original;
  // Construction and assignment are separate code paths, so the same checks run on both results.
  for (HostFacts* facts : {&copy, &assigned}) {
    EXPECT_STREQ(facts->getOSName(), "Windows XP Professional");
    EXPECT_EQ(facts->getCpuNumber(), 4u);
    EXPECT_EQ(facts->getCpuFamily(), 6);
    EXPECT_EQ(facts->getCpuModel(), 15);
    EXPECT_EQ(facts->getCpuStepping(), 6);
    EXPECT_EQ(facts->getTotalRAM(), 536870912ul + 655360);
    EXPECT_EQ(facts->getAvailableRAM(), 1000ul + 655360);
    EXPECT_STREQ(facts->getCpuVendor(), "Unknown Manufacturer");
  }
}

}  // namespace
}  // namespace trevlo
