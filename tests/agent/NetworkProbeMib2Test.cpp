// The Linux MIB-II agent: its tables from a fixture tree and from this
// machine, its GET and GETNEXT answers, and the network probe walking it.
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netpacket/packet.h>

#include <map>

#include "agent/NetworkProbe.h"
#include "agent/linux/Mib2Agent.h"
#include "agent/linux/Mib2Loader.h"
#include "agent/linux/Mib2Netlink.h"

namespace trevlo {
namespace {

using Ids = std::vector<uint32_t>;

// Address source with a settable list, so a test decides which IPv4 addresses ReadMib2Tables sees.
// The links come from the fixture tree and the addresses from here, which makes the tables the
// same on every machine. The live tests further down pass CNetlinkInterfaceAddresses in the same
// place.
class FixedAddresses final : public IInterfaceAddresses {
 public:
  std::vector<CInterfaceAddress> Ipv4Addresses() override { return addresses; }
  std::vector<CInterfaceAddress> addresses;
};

// The two literals are joined as they stand, so TREVLO_FIXTURES_DIR has to bring its own trailing
// slash.
const CLinuxFacts kFixture(TREVLO_FIXTURES_DIR "linux-network/");

FixedAddresses FixtureAddresses() {
  FixedAddresses fixed;
  fixed.addresses = {{1, {127, 0, 0, 1}, 8},     {2, {192, 168, 1, 20}, 24}, {2, {10, 0, 0, 5}, 8},
                     {4, {172, 16, 0, 1}, 16},   {5, {100, 64, 0, 2}, 32},   {4, {10, 0, 0, 5}, 8}};
  return fixed;
}

// An empty address gives an empty text, which is how a link without hardware address is expected
// below. PhysAddressText prints at most six bytes, so longer addresses are compared by their first
// six only.
std::string Mac(const std::vector<uint8_t>& bytes) { return PhysAddressText(bytes); }

TEST(Mib2TablesTest, ReadsTheLinksOfAFixtureTree) {
  FixedAddresses addresses = FixtureAddresses();
  const CMib2Tables tables = ReadMib2Tables(kFixture, addresses);

  // speed is in bits per second and highSpeed in millions of them, as eth1 shows with 100000000
  // and 100.
  struct Expected {
    uint32_t index;
    const char* descr;
    uint32_t type, speed, highSpeed;
    const char* mac;
    uint32_t operStatus;
  };
  const Expected expected[] = {
      {1, "lo", 24, 0, 0, "", 1},  // "unknown" operstate, up with carrier; zeros are no address
      {2, "eth0", 6, 4294967295u, 10000, "52:54:00:12:34:56", 1},  // 10 Gb/s saturates ifSpeed
      {3, "wlan0", 71, 0, 0, "3C:A9:F4:00:11:22", 2},
      {4, "eth1", 6, 100000000, 100, "52:54:00:AB:CD:EF", 1},
      {5, "ppp0", 23, 0, 0, "", 1},
      {6, "tun0", 1, 0, 0, "", 2},  // "unknown" without carrier
  };
  // The sizes must agree before the loop, because it reads both lists at the same position.
  ASSERT_EQ(tables.interfaces.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const CMib2Interface& row = tables.interfaces[i];
    SCOPED_TRACE(row.descr);
    EXPECT_EQ(row.index, expected[i].index);
    EXPECT_EQ(row.descr, expected[i].descr);
    EXPECT_EQ(row.type, expected[i].type);
    EXPECT_EQ(row.speed, expected[i].speed);
    EXPECT_EQ(row.highSpeed, expected[i].highSpeed);
    EXPECT_EQ(Mac(row.physAddress), expected[i].mac);
    EXPECT_EQ(row.operStatus, expected[i].operStatus);
  }

  // By address; an address held twice keeps its first interface.
  std::vector<std::string> rows;
  for (const CMib2Address& row : tables.addresses) {
    const std::string address = IpAddressText({row.address.begin(), row.address.end()});
    const std::string mask = IpAddressText({row.netMask.begin(), row.netMask.end()});
    rows.push_back(address + " " + std::to_string(row.ifIndex) + " " + mask);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"10.0.0.5 2 255.0.0.0", "100.64.0.2 5 255.255.255.255",
                                            "127.0.0.1 1 255.0.0.0", "172.16.0.1 4 255.255.0.0",
                                            "192.168.1.20 2 255.255.255.0"}));
}

