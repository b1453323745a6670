// The rows of MIB-II's interfaces table and IP address table (RFC 1213, with
// ifHighSpeed of IF-MIB) as Linux knows them: the links of sys/class/net,
// read through a root folder, and the IPv4 addresses the kernel holds.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/linux/Facts.h"

namespace trevlo {

struct CMib2Interface {
  uint32_t index = 0;  // ifIndex
  std::string descr;   // ifDescr: the interface name
  uint32_t type = 1;   // ifType (IANA)
  uint32_t speed = 0;  // ifSpeed, bits per second, 0 when unknown, at most 4,294,967,295
  uint32_t highSpeed = 0;            // ifHighSpeed, Mb/s
  std::vector<uint8_t> physAddress;  // ifPhysAddress, empty when the link has none
  uint32_t operStatus = 2;           // ifOperStatus (IF-MIB values)
};

struct CMib2Address {
  std::array<uint8_t, 4> address{};  // ipAdEntAddr
  uint32_t ifIndex = 0;              // ipAdEntIfIndex
  std::array<uint8_t, 4> netMask{};  // ipAdEntNetMask
};

// Ordered as the tables are: interfaces by index, addresses by address.
struct CMib2Tables {
  std::vector<CMib2Interface> interfaces;
  std::vector<CMib2Address> addresses;
};

// An IPv4 address of an interface.
struct CInterfaceAddress {
  uint32_t ifIndex = 0;
  std::array<uint8_t, 4> address{};
  uint8_t prefixLength = 0;
};

// The kernel's IPv4 addresses; an interface so that tests can give fixed ones.
class IInterfaceAddresses {
 public:
  virtual ~IInterfaceAddresses() = default;
  virtual std::vector<CInterfaceAddress> Ipv4Addresses() = 0;
};

// ifType of a link: its ARPHRD type, wireless Ethernet being 802.11.
uint32_t IfTypeOfLink(uint32_t arphrdType, bool wireless);
// ifOperStatus of sys/class/net's operstate; "unknown" (a driver that does
// not report it, such as the loopback's) is up when the link is up and has
// its carrier.
uint32_t OperStatusOfLink(const std::string& operstate, bool up, bool carrier);

CMib2Tables ReadMib2Tables(const CLinuxFacts& facts, IInterfaceAddresses& addresses);

}  // namespace trevlo
