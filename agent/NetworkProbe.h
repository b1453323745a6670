// The network adapter probe: loads the MIB-II extension agent by name and
// walks its interfaces table and IP address table with GETNEXT requests, the
// way an SNMP agent would, without any network traffic. The record's texts
// (speed, type names, status, addresses) are made here too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "agent/Probes.h"
#include "platform/SnmpExtension.h"

namespace trevlo {

// Object identifier operations of the probe's own.
void SnmpOidCopy(const CSnmpOid& source, CSnmpOid& target);
// The difference of the first pair of sub-identifiers that differ, or 0 when
// the first min(n, both lengths) agree.
int64_t SnmpOidNCompare(const CSnmpOid& first, const CSnmpOid& second, size_t n);
// Releases a binding's name and value.
void SnmpVarBindFree(CSnmpVarBind& binding);

// "100 Mb/s", "64 Kb/s", ... (integer division).
std::string SpeedText(uint64_t bitsPerSecond);
// "Ethernet", "Dialup", ..., "Other (see MIB)".
std::string ShortTypeName(int64_t ifType);
// The MIB's name of an interface type; "N/A" for a type it does not know.
std::string MibTypeName(int64_t ifType);
// "Up", "Down", "Testing" or "N/A".
std::string StatusText(int64_t operStatus);
// "02:FC:00:00:00:01": the first six bytes; a shorter address gives the bytes it has.
std::string PhysAddressText(const std::vector<uint8_t>& address);
// "192.0.2.1" of the four bytes of an IpAddress; "N/A" when it has fewer.
std::string IpAddressText(const std::vector<uint8_t>& address);

class CNetworkProbe final : public IAdapterProbe {
 public:
  CNetworkProbe(ISnmpExtensionLoader& loader, IDebugLog& log) : m_loader(loader), m_log(log) {}

  // Fills the Network list.
  void Retrieve(CComputer& computer) override;

 private:
  void WalkInterfaces(ISnmpExtensionAgent& agent, CComputer& computer);
  void WalkAddresses(ISnmpExtensionAgent& agent, CComputer& computer);
  std::string Speed(ISnmpExtensionAgent& agent, int64_t ifIndex, uint32_t ifSpeed);

  ISnmpExtensionLoader& m_loader;
  IDebugLog& m_log;
};

}  // namespace trevlo