TEST(Mib2TablesTest, LinkTypesAndOperStatus) {
  // Each pair is the kernel's link type and the ifType it must become. Several link types may
  // share one ifType, as 768 and 776 do with 131, and the last three fall back to 1, the type for
  // other links.
  const std::pair<uint32_t, uint32_t> types[] = {{1, 6},     {772, 24},  {512, 23},  {801, 71}, {32, 199},
                                                 {768, 131}, {776, 131}, {256, 28},  {774, 15}, {800, 9},
                                                 {65534, 1}, {65535, 1}, {280, 1}};
  for (const auto& [arphrd, ifType] : types) EXPECT_EQ(IfTypeOfLink(arphrd, false), ifType) << arphrd;
  // The second argument marks a wireless link. It turns link type 1 from 6 into 71, but the
  // loopback's 772 keeps 24 even when it is set.
  EXPECT_EQ(IfTypeOfLink(1, true), 71u);
  EXPECT_EQ(IfTypeOfLink(772, true), 24u);

  // Columns are the operstate text, the up flag, the carrier flag and the expected ifOperStatus. A
  // definite state decides by itself: "testing" gives 3 although the link is up with carrier. For
  // "unknown" the flags decide, and both must be set to give 1. An empty state without either flag
  // counts as down, 2.
  const std::tuple<const char*, bool, bool, uint32_t> states[] = {
      {"up", true, true, 1},         {"down", true, false, 2},      {"testing", true, true, 3},
      {"dormant", true, true, 5},    {"notpresent", false, false, 6}, {"lowerlayerdown", true, false, 7},
      {"unknown", true, true, 1},    {"unknown", true, false, 2},   {"unknown", false, true, 2},
      {"", false, false, 2}};
  for (const auto& [state, up, carrier, status] : states)
    EXPECT_EQ(OperStatusOfLink(state, up, carrier), status) << state << up << carrier;
}

class Mib2AgentTest : public ::testing::Test {
 protected:
  // The agent receives a function instead of finished tables, and the function reads the address
  // list at the moment it is called. The list is therefore filled before Init, so that a read from
  // Init onward finds all the addresses.
  Mib2AgentTest() : agent([this] { return ReadMib2Tables(kFixture, addresses); }) {
    addresses = FixtureAddresses();
    agent.Init(0);
  }

  // One request of one binding: the answer's name, or nothing with the error status.
  std::optional<Ids> Ask(uint8_t type, const Ids& name, CSnmpValue* value = nullptr) {
    std::vector<CSnmpVarBind> bindings(1);
    bindings[0].name.ids = name;
    // Both start at -1, so a query that forgets to set them is not taken for a success.
    int32_t status = -1, index = -1;
    // Query returns true for an unknown name as well; the refusal travels in the status, not in
    // the return value.
    EXPECT_TRUE(agent.Query(type, bindings, status, index));
    if (status != kSnmpNoError) {
      EXPECT_EQ(status, kSnmpNoSuchName);
      // The index counts bindings from 1, so the only binding of this request is 1, not 0.
      EXPECT_EQ(index, 1);
      EXPECT_EQ(bindings[0].name.ids, name);
      return std::nullopt;
    }
    // The value is handed out on success only; after a refusal the caller's variable stays as it
    // was.
    if (value) *value = bindings[0].value;
    return bindings[0].name.ids;
  }

  // Declared before the agent and so destroyed after it, because the agent's function refers to
  // this list.
  FixedAddresses addresses;
  CMib2Agent agent;
};

