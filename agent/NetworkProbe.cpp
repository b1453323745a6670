/*
 * Reads the network adapters through an SNMP extension agent and adds them to the computer's
 * Network list. Retrieve loads the library, checks its functions, starts the agent and runs two
 * table walks: the first creates adapters, the second gives them addresses by interface index. In
 * both walks a row of bindings is also the cursor, since the names left by one get-next answer are
 * where the next request starts. The text functions turn a row's numbers and octets into the
 * strings an adapter stores.
 */
#include "NetworkProbe.h"

#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <utility>

#include "platform/TextUtil.h"

namespace trevlo {

namespace {

// Columns of ifTable and ipAddrTable (RFC 1213) and ifHighSpeed of ifXTable (IF-MIB).
const CSnmpOid kIfIndex{{1, 3, 6, 1, 2, 1, 2, 2, 1, 1}};
const CSnmpOid kIfDescr{{1, 3, 6, 1, 2, 1, 2, 2, 1, 2}};
const CSnmpOid kIfType{{1, 3, 6, 1, 2, 1, 2, 2, 1, 3}};
const CSnmpOid kIfSpeed{{1, 3, 6, 1, 2, 1, 2, 2, 1, 5}};
const CSnmpOid kIfPhysAddress{{1, 3, 6, 1, 2, 1, 2, 2, 1, 6}};
const CSnmpOid kIfOperStatus{{1, 3, 6, 1, 2, 1, 2, 2, 1, 8}};
const CSnmpOid kIpAdEntAddr{{1, 3, 6, 1, 2, 1, 4, 20, 1, 1}};
const CSnmpOid kIpAdEntIfIndex{{1, 3, 6, 1, 2, 1, 4, 20, 1, 2}};
const CSnmpOid kIpAdEntNetMask{{1, 3, 6, 1, 2, 1, 4, 20, 1, 3}};
const CSnmpOid kIfHighSpeed{{1, 3, 6, 1, 2, 1, 31, 1, 1, 1, 15}};

constexpr const char* kLibrary = "inetmib1.dll";
// The ifType of loopback interfaces, which WalkInterfaces leaves out.
constexpr int64_t kSoftwareLoopback = 24;
// ifSpeed cannot tell more than this; IF-MIB then gives the speed in Mb/s.
constexpr uint32_t kSaturatedSpeed = 4294967295u;

struct CTypeName {
  int64_t type;
  const char* text;
};

// ifType values with their MIB names.
constexpr CTypeName kMibTypeNames[] = {
    {1, "Other"}, {2, "regular1822"}, {3, "hdh1822"}, {4, "ddnX25"}, {5, "rfc877x25"},
    {6, "ethernetCsmacd"}, {7, "iso88023Csmacd"}, {8, "iso88024TokenBus"}, {9, "iso88025TokenRing"},
    {10, "iso88026Man"}, {11, "starLan"}, {12, "proteon10Mbit"}, {13, "proteon80Mbit"},
    {14, "hyperchannel"}, {15, "fddi"}, {16, "lapb"}, {17, "sdlc"}, {18, "ds1"}, {19, "e1"},
    {20, "basicISDN"}, {21, "primaryISDN"}, {22, "propPointToPointSerial"}, {23, "ppp"},
    {24, "softwareLoopback"}, {25, "eon"}, {26, "ethernet-3Mbit"}, {27, "nsip"}, {28, "slip"},
    {29, "ultra"}, {30, "ds3"}, {31, "sip"}, {32, "frame-relay"}, {33, "rs232"}, {34, "para"},
    {35, "arcnet"}, {36, "arcnetPlus"}, {37, "atm"}, {38, "miox25"}, {39, "sonet"}, {40, "x25ple"},
    {41, "iso88022llc"}, {42, "localTalk"}, {43, "smdsDxi"}, {44, "frameRelayService"}, {45, "v35"},
    {46, "hssi"}, {47, "hippi"}, {48, "modem"}, {49, "aal5"}, {50, "sonetPath"}, {51, "sonetVT"},
    {52, "smdsIcip"}, {53, "propVirtual"}, {54, "propMultiplexor"}, {55, "100BaseVG"},
    {56, "Fibre Channel"}, {57, "HIPPI Interface"}, {58, "Obsolete for FrameRelay"},
    {59, "ATM Emulation of 802.3 LAN"}, {60, "ATM Emulation of 802.5 LAN"},
    {61, "ATM Emulation of a Circuit"}, {62, "FastEthernet (100BaseT)"}, {63, "ISDN & X.25"},
    {64, "CCITT V.11/X.21"}, {65, "CCITT V.36"}, {66, "CCITT G703 at 64Kbps"},
    {67, "Obsolete G702 see DS1-MIB"}, {68, "SNA QLLC"}, {69, "Full Duplex Fast Ethernet (100BaseFX)"},
    {70, "Channel"}, {71, "Radio Spread Spectrum (802.11)"}, {72, "IBM System 360/370 OEMI Channel"},
    {73, "IBM Enterprise Systems Connection"}, {74, "Data Link Switching"}, {75, "ISDN S/T Interface"},
    {76, "ISDN U Interface"}, {77, "Link Access Protocol D (LAPD)"}, {78, "IP Switching Opjects"},
    {79, "Remote Source Route Bridging"}, {80, "ATM Logical Port"}, {81, "AT&T DS0 Point (64 Kbps)"},
    {82, "AT&T Group of DS0 on a single DS1"}, {83, "BiSync Protocol (BSC)"}, {84, "Asynchronous Protocol"},
    {85, "Combat Net Radio"}, {86, "ISO 802.5r DTR"}, {87, "Ext Pos Loc Report Sys"},
    {88, "Apple Talk Remote Access Protocol"}, {89, "Proprietary Connectionless Protocol"},
    {90, "CCITT-ITU X.29 PAD Protocol"}, {91, "CCITT-ITU X.3 PAD Facility"},
    {92, "MultiProtocol Connection over Frame/Relay"}, {93, "CCITT-ITU X213"},
    {94, "Asymetric Digitial Subscriber Loop (ADSL)"}, {95, "Rate-Adapt Digital Subscriber Loop (RDSL)"},
    {96, "Symetric Digitial Subscriber Loop (SDSL)"},
    {97, "Very High Speed Digitial Subscriber Loop (HDSL)"}, {98, "ISO 802.5 CRFP"},
    {99, "Myricom Myrinet"}, {100, "Voice recEive and transMit (voiceEM)"},
    {101, "Voice Foreign eXchange Office (voiceFXO)"}, {102, "Voice Foreign eXchange Station (voiceFXS)"},
    {103, "Voice Encapulation"}, {104, "Voice Over IP Encapulation"}, {105, "ATM DXI"}, {106, "ATM FUNI"},
    {107, "ATM IMA"}, {108, "PPP Multilink Bundle"}, {109, "IBM IP over CDLC"},
    {110, "IBM Common Link Access to Workstation"}, {111, "IBM Stack to Stack"},
    {112, "IBM Virtual IP Address (VIPA)"}, {113, "IBM Multi-Protocol Channel Support"},
    {114, "IBM IP over ATM"}, {115, "ISO 802.5j Fiber Token Ring"},
    {116, "IBM Twinaxial Data Link Control (TDLC)"}, {117, "Gigabit Ethernet"},
    {118, "Higher Data Link Control (HDLC)"}, {119, "Link Access Protocol F (LAPF)"}, {120, "CCITT V.37"},
    {121, "CCITT X.25 Multi-Link Protocol"}, {122, "CCITT X.25 Hunt Group"}, {123, "Transp HDLC"},
    {124, "Interleave Channel"}, {125, "Fast Channel"}, {126, "IP (for APPN HPR in IP Networks)"},
    {127, "CATV MAC Layer"}, {128, "CATV Downstream Interface"}, {129, "CATV Upstream Interface"},
    {130, "Avalon Parallel Processor"}, {131, "Encapsulation Interface"}, {132, "Coffee Pot"},
    {133, "Circuit Emulation Service"}, {134, "ATM Sub Interface"},
    {135, "Layer 2 Virtual LAN using 802.1Q"}, {136, "Layer 3 Virtual LAN using IP"},
    {137, "Layer 3 Virtual LAN using IPX"}, {138, "IP Over Power Lines"}, {139, "Multi-Media Mail over IP"},
    {140, "Dynamic synchronous Transfer Mode (DTM)"}, {141, "Data Communications Network"},
    {142, "IP Forwarding Interface"}, {162, "Cisco Express Forwarding Interface"},
};

// The initializer_list does not own its numbers. Their arrays live as long as the table because
// the rows are brace-initialised in place at namespace scope; a list copied out of a temporary row
// would be left dangling.
struct CShortTypeName {
  const char* text;
  std::initializer_list<int64_t> types;
};

// Tested in this order; every other type is "Other (see MIB)".
const CShortTypeName kShortTypeNames[] = {
    {"Ethernet", {6, 7, 26, 62, 69, 117}},
    {"Token Ring", {9, 115}},
    {"Token Bus", {8}},
    {"ATM", {37, 49, 105, 106, 107, 114, 134}},
    {"Dialup", {20, 21, 23, 63, 75, 76, 77, 81, 82, 94, 95, 96, 97, 108}},
    {"Loopback", {24}},
};

// Whether a binding's name is still inside a column: its first sub-identifiers are the column's.
bool InColumn(const CSnmpVarBind& binding, const CSnmpOid& column) {
  // The instance part after the column is ignored: a name ending in 2.2.1.3.7 is inside kIfType,
  // one ending in 2.2.1.5.1 is not.
  return SnmpOidNCompare(binding.name, column, column.ids.size()) == 0;
}

// The order of the arguments fixes the indexes by which the walks read the row, so a column added
// or moved here means changing those indexes too.
std::vector<CSnmpVarBind> Bindings(std::initializer_list<const CSnmpOid*> columns) {
  std::vector<CSnmpVarBind> bindings(columns.size());
  size_t i = 0;
  for (const CSnmpOid* column : columns) SnmpOidCopy(*column, bindings[i++].name);
  return bindings;
}

// The vector is empty afterwards, so a row must not be indexed once it has been freed.
void FreeBindings(std::vector<CSnmpVarBind>& bindings) {
  for (CSnmpVarBind& binding : bindings) SnmpVarBindFree(binding);
  bindings.clear();
}

// One request; an answer with an error status counts as a failed query.
bool Ask(ISnmpExtensionAgent& agent, uint8_t requestType, std::vector<CSnmpVarBind>& bindings) {
  int32_t errorStatus = kSnmpNoError, errorIndex = 0;
  return agent.Query(requestType, bindings, errorStatus, errorIndex) && errorStatus == kSnmpNoError;
}

// The octets of a DisplayString up to the first zero byte.
std::string DisplayText(const std::vector<uint8_t>& octets) {
  const auto end = std::find(octets.begin(), octets.end(), uint8_t{0});
  return std::string(octets.begin(), end);
}

// The system's tick count: milliseconds since it started, wrapping at 32 bits.
uint32_t TickCount() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  // The cast keeps the low 32 bits, so the count starts again from 0 after about 49.7 days.
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

}  // namespace

void SnmpOidCopy(const CSnmpOid& source, CSnmpOid& target) { target.ids = source.ids; }

int64_t SnmpOidNCompare(const CSnmpOid& first, const CSnmpOid& second, size_t n) {
  // Only the length both names share is compared, at most n parts, so a name that is the beginning
  // of the other compares as equal.
  const size_t count = std::min({n, first.ids.size(), second.ids.size()});
  // The parts are widened before subtracting to keep the sign: 1 against 2 gives -1, where
  // unsigned 32-bit arithmetic would give 4294967295.
  for (size_t i = 0; i < count; ++i)
    if (first.ids[i] != second.ids[i]) return int64_t{first.ids[i]} - int64_t{second.ids[i]};
  return 0;
}

void SnmpVarBindFree(CSnmpVarBind& binding) {
  // Swapping with an empty temporary gives up the memory as well; clear would keep the capacity.
  std::vector<uint32_t>().swap(binding.name.ids);
  std::vector<uint8_t>().swap(binding.value.octets);
  binding.value = CSnmpValue();
}

// Picks the largest unit that gives at least 1 and drops the remainder: 999 gives "999 b/s", 56000
// gives "56 Kb/s" and 54,500,000 gives "54 Mb/s".
std::string SpeedText(uint64_t bitsPerSecond) {
  const uint64_t n = bitsPerSecond;
  // %lu expects an unsigned long, which need not be the same type as uint64_t.
  const auto ulong = [](uint64_t count) { return static_cast<unsigned long>(count); };
  if (n >= 1000000000) return Format("%lu Gb/s", ulong(n / 1000000000));
  if (n >= 1000000) return Format("%lu Mb/s", ulong(n / 1000000));
  if (n < 1000) return Format("%lu b/s", ulong(n));
  return Format("%lu Kb/s", ulong(n / 1000));
}

std::string ShortTypeName(int64_t ifType) {
  // The first row that lists the type wins, so a number added to two rows would show the earlier
  // name. Type 71 is in no row and gets the closing text.
  for (const CShortTypeName& row : kShortTypeNames)
    if (std::find(row.types.begin(), row.types.end(), ifType) != row.types.end()) return row.text;
  return "Other (see MIB)";
}

std::string MibTypeName(int64_t ifType) {
  // The table jumps from 142 to 162, so a type such as 150 falls through to kNotAvailable.
  for (const CTypeName& row : kMibTypeNames)
    if (row.type == ifType) return row.text;
  return kNotAvailable;
}

std::string StatusText(int64_t operStatus) {
  switch (operStatus) {
    case 1: return "Up";
    case 2: return "Down";
    case 3: return "Testing";
    // Covers the remaining status numbers, 4 and above as well as 0.
    default: return kNotAvailable;
  }
}

std::string PhysAddressText(const std::vector<uint8_t>& address) {
  std::string text;
  // The first octet goes without a colon and later ones bring their own, so 00 1A 2B becomes
  // "00:1A:2B". Octets after the sixth are dropped, and an empty address gives an empty text.
  for (size_t i = 0; i < address.size() && i < 6; ++i) text += Format(i ? ":%02X" : "%02X", address[i]);
  return text;
}

std::string IpAddressText(const std::vector<uint8_t>& address) {
  // The four bytes are indexed below without a further check; longer input is cut to its first
  // four.
  if (address.size() < 4) return kNotAvailable;
  return Format("%d.%d.%d.%d", address[0], address[1], address[2], address[3]);
}

void CNetworkProbe::Retrieve(CComputer& computer) {
  m_log.Write("\tRetrieving Network Adapters Informations...");
  std::unique_ptr<ISnmpExtensionLibrary> library = m_loader.Load(kLibrary);
  if (!library) {
    m_log.Printf("Failed to load <%s> !\n", kLibrary);
    return;
  }
  // All four names are checked before the agent is started, although only Init and Query are
  // called here, so a library lacking one of them is given up before any call into it.
  for (const char* function :
       {"SnmpExtensionInit", "SnmpExtensionInitEx", "SnmpExtensionQuery", "SnmpExtensionTrap"}) {
    if (!library->HasFunction(function)) {
      m_log.Printf("Failed to load <%s> function from %s !\n", function, kLibrary);
      return;
    }
  }
  ISnmpExtensionAgent& agent = library->Agent();
  agent.Init(TickCount());
  // The interfaces must come first: WalkAddresses adds no adapters and only completes those
  // already in the list.
  WalkInterfaces(agent, computer);
  WalkAddresses(agent, computer);
  // The agent reference comes from the library and must not be used after this. Both walks have
  // freed their bindings by now.
  library.reset();
  m_log.Write("OK.\n");
}

void CNetworkProbe::WalkInterfaces(ISnmpExtensionAgent& agent, CComputer& computer) {
  // The indexes used below follow this order: 0 type, 1 hardware address, 2 speed, 3 description,
  // 4 index, 5 status.
  std::vector<CSnmpVarBind> row =
      Bindings({&kIfType, &kIfPhysAddress, &kIfSpeed, &kIfDescr, &kIfIndex, &kIfOperStatus});
  while (Ask(agent, kSnmpGetNext, row) && InColumn(row[0], kIfType)) {
    const int64_t type = row[0].value.number;
    // Skipping with continue does not stall the walk, because the row already holds the names for
    // the next request.
    if (type == kSoftwareLoopback) continue;
    if (!InColumn(row[1], kIfPhysAddress)) break;
    // An interface without a hardware address (a dial-up line) is not recorded.
    const std::vector<uint8_t>& physAddress = row[1].value.octets;
    if (physAddress.empty()) continue;
    const int64_t index = row[4].value.number;
    CNetworkAdapter adapter;
    // The stored index is the key by which WalkAddresses finds this adapter again. Speed may send
    // a request of its own, but with separate bindings, so this walk's position is not disturbed.
    adapter.Set(static_cast<int32_t>(index), DisplayText(row[3].value.octets), ShortTypeName(type),
                MibTypeName(type), Speed(agent, index, static_cast<uint32_t>(row[2].value.number)),
                PhysAddressText(physAddress), StatusText(row[5].value.number));
    computer.Network.push_back(std::move(adapter));
  }
  FreeBindings(row);
}

void CNetworkProbe::WalkAddresses(ISnmpExtensionAgent& agent, CComputer& computer) {
  std::vector<CSnmpVarBind> row = Bindings({&kIpAdEntIfIndex, &kIpAdEntAddr, &kIpAdEntNetMask});
  // The first two columns decide where the table ends; the mask is checked only for its length.
  while (Ask(agent, kSnmpGetNext, row) && InColumn(row[0], kIpAdEntIfIndex) &&
         InColumn(row[1], kIpAdEntAddr)) {
    const std::vector<uint8_t>& address = row[1].value.octets;
    const std::vector<uint8_t>& netMask = row[2].value.octets;
    // Without four bytes in both, IpAddressText would put kNotAvailable over an address stored
    // earlier.
    if (address.size() < 4 || netMask.size() < 4) continue;
    // The table is ordered by address, so the last address of an interface wins.
    const int64_t ifIndex = row[0].value.number;
    const auto adapter = std::find_if(computer.Network.begin(), computer.Network.end(),
                                      [&](const CNetworkAdapter& a) { return a.Index == ifIndex; });
    if (adapter != computer.Network.end())
      adapter->SetAddress(IpAddressText(address), IpAddressText(netMask));
  }
  FreeBindings(row);
}

// ifSpeed as text; where it is saturated, the interface's ifHighSpeed (Mb/s)
// tells the real speed of a faster link.
std::string CNetworkProbe::Speed(ISnmpExtensionAgent& agent, int64_t ifIndex, uint32_t ifSpeed) {
  if (ifSpeed != kSaturatedSpeed) return SpeedText(ifSpeed);
  std::vector<CSnmpVarBind> highSpeed = Bindings({&kIfHighSpeed});
  // A plain get needs the full instance name, so the interface index is appended to the column:
  // interface 3 asks for the name ending in 1.15.3.
  highSpeed[0].name.ids.push_back(static_cast<uint32_t>(ifIndex));
  // Kept as a copy because the query may change the binding's name; comparing the two afterwards
  // shows whether the answer belongs to this interface.
  const CSnmpOid asked = highSpeed[0].name;
  uint64_t bitsPerSecond = ifSpeed;
  // An ifHighSpeed of 10000 becomes 10,000,000,000 and prints as "10 Gb/s". If the query fails,
  // answers for another name or gives 0, the saturated value stays and prints as "4 Gb/s".
  if (Ask(agent, kSnmpGet, highSpeed) && highSpeed[0].name.ids == asked.ids && highSpeed[0].value.number > 0)
    bitsPerSecond = static_cast<uint64_t>(highSpeed[0].value.number) * 1000000;
  FreeBindings(highSpeed);
  return SpeedText(bitsPerSecond);
}

}  // namespace trevlo
