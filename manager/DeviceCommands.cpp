#include "manager/DeviceCommands.h"

// Placeholder until the device sheet lands.
namespace trevlo {

DeviceCommandOutcome RunDeviceProperties(CTrevloInventoryManagerDoc&, const std::string&, QWidget*) {
  return DeviceCommandOutcome::Nothing;
}
DeviceCommandOutcome RunAddDevice(CTrevloInventoryManagerDoc&, const std::string&, QWidget*) {
  return DeviceCommandOutcome::Nothing;
}

}  // namespace trevlo
