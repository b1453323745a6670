// The MIB-II extension agent of Windows ("inetmib1.dll"), loaded by name and
// asked in-process through its entry points, the way the SNMP service asks
// it: the suite's records are converted to the variable bindings of snmp.h
// (memory from snmpapi.dll's allocator, which the agent reallocates) and back.
#pragma once

#include "platform/SnmpExtension.h"

namespace trevlo {

class CWin32SnmpExtensionLoader final : public ISnmpExtensionLoader {
 public:
  std::unique_ptr<ISnmpExtensionLibrary> Load(const std::string& name) override;
};

}  // namespace trevlo
