#include "Mib2Tables.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace trevlo {

namespace {

// ARPHRD link types and their IANA ifType; every other link is "other" (1).
struct CLinkType {
  uint32_t arphrd;
  uint32_t ifType;
};

constexpr CLinkType kLinkTypes[] = {
    {1, 6},      // Ethernet: ethernetCsmacd
    {7, 35},     // ARCnet: arcnet
    {15, 32},    // Frame Relay DLCI: frameRelay
    {19, 37},    // ATM: atm
    {24, 144},   // IEEE 1394: ieee1394
    {32, 199},   // InfiniBand: infiniband
    {256, 28},   // SLIP, CSLIP, SLIP6, CSLIP6: slip
    {257, 28},
    {258, 28},
    {259, 28},
    {271, 5},    // X.25: rfc877x25
    {512, 23},   // PPP: ppp
    {513, 118},  // Cisco HDLC: hdlc
    {516, 16},   // LAPB: lapb
    {768, 131},  // IPIP, IP6IP6, SIT, GRE, GRE over IPv6: tunnel
    {769, 131},
    {770, 32},   // Frame Relay access device: frameRelay
    {772, 24},   // loopback: softwareLoopback
    {773, 42},   // LocalTalk: localTalk
    {774, 15},   // FDDI: fddi
    {776, 131},
    {778, 131},
    {780, 47},   // HIPPI: hippi
    {784, 56},   // Fibre Channel: fibreChannel
    {785, 56},
    {786, 56},
    {787, 56},
    {800, 9},    // Token Ring: iso88025TokenRing
    {801, 71},   // 802.11 and its monitor headers: ieee80211
    {802, 71},
    {803, 71},
    {823, 131},
};

constexpr uint32_t kArphrdEther = 1;
constexpr uint32_t kIeee80211 = 71;
constexpr uint32_t kIffUp = 0x1;
// ifSpeed is a 32-bit gauge.
constexpr uint64_t kMostSpeed = 4294967295u;

std::optional<uint64_t> Number(const std::string& text, int base = 10) {
  const char* begin = text.c_str();
  char* end = nullptr;
  const unsigned long long value = std::strtoull(begin, &end, base);
  if (end == begin || text.find('-') != std::string::npos) return std::nullopt;
  return value;
}

std::string FirstLine(std::string text) {
  const size_t end = text.find_first_of("\r\n");
  if (end != std::string::npos) text.resize(end);
  return text;
}

// "02:fc:00:00:00:01" as bytes; an address of zeros is no address.
std::vector<uint8_t> LinkAddress(const std::string& text) {
  std::vector<uint8_t> bytes;
  for (size_t at = 0; at + 2 <= text.size(); at += 3) {
    const std::optional<uint64_t> byte = Number(text.substr(at, 2), 16);
    if (!byte || *byte > 0xFF) return {};
    bytes.push_back(static_cast<uint8_t>(*byte));
  }
  if (std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; })) bytes.clear();
  return bytes;
}

std::array<uint8_t, 4> NetMask(uint8_t prefixLength) {
  const uint32_t mask = prefixLength == 0 ? 0 : ~uint32_t{0} << (32 - std::min<uint8_t>(prefixLength, 32));
  return {static_cast<uint8_t>(mask >> 24), static_cast<uint8_t>(mask >> 16), static_cast<uint8_t>(mask >> 8),
          static_cast<uint8_t>(mask)};
}

std::optional<CMib2Interface> ReadInterface(const CLinuxFacts& facts, const std::string& name) {
  const std::string folder = "sys/class/net/" + name + "/";
  const auto value = [&](const char* file) { return FirstLine(facts.ReadText(folder + file)); };
  const std::optional<uint64_t> index = Number(value("ifindex"));
  if (!index || *index == 0 || *index > 0x7FFFFFFF) return std::nullopt;

  CMib2Interface row;
  row.index = static_cast<uint32_t>(*index);
  row.descr = name;
  std::error_code error;
  const bool wireless = std::filesystem::exists(facts.Root() + folder + "wireless", error) ||
                        std::filesystem::exists(facts.Root() + folder + "phy80211", error);
  row.type = IfTypeOfLink(static_cast<uint32_t>(Number(value("type")).value_or(0xFFFF)), wireless);
  // The speed file holds Mb/s, -1 or nothing at all when the driver does not know it.
  if (const std::optional<uint64_t> mbps = Number(value("speed")); mbps && *mbps > 0) {
    row.highSpeed = static_cast<uint32_t>(std::min(*mbps, kMostSpeed));
    row.speed = static_cast<uint32_t>(std::min(row.highSpeed * uint64_t{1000000}, kMostSpeed));
  }
  row.physAddress = LinkAddress(value("address"));
  const uint64_t flags = Number(value("flags"), 16).value_or(0);
  row.operStatus = OperStatusOfLink(value("operstate"), (flags & kIffUp) != 0, value("carrier") == "1");
  return row;
}

}  // namespace

uint32_t IfTypeOfLink(uint32_t arphrdType, bool wireless) {
  if (arphrdType == kArphrdEther && wireless) return kIeee80211;
  for (const CLinkType& link : kLinkTypes)
    if (link.arphrd == arphrdType) return link.ifType;
  return 1;
}

uint32_t OperStatusOfLink(const std::string& operstate, bool up, bool carrier) {
  if (operstate == "up") return 1;
  if (operstate == "down") return 2;
  if (operstate == "testing") return 3;
  if (operstate == "dormant") return 5;
  if (operstate == "notpresent") return 6;
  if (operstate == "lowerlayerdown") return 7;
  return up && carrier ? 1 : 2;
}

CMib2Tables ReadMib2Tables(const CLinuxFacts& facts, IInterfaceAddresses& addresses) {
  CMib2Tables tables;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(facts.Root() + "sys/class/net", error))
    if (std::optional<CMib2Interface> row = ReadInterface(facts, entry.path().filename().string()))
      tables.interfaces.push_back(std::move(*row));
  std::sort(tables.interfaces.begin(), tables.interfaces.end(),
            [](const CMib2Interface& a, const CMib2Interface& b) { return a.index < b.index; });

  for (const CInterfaceAddress& address : addresses.Ipv4Addresses())
    tables.addresses.push_back({address.address, address.ifIndex, NetMask(address.prefixLength)});
  // The table is indexed by address alone: one row per address, the first
  // interface reported keeps it.
  std::stable_sort(tables.addresses.begin(), tables.addresses.end(),
                   [](const CMib2Address& a, const CMib2Address& b) { return a.address < b.address; });
  tables.addresses.erase(std::unique(tables.addresses.begin(), tables.addresses.end(),
                                     [](const CMib2Address& a, const CMib2Address& b) {
                                       return a.address == b.address;
                                     }),
                         tables.addresses.end());
  return tables;
}

}  // namespace trevlo
