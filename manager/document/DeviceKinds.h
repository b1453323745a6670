// The device kinds of Hardware.Type, with their names (fixed English texts,
// whatever the language module) and the icons the device sheet shows.
#pragma once

#include <cstdint>

#include "store/Computer.h"

namespace trevlo {

enum : uint32_t {
  kKindWindowsWorkstation = kWorkstation,
  kKindWindowsServer = kServer,
  kKindWindowsNotebook = kPortable,
  kKindUserWorkgroup = 17,
  kKindLinuxWorkstation = kLinuxWorkstation,
  kKindLinuxServer = kLinuxServer,
  kKindLinuxNotebook = kLinuxPortable,
  kKindNewDevice = 1000,
  // Not a kind: the device sheet's titles pass it for "the kind of the device shown".
  kKindOfShownDevice = 1001,
};

// Kinds 0 to 17 are entered by hand (0 to 2 also written by the agent on
// Windows); 18 to 20 only the agent writes, on Linux.
constexpr uint32_t kHandEnteredKindCount = 18;

const char* DeviceKindName(uint32_t kind);
int DeviceKindIcon(uint32_t kind);

// The agent's kinds, 0 to 2 (Windows) and 18 to 20 (Linux): computers the agent
// inventories. Their collected values are read-only, only they have the lists
// (drives, adapters, printers, software, access log), and only they can be
// asked for a new inventory.
inline bool IsAgentKind(uint32_t kind) { return kind <= kKindWindowsNotebook || IsLinuxAgentKind(kind); }

}  // namespace trevlo