TEST_F(Mib2AgentTest, GetNextVisitsEveryInstanceInOrder) {
  std::vector<Ids> names;
  // The walk starts at a prefix that is no instance itself. Each answer becomes the next question,
  // and the refusal after the last name ends the loop.
  Ids name{1, 3, 6, 1, 2, 1};
  while (const std::optional<Ids> next = Ask(kSnmpGetNext, name)) names.push_back(name = *next);
  // Six ifTable columns and ifHighSpeed of six interfaces, three ipAddrTable columns of five addresses.
  ASSERT_EQ(names.size(), 6u * 7 + 3 * 5);
  // Vectors compare number by number from the left, which is the order GETNEXT has to follow. The
  // strict comparison also rules out a name that is served twice.
  for (size_t i = 1; i < names.size(); ++i) EXPECT_LT(names[i - 1], names[i]);
  EXPECT_EQ(names.front(), (Ids{1, 3, 6, 1, 2, 1, 2, 2, 1, 1, 1}));
  EXPECT_EQ(names.back(), (Ids{1, 3, 6, 1, 2, 1, 31, 1, 1, 1, 15, 6}));

  // From a column to its first instance, from a column's last instance to the next column's first.
  EXPECT_EQ(Ask(kSnmpGetNext, {1, 3, 6, 1, 2, 1, 2, 2, 1, 3}), (Ids{1, 3, 6, 1, 2, 1, 2, 2, 1, 3, 1}));
  // The step goes from column 3 to column 5, because column 4 is not served.
  EXPECT_EQ(Ask(kSnmpGetNext, {1, 3, 6, 1, 2, 1, 2, 2, 1, 3, 6}), (Ids{1, 3, 6, 1, 2, 1, 2, 2, 1, 5, 1}));
  // An address row is indexed by the four octets of its address, each as a number of its own.
  EXPECT_EQ(Ask(kSnmpGetNext, {1, 3, 6, 1, 2, 1, 4, 20, 1, 1}),
            (Ids{1, 3, 6, 1, 2, 1, 4, 20, 1, 1, 10, 0, 0, 5}));
  EXPECT_EQ(Ask(kSnmpGetNext, {1, 3, 6, 1, 2, 1, 4, 20, 1, 2, 192, 168, 1, 20}),
            (Ids{1, 3, 6, 1, 2, 1, 4, 20, 1, 3, 10, 0, 0, 5}));
}

TEST_F(Mib2AgentTest, AnswersWithTheColumnsTypes) {
  // A value uses either number or octets. The unused one is expected at its default, 0 or empty,
  // so a value that fills both fails the test.
  struct Case {
    Ids name;
    uint8_t type;
    int64_t number;
    std::vector<uint8_t> octets;
  };
  // The numbers after the column select the row: an interface index, or four octets of an address.
  // ppp0 (interface 5) has no hardware address, yet its instance exists and answers with an empty
  // octet string instead of an error.
  const Case cases[] = {
      {{1, 3, 6, 1, 2, 1, 2, 2, 1, 1, 2}, kAsnInteger, 2, {}},
      {{1, 3, 6, 1, 2, 1, 2, 2, 1, 2, 2}, kAsnOctetString, 0, {'e', 't', 'h', '0'}},
      {{1, 3, 6, 1, 2, 1, 2, 2, 1, 3, 3}, kAsnInteger, 71, {}},
      {{1, 3, 6, 1, 2, 1, 2, 2, 1, 5, 4}, kAsnGauge, 100000000, {}},
      {{1, 3, 6, 1, 2, 1, 2, 2, 1, 6, 2}, kAsnOctetString, 0, {0x52, 0x54, 0, 0x12, 0x34, 0x56}},
      {{1, 3, 6, 1, 2, 1, 2, 2, 1, 6, 5}, kAsnOctetString, 0, {}},
      {{1, 3, 6, 1, 2, 1, 2, 2, 1, 8, 3}, kAsnInteger, 2, {}},
      {{1, 3, 6, 1, 2, 1, 31, 1, 1, 1, 15, 2}, kAsnGauge, 10000, {}},
      {{1, 3, 6, 1, 2, 1, 4, 20, 1, 1, 172, 16, 0, 1}, kAsnIpAddress, 0, {172, 16, 0, 1}},
      {{1, 3, 6, 1, 2, 1, 4, 20, 1, 2, 172, 16, 0, 1}, kAsnInteger, 4, {}},
      {{1, 3, 6, 1, 2, 1, 4, 20, 1, 3, 172, 16, 0, 1}, kAsnIpAddress, 0, {255, 255, 0, 0}},
  };
  for (const Case& c : cases) {
    CSnmpValue value;
    // GET must return the very name it was asked for; only GETNEXT moves on.
    EXPECT_EQ(Ask(kSnmpGet, c.name, &value), c.name);
    EXPECT_EQ(value.type, c.type);
    EXPECT_EQ(value.number, c.number);
    EXPECT_EQ(value.octets, c.octets);
  }
}

