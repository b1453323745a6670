// Strings of the language module the tree shows, as the tree and its tests
// name them: its title, the category nodes, the sub-nodes of a vendor and of
// a Windows device in the flat view, and its question.
#pragma once

namespace trevlo::tree_view_ids {

enum : int {
  kRootTitle = 1073,
  kVendorQuestion = 1074,  // delete vendor %1?

  kAllDevicesFlat = 1063,
  kAllDevicesMap = 1064,
  kAllSoftware = 1065,
  kLicenceCompliance = 1066,
  kSoftwareCount = 1067,
  kSearch = 1068,
  kVendors = 1069,
  kSettings = 1070,
  kOperators = 1071,
  kAccessLogs = 1072,
  kRecentChanges = 1303,
  // Its sub-nodes, one a filter (ChangeFilter 1 to 3).
  kSoftwareAdded = 1304,
  kSoftwareRemoved = 1305,
  kHardwareChanged = 1306,

  kVendorApps = 1061,
  kVendorLicences = 1062,

  kDeviceDrives = 1024,
  kDeviceGraphics = 1056,
  kDevicePrinters = 1057,
  kDeviceNetwork = 1058,
  kDeviceSoftware = 1059,
  kDeviceAccessLog = 1060,
};

}  // namespace trevlo::tree_view_ids
