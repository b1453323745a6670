// The inventory record of one computer (CComputer, in the Hardware table's
// file) and its entries, each beside the description of its table.
#pragma once

#include <cstdint>

#include "store/RecordText.h"
#include "store/tables/Hardware.h"

namespace trevlo {

// Device kinds the agents write: workstation, server or portable computer,
// in the kinds of the system the agent runs on (Windows 0 to 2, Linux 18 to 20).
enum DeviceKind : uint32_t {
  kWorkstation = 0,
  kServer = 1,
  kPortable = 2,
  kLinuxWorkstation = 18,
  kLinuxServer = 19,
  kLinuxPortable = 20,
};

inline bool IsLinuxAgentKind(uint32_t kind) { return kind >= kLinuxWorkstation && kind <= kLinuxPortable; }

// The portable computer of the same system as kind.
inline uint32_t PortableKindOf(uint32_t kind) { return IsLinuxAgentKind(kind) ? kLinuxPortable : kPortable; }

}  // namespace trevlo
