// The kernel's IPv4 addresses, asked from the routing netlink socket (one
// address dump), for the interfaces table's stand-in agent.
#pragma once

#include "agent/linux/Mib2Tables.h"

namespace trevlo {

class CNetlinkInterfaceAddresses final : public IInterfaceAddresses {
 public:
  // Empty when the kernel cannot be asked.
  std::vector<CInterfaceAddress> Ipv4Addresses() override;
};

}  // namespace trevlo
