// The network probe's MIB-II walk over a scripted extension agent: the
// interface and address walks, the loopback and no-address rules, the texts,
// each missing entry point and a failing query.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "agent/NetworkProbe.h"

namespace trevlo {
namespace {

using Ids = std::vector<uint32_t>;

// Names under the two entries go on with a column and then a row index. kIfHighSpeed already ends
// in its column, 15, so only the interface index follows it.
const Ids kIfEntry{1, 3, 6, 1, 2, 1, 2, 2, 1};
const Ids kIpAddrEntry{1, 3, 6, 1, 2, 1, 4, 20, 1};
const Ids kIfHighSpeed{1, 3, 6, 1, 2, 1, 31, 1, 1, 1, 15};

// Name(kIfEntry, {6, 2}) gives 1.3.6.1.2.1.2.2.1.6.2, the hardware address of interface 2. The
// prefix is copied and stays unchanged.
Ids Name(const Ids& prefix, std::initializer_list<uint32_t> rest) {
  Ids name = prefix;
  name.insert(name.end(), rest);
  return name;
}

// For the numeric types; the octets stay empty. Octets below is the counterpart that leaves the
// number at its default.
CSnmpValue Value(uint8_t type, int64_t number) {
  CSnmpValue value;
  value.type = type;
  value.number = number;
  return value;
}

CSnmpValue Octets(uint8_t type, std::vector<uint8_t> octets) {
  CSnmpValue value;
  value.type = type;
  value.octets = std::move(octets);
  return value;
}

// The whole string is copied by its length, so a zero byte inside it survives; the walk test
// relies on this.
CSnmpValue Text(const std::string& text) { return Octets(kAsnOctetString, {text.begin(), text.end()}); }

struct Row {
  uint32_t index;
  int64_t type;
  std::string descr;
  int64_t speed;
  std::vector<uint8_t> physAddress;
  // Up by default, so only rows about the state have to give it.
  int64_t operStatus = 1;
};

// An extension agent answering GET and GETNEXT from a table of objects; it can
// be told to fail a query, and records what it was asked.
class ScriptedAgent final : public ISnmpExtensionAgent {
 public:
  // Each field becomes an object of its own, keyed by column first and row second. The sorted map
  // therefore runs through one column for all interfaces before the next begins, as a real agent's
  // view does.
  void Add(const Row& row) {
    objects[Name(kIfEntry, {1, row.index})] = Value(kAsnInteger, row.index);
    objects[Name(kIfEntry, {2, row.index})] = Text(row.descr);
    objects[Name(kIfEntry, {3, row.index})] = Value(kAsnInteger, row.type);
    // This column and column 7 lie between walked ones, so a step past the end of column 3 or 6
    // lands on a name outside the walk.
    objects[Name(kIfEntry, {4, row.index})] = Value(kAsnInteger, 1500);  // ifMtu, not walked
    objects[Name(kIfEntry, {5, row.index})] = Value(kAsnGauge, row.speed);
    objects[Name(kIfEntry, {6, row.index})] = Octets(kAsnOctetString, row.physAddress);
    objects[Name(kIfEntry, {7, row.index})] = Value(kAsnInteger, 1);  // ifAdminStatus
    objects[Name(kIfEntry, {8, row.index})] = Value(kAsnInteger, row.operStatus);
  }
  // The four octets of the address are the row index, so adding the same address again replaces
  // its row. The rows sort by address, not by the order of the calls.
  void AddAddress(std::array<uint8_t, 4> address, uint32_t ifIndex, std::array<uint8_t, 4> mask) {
    const auto at = [&](uint32_t column) {
      return Name(kIpAddrEntry, {column, address[0], address[1], address[2], address[3]});
    };
    objects[at(1)] = Octets(kAsnIpAddress, {address.begin(), address.end()});
    objects[at(2)] = Value(kAsnInteger, ifIndex);
    objects[at(3)] = Octets(kAsnIpAddress, {mask.begin(), mask.end()});
  }