TEST_F(Mib2AgentTest, UnknownNamesAndTheEndOfTheView) {
  // The column is served, but there is no interface 99.
  EXPECT_EQ(Ask(kSnmpGet, {1, 3, 6, 1, 2, 1, 2, 2, 1, 3, 99}), std::nullopt);
  // GET wants a complete instance name. The same name sent with GETNEXT is answered with the
  // column's first instance.
  EXPECT_EQ(Ask(kSnmpGet, {1, 3, 6, 1, 2, 1, 2, 2, 1, 3}), std::nullopt);
  EXPECT_EQ(Ask(kSnmpGet, {1, 3, 6, 1, 2, 1, 2, 2, 1, 4, 1}), std::nullopt);  // ifMtu is not served
  // This is the last name of the view, so nothing follows it.
  EXPECT_EQ(Ask(kSnmpGetNext, {1, 3, 6, 1, 2, 1, 31, 1, 1, 1, 15, 6}), std::nullopt);
  // The name itself exists, so it is the request type that is refused, with the same status as an
  // unknown name.
  EXPECT_EQ(Ask(0xA3, {1, 3, 6, 1, 2, 1, 2, 2, 1, 3, 1}), std::nullopt);  // a set request

  // The error names the binding; the list stays as it was asked.
  std::vector<CSnmpVarBind> bindings(2);
  // The first binding alone could be answered with interface 1, while {2} lies behind every name
  // served. One failing binding must leave the whole list untouched, including those before it.
  bindings[0].name.ids = {1, 3, 6, 1, 2, 1, 2, 2, 1, 3};
  bindings[1].name.ids = {2};
  int32_t status = 0, index = 0;
  EXPECT_TRUE(agent.Query(kSnmpGetNext, bindings, status, index));
  EXPECT_EQ(status, kSnmpNoSuchName);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(bindings[0].name.ids, (Ids{1, 3, 6, 1, 2, 1, 2, 2, 1, 3}));
}

TEST(Mib2LoaderTest, HandsOutTheBuiltInAgentForInetmib1) {
  // The list may stay empty, since this test asks the library only for its functions and never
  // queries the agent.
  FixedAddresses addresses;
  CLinuxSnmpExtensionLoader loader(kFixture, addresses);
  // Another library name gives null, which the probe reports as a failed load.
  EXPECT_EQ(loader.Load("snmpapi.dll"), nullptr);
  // The name is matched without regard to case, as Windows does with file names.
  for (const char* name : {"inetmib1.dll", "INETMIB1.DLL"}) {
    // These four functions are the ones the probe insists on before it uses a library; if one were
    // denied, the walk would never start.
    const std::unique_ptr<ISnmpExtensionLibrary> library = loader.Load(name);
    ASSERT_NE(library, nullptr);
    for (const char* function :
         {"SnmpExtensionInit", "SnmpExtensionInitEx", "SnmpExtensionQuery", "SnmpExtensionTrap"})
      EXPECT_TRUE(library->HasFunction(function)) << function;
    EXPECT_FALSE(library->HasFunction("SnmpExtensionClose"));
  }
}

