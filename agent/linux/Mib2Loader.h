// The extension agent loader of Linux. Linux has no "inetmib1.dll"; asked
// for it, the loader hands out the suite's own MIB-II agent over the
// system's interfaces, so that the network probe walks them unchanged. Any
// other library cannot be loaded.
#pragma once

#include "agent/linux/Mib2Tables.h"
#include "platform/SnmpExtension.h"

namespace trevlo {

class CLinuxSnmpExtensionLoader final : public ISnmpExtensionLoader {
 public:
  CLinuxSnmpExtensionLoader(const CLinuxFacts& facts, IInterfaceAddresses& addresses)
      : m_facts(facts), m_addresses(addresses) {}

  std::unique_ptr<ISnmpExtensionLibrary> Load(const std::string& name) override;

 private:
  const CLinuxFacts& m_facts;
  IInterfaceAddresses& m_addresses;
};

}  // namespace trevlo
