// The device commands the tree and the list share: the property sheet on a
// device (800) with what its result asks for, and adding a device (820).
#pragma once

#include <string>

class QWidget;

namespace trevlo {

class CTrevloInventoryManagerDoc;

// What the caller shows afterwards.
enum class DeviceCommandOutcome {
  Nothing,         // cancelled, unchanged, or the device could not be loaded
  DevicesChanged,  // values saved or inventory forced: show the devices again
  TreeChanged,     // identifier, kind or link saved, a device deleted or added: refresh(1)
};

// Opens the sheet on deviceId and saves, deletes or forces as it ends.
DeviceCommandOutcome RunDeviceProperties(CTrevloInventoryManagerDoc& document, const std::string& deviceId,
                                         QWidget* parent);
// The add-device wizard; the new device hangs from linkedTo (empty: the root).
DeviceCommandOutcome RunAddDevice(CTrevloInventoryManagerDoc& document, const std::string& linkedTo,
                                  QWidget* parent);

}  // namespace trevlo
