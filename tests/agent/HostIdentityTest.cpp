// The computer's description and primary IP address: the Windows paths over
// fakes and a registry export, the Linux sources over a fixture tree and live.
#include <gtest/gtest.h>

#include "agent/linux/LinuxHostIdentity.h"
#include "agent/windows/WindowsHostIdentity.h"
#include "platform/testing/RegFileRegistry.h"
#include "tests/support/FakeWindows.h"

namespace trevlo {
namespace {

// Checks where the computer's description and primary IP address come from, and that a source that
// fails gives "N/A" together with the expected log text. The Windows tests change the fakes held
// by the fixture and then call Identity, which builds a new object over their present state. The
// Linux tests pair a fixture tree with a resolver of fixed answers, and the last one asks the
// running system.
COsVersionInfo Platform(uint32_t id) {
  COsVersionInfo info;
  info.platformId = id;
  info.majorVersion = 4;
  return info;
}

class WindowsIdentityTest : public ::testing::Test {
 protected:
  // Starts from a state in which everything succeeds: an NT platform, a registry with the Windows
  // 9x comment and a host with two addresses. Each test then breaks what it needs. A constructor
  // cannot use ASSERT, hence the EXPECT on the parsed registry.
  WindowsIdentityTest() {
    std::string error;
    registry = CRegFileRegistry::Parse(
        "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\VxD\\VNETSUP]\r\n"
        "\"Comment\"=\"Accounting PC\"\r\n",
        &error);
    EXPECT_TRUE(registry) << error;
    version.plainAnswer = Platform(kPlatformWindowsNT);
    libraries.wsock = &wsock;
    wsock.entry = CHostEntry{4, {{10, 1, 2, 3}, {192, 168, 0, 9}}};
  }
  // Made anew for each call because it is handed the registry object itself; one kept from before
  // would still refer to a registry that a test has since replaced.
  CWindowsHostIdentity Identity() { return CWindowsHostIdentity(version, *registry, libraries, log); }