  bool Init(uint32_t) override {
    // Counted so that a test can show that a library with a missing function was never
    // initialised.
    ++inits;
    return true;
  }
  bool Query(uint8_t requestType, std::vector<CSnmpVarBind>& bindings, int32_t& errorStatus,
             int32_t& errorIndex) override {
    // Recorded before the failure check, so a query that fails is counted too.
    requests.push_back(requestType);
    errorStatus = kSnmpNoError;
    errorIndex = 0;
    // With failFrom 2 the first query is answered and the second and all later ones return false;
    // the agent does not recover.
    if (failFrom && requests.size() >= failFrom) return false;
    for (size_t i = 0; i < bindings.size(); ++i) {
      // GET needs the exact name. Every other request type is treated as GETNEXT and takes the
      // first name strictly greater than the one asked, so the name need not exist.
      auto at = requestType == kSnmpGet ? objects.find(bindings[i].name.ids)
                                        : objects.upper_bound(bindings[i].name.ids);
      if (at == objects.end()) {
        errorStatus = kSnmpNoSuchName;
        // Error indexes count from 1, so the first binding is reported as 1.
        errorIndex = static_cast<int32_t>(i + 1);
        // Running off the end still returns true: the query worked and its status carries the
        // error. False is kept for the scripted failure above.
        return true;
      }
      bindings[i].name.ids = at->first;
      bindings[i].value = at->second;
    }
    return true;
  }

  // The map sorts its keys number by number, which is what lets upper_bound serve as GETNEXT.
  std::map<Ids, CSnmpValue> objects;
  size_t failFrom = 0;  // the first query that fails (1-based), 0 for none
  int inits = 0;
  std::vector<uint8_t> requests;
};

// A library that owns nothing but its list of missing functions. The agent and the unloaded flag
// belong to others and must outlive it.
class ScriptedLibrary final : public ISnmpExtensionLibrary {
 public:
  ScriptedLibrary(ScriptedAgent& agent, std::set<std::string> missing, bool& unloaded)
      : m_agent(agent), m_missing(std::move(missing)), m_unloaded(unloaded) {}
  // Raises the loader's flag, which is how a test sees that the probe has let go of the library.
  ~ScriptedLibrary() override { m_unloaded = true; }
  bool HasFunction(const std::string& name) const override { return !m_missing.count(name); }
  ISnmpExtensionAgent& Agent() override { return m_agent; }

 private:
  ScriptedAgent& m_agent;
  std::set<std::string> m_missing;
  bool& m_unloaded;
};

class ScriptedLoader final : public ISnmpExtensionLoader {
 public:
  explicit ScriptedLoader(ScriptedAgent& agent) : m_agent(agent) {}
  // Each load gives a new library over the same agent, with a copy of the missing names as they
  // are now. The request is recorded even if the load then fails.
  std::unique_ptr<ISnmpExtensionLibrary> Load(const std::string& name) override {
    asked.push_back(name);
    if (!loadable) return nullptr;
    return std::make_unique<ScriptedLibrary>(m_agent, missing, unloaded);
  }

  bool loadable = true;
  std::set<std::string> missing;
  bool unloaded = false;
  std::vector<std::string> asked;

 private:
  ScriptedAgent& m_agent;
};

const std::vector<uint8_t> kMac{0x00, 0x1b, 0x21, 0x3a, 0x4f, 0x5c};
// Has no line end, because the probe writes its outcome on the same line.
constexpr const char* kStart = "\tRetrieving Network Adapters Informations...";

class NetworkProbeTest : public ::testing::Test {
 protected:
  // Each run fills a new computer, but the agent, the loader and the log live as long as the test.
  // A test with several runs has to clear whatever it checks between them.
  CComputer Run() {
    CComputer computer;
    CNetworkProbe(loader, log).Retrieve(computer);
    return computer;
  }

