// The inventory record of one computer (CComputer, in the Hardware table's
// file) and its entries, each beside the description of its table.
#pragma once

#include <cstdint>

#include "store/RecordText.h"
#include "store/tables/Hardware.h"

namespace trevlo {

// Device kinds the agents write.
enum DeviceKind : uint32_t { kWorkstation = 0, kServer = 1, kPortable = 2 };

}  // namespace trevlo