  std::unique_ptr<CRegFileRegistry> registry;
  test::FakeOsVersion version;
  test::FakeLibraries libraries;
  test::FakeWsock32 wsock;
  CMemoryDebugLog log;
};

TEST_F(WindowsIdentityTest, DescriptionByFamily) {
  // An empty platform stands for a failed version call, an empty info for a failed
  // NetServerGetInfo. Both functions must be present before the call is made, so a missing
  // NetApiBufferFree alone already gives "N/A". The 9x row succeeds without netapi32.dll, since
  // its description comes from the registry.
  const struct {
    std::optional<uint32_t> platform;
    bool netapi;
    std::set<std::string> functions;
    std::optional<CServerInfo101> info;
    const char* description;
    const char* log;
  } cases[] = {
      {kPlatformWindowsNT, true, {"NetServerGetInfo", "NetApiBufferFree"}, CServerInfo101{0, "Sales laptop"},
       "Sales laptop", "OK.\n"},
      {kPlatformWindowsNT, false, {}, {}, "N/A", "Failed to load <netapi32.dll> ! "},
      {kPlatformWindowsNT, true, {"NetApiBufferFree"}, {}, "N/A",
       "Failed to load <NetServerGetInfo> function from netapi32.dll !\n"},
      {kPlatformWindowsNT, true, {"NetServerGetInfo"}, {}, "N/A",
       "Failed to load <NetApiBufferFree> function from netapi32.dll !\n"},
      {kPlatformWindowsNT, true, {"NetServerGetInfo", "NetApiBufferFree"}, {}, "N/A",
       "Failed in call to <NetServerGetInfo> function from netapi32.dll !\n"},
      {kPlatformWindows9x, false, {}, {}, "Accounting PC", "OK.\n"},
      {kPlatformWin32s, false, {}, {}, "N/A", "Failed because unsupported OS !\n"},
      {std::nullopt, false, {}, {}, "N/A", "Failed in call to <GetVersionEx> function !\n"},
  };
  for (const auto& c : cases) {
    version.plainAnswer = c.platform ? std::optional(Platform(*c.platform)) : std::nullopt;
    libraries.netapiPresent = c.netapi;
    libraries.netapiFunctions = c.functions;
    libraries.serverInfo = c.info;
    // The log is compared as a whole, so text from the row before has to go first.
    log.Clear();
    EXPECT_EQ(Identity().Description(), c.description) << c.log;
    EXPECT_EQ(log.Text(), c.log);
  }
}

TEST_F(WindowsIdentityTest, Windows9xDescriptionNeedsTheKeyAndTheValue) {
  version.plainAnswer = Platform(kPlatformWindows9x);
  std::string error;
  // First the key itself is missing, then the key is there but holds another value. The two cases
  // fail at different calls and log different lines.
  registry = CRegFileRegistry::Parse("REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software]\r\n", &error);
  EXPECT_EQ(Identity().Description(), "N/A");
  EXPECT_EQ(log.Text(), "Failed in call to <RegOpenKey> function for HKLM\\System\\CurrentControlSet\\Services\\VxD\\VNETSUP !\n");
  registry = CRegFileRegistry::Parse(
      "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\VxD\\VNETSUP]\r\n\"Other\"=\"x\"\r\n",
      &error);
  log.Clear();
  EXPECT_EQ(Identity().Description(), "N/A");
  EXPECT_EQ(log.Text(),
            "Failed in call to <RegQueryValueEx> function for HKLM\\System\\CurrentControlSet\\Services\\VxD\\VNETSUP\\Comment !\n");
}

TEST_F(WindowsIdentityTest, PrimaryAddressIsTheFirstAnswerAndTheLibraryIsAlwaysReleased) {
  EXPECT_EQ(Identity().PrimaryIPAddress(), "10.1.2.3") << "several addresses: the first one";
  EXPECT_EQ(log.Text(), "OK\n");
  // Version 1.1, with the major number in the low byte and the minor number in the high byte.
  EXPECT_EQ(wsock.requestedVersion, 0x0101);
  EXPECT_EQ(wsock.resolved, "WKS1");
  EXPECT_EQ(wsock.cleanedUp, 1);
  EXPECT_EQ(libraries.wsockUnloads, 1);
}

TEST_F(WindowsIdentityTest, EachPrimaryAddressFailureHasItsLine) {
  // The cleanups column follows one rule: WSACleanup is due once WSAStartup has succeeded, even if
  // the granted version is then refused. Rows that fail before or in WSAStartup expect 0. The
  // granted value 0x0001 reads as major 1, minor 0, which is below 1.1.
  const struct {
    const char* missing;
    bool startOk;
    uint16_t granted;
    bool hostName;
    std::optional<CHostEntry> entry;
    const char* log;
    int cleanups;
  } cases[] = {
      {"WSAStartup", true, 0x0101, true, {}, "Failed to load <WSAStartup> function from wsock32.dll !\n", 0},
      {"gethostbyname", true, 0x0101, true, {}, "Failed to load <gethostbyname> function from wsock32.dll !\n", 0},
      {"WSACleanup", true, 0x0101, true, {}, "Failed to load <WSACleanup> function from wsock32.dll !\n", 0},
      {nullptr, false, 0x0101, true, {}, "Failed in call to <WSAStartup> function from wsock32.dll !\n", 0},
      {nullptr, true, 0x0001, true, {}, "Failed because Winsock version < 1.1 !\n", 1},
      {nullptr, true, 0x0101, false, {}, "Failed in call to <gethostname> function from wsock32.dll !\n", 1},
      {nullptr, true, 0x0101, true, {}, "Failed in call to <gethostbyname> function from wsock32.dll !\n", 1},
      {nullptr, true, 0x0101, true, CHostEntry{16, {std::vector<uint8_t>(16, 1)}},
       "Failed because not 32 bits IP Address !\n", 1},
  };
  for (const auto& c : cases) {
    // A new fake for each row, because rows remove functions and the host name, and the cleanup
    // count must start from zero.
    test::FakeWsock32 fake;
    if (c.missing) fake.functions.erase(c.missing);
    fake.startOk = c.startOk;
    fake.granted = c.granted;
    if (!c.hostName) fake.hostName.reset();
    fake.entry = c.entry;
    libraries.wsock = &fake;
    // The libraries object is shared by all rows, so its count is set back by hand; each row then
    // expects exactly one unload, whatever step failed.
    libraries.wsockUnloads = 0;
    log.Clear();
    EXPECT_EQ(Identity().PrimaryIPAddress(), "N/A") << c.log;
    EXPECT_EQ(log.Text(), c.log);
    EXPECT_EQ(fake.cleanedUp, c.cleanups) << c.log;
    EXPECT_EQ(libraries.wsockUnloads, 1) << c.log;
  }
  // The pointer still leads to the last row's fake, which is gone by now. Null stands for a
  // library that cannot be loaded.
  libraries.wsock = nullptr;
  log.Clear();
  EXPECT_EQ(Identity().PrimaryIPAddress(), "N/A");
  EXPECT_EQ(log.Text(), "Failed to load <wsock32.dll> !\n");
}

// An empty answer means the host name could not be resolved. The interface name last asked for is
// kept in asked, which stays empty as long as the default route is not needed.
class FakeResolver final : public IAddressResolver {
 public:
  std::optional<std::string> HostName() override { return "vm"; }
  std::optional<std::vector<uint32_t>> Resolve(const std::string&) override { return answer; }
  std::vector<uint32_t> InterfaceAddresses(const std::string& name) override {
    asked = name;
    return interfaceAddresses;
  }
  std::optional<std::vector<uint32_t>> answer;
  std::vector<uint32_t> interfaceAddresses;
  std::string asked;
};

TEST(LinuxIdentity, DescriptionFromMachineInfo) {
  CMemoryDebugLog log;
  FakeResolver resolver;
  const CLinuxFacts desktop(std::string(TREVLO_FIXTURES_DIR) + "linux-desktop/");
  // The quotation marks inside the name belong to it and must come through unchanged.
  EXPECT_EQ(CLinuxHostIdentity(desktop, resolver, log).Description(), "Ann's \"design\" laptop");
  EXPECT_EQ(log.Text(), "OK.\n");
  const CLinuxFacts server(std::string(TREVLO_FIXTURES_DIR) + "linux-debian12/");
  EXPECT_EQ(CLinuxHostIdentity(server, resolver, log).Description(), "N/A");
}

TEST(LinuxIdentity, LoopbackAnswersGiveWayToTheDefaultRoute) {
  const CLinuxFacts facts(std::string(TREVLO_FIXTURES_DIR) + "linux-debian12/");
  const struct {
    std::optional<std::vector<uint32_t>> answer;
    std::vector<uint32_t> interfaceAddresses;
    const char* address;
  } cases[] = {
      {std::vector<uint32_t>{0x7F000101, 0x0A010203, 0x0A010204}, {}, "10.1.2.3"},
      {std::vector<uint32_t>{0x7F000101}, {0xC0000202}, "192.0.2.2"},
      {std::nullopt, {0xC0000202, 0xC0000203}, "192.0.2.2"},
      {std::vector<uint32_t>{0x7F000001}, {}, "N/A"},
      // A default route through lo: its loopback address is passed over.
      {std::vector<uint32_t>{0x7F000101}, {0x7F000001}, "N/A"},
      {std::nullopt, {0x7F000001, 0xC0000209}, "192.0.2.9"},
  };
  for (const auto& c : cases) {
    FakeResolver resolver;
    resolver.answer = c.answer;
    resolver.interfaceAddresses = c.interfaceAddresses;
    CMemoryDebugLog log;
    EXPECT_EQ(CLinuxHostIdentity(facts, resolver, log).PrimaryIPAddress(), c.address);
    // Where the resolved addresses already suffice, no interface is asked for and there is no name
    // to check.
    if (!resolver.asked.empty()) {
      EXPECT_EQ(resolver.asked, "eth0") << "the default route of the lowest metric";
    }
  }
}

TEST(LinuxIdentity, TheLiveAddressIsOneOfThisComputer) {
  CMemoryDebugLog log;
  CSystemAddressResolver resolver;
  const CLinuxFacts facts;
  CLinuxHostIdentity identity(facts, resolver, log);
  const std::string address = identity.PrimaryIPAddress();
  // Collects the addresses from both places the identity may take one from, the resolved host name
  // and the interface of the default route, without repeating its choice between them.
  std::vector<std::string> candidates;
  if (auto name = resolver.HostName())
    if (auto answer = resolver.Resolve(*name))
      for (uint32_t a : *answer) candidates.push_back(DottedAddress(a));
  for (uint32_t a : resolver.InterfaceAddresses(identity.DefaultRouteInterface())) candidates.push_back(DottedAddress(a));
  if (candidates.empty()) GTEST_SKIP() << "this computer has no IPv4 address";
  EXPECT_NE(std::find(candidates.begin(), candidates.end(), address), candidates.end()) << address;
  // rfind with position 0 matches only at the start, so a result of 0 would mean an address
  // beginning with "127.".
  EXPECT_NE(address.rfind("127.", 0), 0u);
}

}  // namespace
}  // namespace trevlo