  // Stands before the loader, which is built with a reference to it.
  ScriptedAgent agent;
  ScriptedLoader loader{agent};
  CMemoryDebugLog log;
};

// Puts an adapter into one list, so a single comparison covers all its fields and a failure prints
// them together.
std::vector<std::string> Fields(const CNetworkAdapter& a) {
  return {std::to_string(a.Index), a.Description, a.Type, a.TypeMIB, a.Speed, a.HWAddr, a.Status, a.IPAddr,
          a.IPNetMask};
}

TEST_F(NetworkProbeTest, WalksInterfacesAndAddressesOfAComputer) {
  // Has a hardware address, so it is left out for being the loopback and not for lack of an
  // address.
  agent.Add({1, 24, "Loopback interface", 10000000, {0x02, 0x00, 0x4c, 0x4f, 0x4f, 0x50}});
  // The explicit length of 25 (17 characters, the zero byte and 7 more) keeps the zero byte in the
  // string. The description must end at it.
  agent.Add({2, 6, std::string("3Com EtherLink XL\0garbage", 25), 100000000, kMac});
  agent.Add({3, 23, "WAN (PPP/SLIP) Interface", 1544000, {}});  // dial-up without hardware address
  // The double quotes in the name must come out as single ones.
  agent.Add({4, 71, "Wireless \"N\" Adapter", 54000000, {0x00, 0x0c, 0x41, 0x82, 0xb2, 0x55}, 2});
  // Type 150 has neither a short nor a MIB name, and the hardware address has four bytes; the
  // adapter is listed all the same.
  agent.Add({5, 150, "Tunnel", 999, {0xaa, 0xbb, 0xcc, 0xdd}, 3});
  agent.AddAddress({127, 0, 0, 1}, 1, {255, 0, 0, 0});
  agent.AddAddress({10, 0, 0, 7}, 2, {255, 0, 0, 0});
  agent.AddAddress({192, 168, 0, 7}, 2, {255, 255, 255, 0});  // the last address of interface 2
  agent.AddAddress({172, 16, 1, 1}, 9, {255, 255, 0, 0});     // an interface not listed
  agent.AddAddress({192, 168, 5, 1}, 4, {255, 255, 255, 0});

  const CComputer computer = Run();

  // Of the five interfaces the loopback and the one without a hardware address drop out.
  ASSERT_EQ(computer.Network.size(), 3u);
  EXPECT_EQ(Fields(computer.Network[0]),
            (std::vector<std::string>{"2", "3Com EtherLink XL", "Ethernet", "ethernetCsmacd", "100 Mb/s",
                                      "00:1B:21:3A:4F:5C", "Up", "192.168.0.7", "255.255.255.0"}));
  EXPECT_EQ(Fields(computer.Network[1]),
            (std::vector<std::string>{"4", "Wireless 'N' Adapter", "Other (see MIB)",
                                      "Radio Spread Spectrum (802.11)", "54 Mb/s", "00:0C:41:82:B2:55",
                                      "Down", "192.168.5.1", "255.255.255.0"}));
  EXPECT_EQ(Fields(computer.Network[2]),
            (std::vector<std::string>{"5", "Tunnel", "Other (see MIB)", "N/A", "999 b/s", "AA:BB:CC:DD",
                                      "Testing", "N/A", "N/A"}));
  EXPECT_EQ(log.Text(), std::string(kStart) + "OK.\n");
  EXPECT_EQ(loader.asked, std::vector<std::string>{"inetmib1.dll"});
  EXPECT_EQ(agent.inits, 1);
  // The flag is set by the library's destructor, so the library is gone by the time Retrieve
  // returns.
  EXPECT_TRUE(loader.unloaded);
  // Five interface rows and the step past them, five address rows and the step past them.
  EXPECT_EQ(agent.requests, std::vector<uint8_t>(12, kSnmpGetNext));
}

TEST_F(NetworkProbeTest, StopsWhereThePhysicalAddressColumnEnds) {
  agent.Add({1, 6, "first", 10000000, kMac});
  agent.Add({2, 6, "second", 10000000, kMac});
  // Interface 2 keeps its other columns. The step from 6.1 now finds 7.1 instead of 6.2, which
  // lies outside the hardware address column, so the walk ends and the second interface is not
  // listed.
  agent.objects.erase(Name(kIfEntry, {6, 2}));
  const CComputer computer = Run();
  ASSERT_EQ(computer.Network.size(), 1u);
  EXPECT_EQ(computer.Network[0].Description, "first");
}

TEST_F(NetworkProbeTest, SpeedTexts) {
  struct Case {
    int64_t ifSpeed;
    int64_t highSpeed;  // -1: the agent has no ifHighSpeed
    const char* text;
  };
  // Units step by 1000 and the rest is cut off, not rounded: 1544000 gives 1 Mb/s. Only exactly
  // 4294967295 counts as saturated, so 4294967294 stays at 4 Gb/s although ifHighSpeed says 10000.
  // An ifHighSpeed of 0 is no help either, and the saturated value is shown.
  const Case cases[] = {
      {100000000, -1, "100 Mb/s"}, {1544000, -1, "1 Mb/s"},      {999, -1, "999 b/s"},
      {64000, -1, "64 Kb/s"},      {0, -1, "0 b/s"},             {1000, -1, "1 Kb/s"},
      {1000000000, -1, "1 Gb/s"},  {4294967294, 10000, "4 Gb/s"},
      // A saturated ifSpeed takes the speed from ifHighSpeed (Mb/s); without it the saturated value stands.
      {4294967295, 10000, "10 Gb/s"}, {4294967295, 40000, "40 Gb/s"}, {4294967295, -1, "4 Gb/s"},
      {4294967295, 0, "4 Gb/s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The agent lives through all cases, so an ifHighSpeed left by one case would change the next.
    agent.objects.clear();
    agent.Add({7, 6, "eth", c.ifSpeed, kMac});
    // A value of 0 puts an object holding 0 into the agent, while -1 puts none; the two are
    // separate cases.
    if (c.highSpeed >= 0) agent.objects[Name(kIfHighSpeed, {7})] = Value(kAsnGauge, c.highSpeed);
    const CComputer computer = Run();
    ASSERT_EQ(computer.Network.size(), 1u);
    EXPECT_EQ(computer.Network[0].Speed, c.text);
  }
  // Called directly with a value too large for 32 bits, which ifSpeed itself could not carry.
  EXPECT_EQ(SpeedText(10000000000), "10 Gb/s");
}

TEST_F(NetworkProbeTest, EachMissingEntryPointEndsTheProbe) {
  const char* functions[] = {"SnmpExtensionInit", "SnmpExtensionInitEx", "SnmpExtensionQuery",
                             "SnmpExtensionTrap"};
  // A complete adapter is on offer, so an empty result can come only from the missing function.
  agent.Add({2, 6, "eth", 100000000, kMac});
  for (const char* function : functions) {
    SCOPED_TRACE(function);
    log.Clear();
    // Lowered for each pass; otherwise the flag raised by the first would satisfy the check in all
    // the others.
    loader.unloaded = false;
    loader.missing = {function};
    const CComputer computer = Run();
    EXPECT_TRUE(computer.Network.empty());
    EXPECT_EQ(log.Text(),
              std::string(kStart) + "Failed to load <" + function + "> function from inetmib1.dll !\n");
    // Giving up must release the library as well.
    EXPECT_TRUE(loader.unloaded);
  }
  // Only the first missing one is reported.
  loader.missing = {"SnmpExtensionQuery", "SnmpExtensionTrap"};
  log.Clear();
  Run();
  EXPECT_EQ(log.Text(),
            std::string(kStart) + "Failed to load <SnmpExtensionQuery> function from inetmib1.dll !\n");
  // Covers all five runs: the functions are checked before the agent is first called.
  EXPECT_EQ(agent.inits, 0);
  EXPECT_TRUE(agent.requests.empty());
}

TEST_F(NetworkProbeTest, ALibraryThatDoesNotLoad) {
  loader.loadable = false;
  const CComputer computer = Run();
  EXPECT_TRUE(computer.Network.empty());
  // With no library there is nothing to check for functions, so the message names the library
  // alone.
  EXPECT_EQ(log.Text(), std::string(kStart) + "Failed to load <inetmib1.dll> !\n");
}

TEST_F(NetworkProbeTest, AFailingQueryKeepsWhatWasFound) {
  agent.Add({2, 6, "first", 100000000, kMac});
  agent.Add({3, 6, "second", 100000000, kMac});
  agent.AddAddress({10, 0, 0, 2}, 2, {255, 0, 0, 0});
  agent.failFrom = 2;  // the second interface row, and everything after it
  const CComputer computer = Run();
  ASSERT_EQ(computer.Network.size(), 1u);
  EXPECT_EQ(computer.Network[0].Description, "first");
  EXPECT_EQ(computer.Network[0].IPAddr, "N/A");
  // A failed query merely ends its walk; the log does not mention it.
  EXPECT_EQ(log.Text(), std::string(kStart) + "OK.\n");
  EXPECT_EQ(agent.requests.size(), 3u);  // one answered and one failed interface query, one address query
}

TEST_F(NetworkProbeTest, AnAnswerWithAnErrorStatusEndsTheWalk) {
  // An agent without ipAddrTable: the interface walk's last step and the
  // address walk's first both run past the end of its view.
  agent.Add({2, 6, "eth", 100000000, kMac});
  const CComputer computer = Run();
  ASSERT_EQ(computer.Network.size(), 1u);
  EXPECT_EQ(computer.Network[0].IPAddr, "N/A");
  // One row, the step past it, and the address walk's only step. Here Query returns true with an
  // error status, and the probe must stop just as it does on false.
  EXPECT_EQ(agent.requests.size(), 3u);
  EXPECT_EQ(log.Text(), std::string(kStart) + "OK.\n");
}

TEST(NetworkProbeTextsTest, TypeNames) {
  struct Case {
    int64_t type;
    const char* shortName;
    const char* mibName;
  };
  // The two names are independent: types 23, 63 and 108 share the short name Dialup, while 71 has
  // a MIB name but no short one of its own.
  const Case cases[] = {
      {1, "Other (see MIB)", "Other"},
      {6, "Ethernet", "ethernetCsmacd"},
      {7, "Ethernet", "iso88023Csmacd"},
      {8, "Token Bus", "iso88024TokenBus"},
      {9, "Token Ring", "iso88025TokenRing"},
      {23, "Dialup", "ppp"},
      {24, "Loopback", "softwareLoopback"},
      {37, "ATM", "atm"},
      {56, "Other (see MIB)", "Fibre Channel"},
      {63, "Dialup", "ISDN & X.25"},
      {71, "Other (see MIB)", "Radio Spread Spectrum (802.11)"},
      {78, "Other (see MIB)", "IP Switching Opjects"},
      {108, "Dialup", "PPP Multilink Bundle"},
      {115, "Token Ring", "ISO 802.5j Fiber Token Ring"},
      {117, "Ethernet", "Gigabit Ethernet"},
      {134, "ATM", "ATM Sub Interface"},
      {142, "Other (see MIB)", "IP Forwarding Interface"},
      {162, "Other (see MIB)", "Cisco Express Forwarding Interface"},
      {0, "Other (see MIB)", "N/A"},
      {143, "Other (see MIB)", "N/A"},
      {150, "Other (see MIB)", "N/A"},
      {-1, "Other (see MIB)", "N/A"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShortTypeName(c.type), c.shortName) << c.type;
    EXPECT_EQ(MibTypeName(c.type), c.mibName) << c.type;
  }
  int named = 0;
  // Each comparison adds 0 or 1, so the sum is the number of types with a MIB name. Together with
  // the samples above it catches an entry that was lost or added, and the range also covers
  // negative types.
  for (int type = -10; type < 1000; ++type) named += MibTypeName(type) != "N/A";
  EXPECT_EQ(named, 143);
  // Each short name is kept once per type that gives it, so count tells how many types share it.
  // The samples name three Ethernet types; the count fixes the total at six.
  const std::multiset<std::string> shortNames = [] {
    std::multiset<std::string> names;
    for (int type = 0; type < 1000; ++type) names.insert(ShortTypeName(type));
    return names;
  }();
  EXPECT_EQ(shortNames.count("Ethernet"), 6u);
  EXPECT_EQ(shortNames.count("Token Ring"), 2u);
  EXPECT_EQ(shortNames.count("Token Bus"), 1u);
  EXPECT_EQ(shortNames.count("ATM"), 7u);
  EXPECT_EQ(shortNames.count("Dialup"), 14u);
  EXPECT_EQ(shortNames.count("Loopback"), 1u);
}

TEST(NetworkProbeTextsTest, StatusAndAddresses) {
  EXPECT_EQ(StatusText(1), "Up");
  EXPECT_EQ(StatusText(2), "Down");
  EXPECT_EQ(StatusText(3), "Testing");
  // Only 1 to 3 have a text. The agent can also report states such as 7, and these show as N/A.
  EXPECT_EQ(StatusText(4), "N/A");
  EXPECT_EQ(StatusText(7), "N/A");
  EXPECT_EQ(PhysAddressText({0x02, 0xfc, 0, 0, 0, 1}), "02:FC:00:00:00:01");
  // Longer addresses are cut after six bytes, while shorter ones, as in the next check, are
  // printed as they are.
  EXPECT_EQ(PhysAddressText({1, 2, 3, 4, 5, 6, 7, 8}), "01:02:03:04:05:06");
  EXPECT_EQ(PhysAddressText({0xc0, 0xa8}), "C0:A8");
  EXPECT_EQ(IpAddressText({192, 0, 2, 255}), "192.0.2.255");
}

TEST(NetworkProbeOidTest, CompareCopyAndFree) {
  const CSnmpOid column{{1, 3, 6, 1, 2, 1, 2, 2, 1, 3}};
  struct Case {
    Ids other;
    size_t n;
    // The column's number minus the other name's at the first difference, or 0 if there is none.
    int64_t result;
  };
  // The tenth number decides the second case: 3 - 6 = -3. With n = 9 the same pair gives 0. A
  // shorter name that agrees as far as it goes also gives 0, so 0 alone does not prove that a name
  // lies in the column. The last case needs a signed result wider than 32 bits.
  const Case cases[] = {
      {{1, 3, 6, 1, 2, 1, 2, 2, 1, 3, 7}, 10, 0},   // an instance of the column
      {{1, 3, 6, 1, 2, 1, 2, 2, 1, 6, 1}, 10, -3},  // the next column
      {{1, 3, 6, 1, 2, 1, 2, 2, 1, 1, 1}, 10, 2},
      {{1, 3, 6, 1, 2, 1, 2, 2, 1, 6, 1}, 9, 0},    // the first nine agree
      {{1, 3, 6, 1, 2, 1, 4, 20, 1, 1}, 10, -2},
      {{1, 3, 6}, 10, 0},                           // only min(n, both lengths) are compared
      {{}, 10, 0},
      {{1, 3, 6, 1, 2, 1, 2, 2, 1, 4000000000u}, 10, -3999999997},  // no overflow
  };
  for (const Case& c : cases) EXPECT_EQ(SnmpOidNCompare(column, CSnmpOid{c.other}, c.n), c.result);

  CSnmpVarBind binding;
  SnmpOidCopy(column, binding.name);
  EXPECT_EQ(binding.name.ids, column.ids);
  binding.value = Text("eth0");
  // Freeing returns the binding to an empty state, with no name, a null type and no octets, so
  // nothing of the old answer is left in it.
  SnmpVarBindFree(binding);
  EXPECT_TRUE(binding.name.ids.empty());
  EXPECT_EQ(binding.value.type, kAsnNull);
  EXPECT_TRUE(binding.value.octets.empty());
}

}  // namespace
}  // namespace trevlo