// Runs the whole path at once: fixture files to tables, tables to agent, agent to loader, and the
// probe on top, whose texts are compared.
TEST(Mib2ProbeTest, TheProbeWalksTheFixtureComputer) {
  FixedAddresses addresses = FixtureAddresses();
  CLinuxSnmpExtensionLoader loader(kFixture, addresses);
  CMemoryDebugLog log;
  CComputer computer;
  CNetworkProbe(loader, log).Retrieve(computer);

  EXPECT_EQ(log.Text(), "\tRetrieving Network Adapters Informations...OK.\n");
  std::vector<std::string> rows;
  for (const CNetworkAdapter& a : computer.Network)
    rows.push_back(a.Description + "|" + a.Type + "|" + a.TypeMIB + "|" + a.Speed + "|" + a.HWAddr + "|" +
                   a.Status + "|" + a.IPAddr + "|" + a.IPNetMask);
  // The loopback, and the links without a hardware address (ppp0, tun0), are not listed;
  // eth0's 10 Gb/s come from ifHighSpeed.
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "eth0|Ethernet|ethernetCsmacd|10 Gb/s|52:54:00:12:34:56|Up|192.168.1.20|255.255.255.0",
                      "wlan0|Other (see MIB)|Radio Spread Spectrum (802.11)|0 b/s|3C:A9:F4:00:11:22|Down|"
                      "N/A|N/A",
                      "eth1|Ethernet|ethernetCsmacd|100 Mb/s|52:54:00:AB:CD:EF|Up|172.16.0.1|255.255.0.0"}));
}

// What this machine's own interfaces say, asked without our code.
struct LiveInterface {
  std::string name;
  std::string mac;
  std::vector<std::string> addresses;  // "address/mask"
};

// Joins two system calls by interface index. if_nameindex names the interfaces, including those
// without an address; getifaddrs then adds hardware and IPv4 addresses. If the second call fails,
// the names alone are returned.
std::map<uint32_t, LiveInterface> LiveInterfaces() {
  std::map<uint32_t, LiveInterface> interfaces;
  if (struct if_nameindex* names = ::if_nameindex()) {
    // The array has no length; an entry with index 0 ends it.
    for (struct if_nameindex* n = names; n->if_index; ++n) interfaces[n->if_index].name = n->if_name;
    ::if_freenameindex(names);
  }
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return interfaces;
  for (const ifaddrs* i = list; i; i = i->ifa_next) {
    // An entry may come without an address, and the family below is read through this pointer.
    if (!i->ifa_addr) continue;
    if (i->ifa_addr->sa_family == AF_PACKET) {
      // A packet-family entry carries the link's hardware address, and sll_halen tells how many of
      // its bytes count.
      const auto* link = reinterpret_cast<const sockaddr_ll*>(i->ifa_addr);
      const std::vector<uint8_t> bytes(link->sll_addr, link->sll_addr + link->sll_halen);
      // The loopback reports only zeros. Leaving them out keeps its mac empty, the same as in our
      // tables.
      if (std::any_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b != 0; }))
        interfaces[static_cast<uint32_t>(link->sll_ifindex)].mac = Mac(bytes);
    } else if (i->ifa_addr->sa_family == AF_INET && i->ifa_netmask) {
      const auto bytes = [](const sockaddr* a) {
        // sin_addr is kept in network byte order, so its bytes in memory already stand in the
        // order they are written.
        const auto* p = reinterpret_cast<const uint8_t*>(&reinterpret_cast<const sockaddr_in*>(a)->sin_addr);
        return IpAddressText({p, p + 4});
      };
      // getifaddrs gives the interface's name and not its index, so the key of the map has to be
      // looked up.
      interfaces[::if_nametoindex(i->ifa_name)].addresses.push_back(bytes(i->ifa_addr) + "/" +
                                                                    bytes(i->ifa_netmask));
    }
  }
  ::freeifaddrs(list);
  return interfaces;
}

