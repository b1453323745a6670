// The device kinds of Hardware.Type, with their names (fixed English texts,
// whatever the language module) and the icons the device sheet shows.
#pragma once

#include <cstdint>

namespace trevlo {

enum : uint32_t {
  kKindWindowsWorkstation = 0,
  kKindWindowsServer = 1,
  kKindWindowsNotebook = 2,
  kKindUserWorkgroup = 17,
  kKindNewDevice = 1000,
  // Not a kind: the device sheet's titles pass it for "the kind of the device shown".
  kKindOfShownDevice = 1001,
};

const char* DeviceKindName(uint32_t kind);
int DeviceKindIcon(uint32_t kind);

// Kinds 0 to 2: inventoried by the agent; their collected values are read-only.
inline bool IsWindowsKind(uint32_t kind) { return kind <= kKindWindowsNotebook; }

}  // namespace trevlo
