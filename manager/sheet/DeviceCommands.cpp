/*
 * Runs the property sheet on a CComputer held in memory and turns the way the sheet ends into a
 * document call and a hint to the caller on what to show again. The record goes back through
 * SaveDevice or AddDevice only after the sheet has ended with the matching result.
 */
#include "manager/sheet/DeviceCommands.h"

#include "manager/document/ManagerDoc.h"
#include "manager/sheet/PropSheet.h"
#include "store/Computer.h"

namespace trevlo {

DeviceCommandOutcome RunDeviceProperties(CTrevloInventoryManagerDoc& document, const std::string& deviceId,
                                         QWidget* parent) {
  IDatabase* database = document.Database();
  if (!database) return DeviceCommandOutcome::Nothing;
  const std::unique_ptr<CComputer> device = document.LoadDevice(deviceId);
  if (!device) return DeviceCommandOutcome::Nothing;  // the load has reported why

  // Declared after the device, so the sheet is destroyed before the record it works on.
  CComputerPropSheet sheet(document.Context(), document.Launcher(), parent);
  sheet.InitForDevice(*database, *device, document.AccessLevel());
  switch (sheet.Run()) {
    case kSheetOk: {
      const unsigned modified = sheet.GetModifiedPages();
      // An unmodified sheet skips the save, and a failed save gives Nothing too. Once saved,
      // General together with Comments means TreeChanged, Comments alone DevicesChanged.
      if (modified == 0 || !document.SaveDevice(*device)) return DeviceCommandOutcome::Nothing;
      // The identifier, kind and link, which place the device in the tree, are on General.
      return (modified & kPageGeneral) ? DeviceCommandOutcome::TreeChanged : DeviceCommandOutcome::DevicesChanged;
    }
    // Neither deleting nor forcing saves the record, so edits made in the sheet before are
    // dropped.
    case kSheetDelete:
      document.DeleteDevice(deviceId);
      return DeviceCommandOutcome::TreeChanged;
    case kSheetForce:
      document.ForceInventory(deviceId);
      return DeviceCommandOutcome::DevicesChanged;
    default:
      return DeviceCommandOutcome::Nothing;
  }
}

DeviceCommandOutcome RunAddDevice(CTrevloInventoryManagerDoc& document, const std::string& linkedTo,
                                  QWidget* parent) {
  IDatabase* database = document.Database();
  if (!database) return DeviceCommandOutcome::Nothing;
  CComputer device;
  // Set before the wizard is initialized, so its pages start from a record that already has its
  // link.
  device.SetLinkedTo(linkedTo);

  CComputerPropSheet sheet(document.Context(), document.Launcher(), parent);
  sheet.InitForNewDevice(*database, device, document.AccessLevel());
  if (sheet.Run() != kSheetFinish || !document.AddDevice(device)) return DeviceCommandOutcome::Nothing;
  return DeviceCommandOutcome::TreeChanged;
}

}  // namespace trevlo