TEST(Mib2LiveTest, TheTablesOfThisMachine) {
  CNetlinkInterfaceAddresses netlink;
  const CMib2Tables tables = ReadMib2Tables(CLinuxFacts("/"), netlink);
  const std::map<uint32_t, LiveInterface> live = LiveInterfaces();
  ASSERT_FALSE(live.empty());

  // Our tables, brought into the same form as the live map, so that both sides can be compared by
  // index.
  std::map<uint32_t, LiveInterface> ours;
  for (const CMib2Interface& row : tables.interfaces) {
    // Checked before the next line creates the entry; a second row with the same index would
    // otherwise silently overwrite the first.
    EXPECT_TRUE(ours.find(row.index) == ours.end()) << row.index;
    ours[row.index].name = row.descr;
    ours[row.index].mac = Mac(row.physAddress);
    if (row.descr == "lo") {
      EXPECT_EQ(row.type, 24u);
    }
  }
  // An address whose interface has no row would add an entry here, and the size check below would
  // then fail.
  for (const CMib2Address& row : tables.addresses)
    ours[row.ifIndex].addresses.push_back(IpAddressText({row.address.begin(), row.address.end()}) + "/" +
                                          IpAddressText({row.netMask.begin(), row.netMask.end()}));
  ASSERT_EQ(ours.size(), live.size());
  for (const auto& [index, interface] : live) {
    SCOPED_TRACE(interface.name);
    // Must come before the lookups by [], which would insert an empty interface instead of
    // reporting a missing one.
    ASSERT_TRUE(ours.count(index));
    EXPECT_EQ(ours[index].name, interface.name);
    EXPECT_EQ(ours[index].mac, interface.mac);
    std::vector<std::string> expected = interface.addresses, got = ours[index].addresses;
    // Our addresses come in address order and the system's in its own, so both lists are sorted
    // first.
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected);
  }
}

TEST(Mib2LiveTest, TheProbeOnThisMachine) {
  const CLinuxFacts facts("/");
  CNetlinkInterfaceAddresses netlink;
  CLinuxSnmpExtensionLoader loader(facts, netlink);
  CMemoryDebugLog log;
  CComputer computer;
  CNetworkProbe(loader, log).Retrieve(computer);
  EXPECT_EQ(log.Text(), "\tRetrieving Network Adapters Informations...OK.\n");

  // Every interface with a hardware address but the loopback, with its name and address.
  const std::map<uint32_t, LiveInterface> live = LiveInterfaces();
  // Counts the adapters that have to be there. Comparing it with the probe's list at the end shows
  // that nothing else was listed.
  size_t listed = 0;
  for (const auto& [index, interface] : live) {
    if (interface.name == "lo" || interface.mac.empty()) continue;
    ++listed;
    // Searched by interface index, since skipped interfaces shift the positions in the probe's
    // list.
    const auto adapter = std::find_if(computer.Network.begin(), computer.Network.end(),
                                      [&](const CNetworkAdapter& a) { return a.Index == int32_t(index); });
    ASSERT_NE(adapter, computer.Network.end()) << interface.name;
    EXPECT_EQ(adapter->Description, interface.name);
    EXPECT_EQ(adapter->HWAddr, interface.mac);
    if (!interface.addresses.empty()) {
      // The probe keeps one address per adapter, so any address of the interface is accepted,
      // provided its own mask comes with it.
      EXPECT_NE(std::find(interface.addresses.begin(), interface.addresses.end(),
                          adapter->IPAddr + "/" + adapter->IPNetMask),
                interface.addresses.end());
    }
  }
  EXPECT_EQ(computer.Network.size(), listed);
  for (const CNetworkAdapter& adapter : computer.Network) EXPECT_NE(adapter.IPAddr, "127.0.0.1");
}

}  // namespace
}  // namespace trevlo
