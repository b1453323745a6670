// The two panes as the document sees them: the navigation tree and the list.
// The node kind of the tree is also the list's mode.
#pragma once

namespace trevlo {

class IDatabase;

enum NodeKind : int {
  NodeRoot = 0,
  NodeAllDevices = 1,
  NodeDeviceDrives = 2,
  NodeDeviceSoftware = 3,
  NodeAllSoftware = 4,
  NodeLicenceCompliance = 5,
  NodeSoftwareCount = 6,
  NodeVendors = 7,
  NodeVendor = 8,
  NodeVendorApps = 9,
  NodeSettings = 10,
  NodeAccessLogs = 11,
  NodeOperators = 12,
  NodeDeviceAccessLog = 13,
  NodeVendorLicences = 15,
  NodeSearch = 16,
  NodeDeviceGraphics = 17,
  NodeDevicePrinters = 18,
  NodeDeviceNetwork = 19,
  NodeDevice = 20,  // 20 to 38: a device, the image telling its kind
  NodeDeviceLast = 38,
};

class ITreeView {
 public:
  virtual ~ITreeView() = default;
  virtual void SetDatabase(IDatabase* database) = 0;
  // Rebuilds the whole tree from the database.
  virtual void Rebuild() = 0;
  // Selects the category node of kind (1, 7 and 12 also expanded), which
  // fills the list; other kinds select nothing.
  virtual void SelectKind(int kind) = 0;
  // The kind of the selected node; -1 when none is selected.
  virtual int CurrentNodeKind() const = 0;
};

class IListView {
 public:
  virtual ~IListView() = default;
  virtual void SetDatabase(IDatabase* database) = 0;
  // Empties the list (rows and columns).
  virtual void Clear() = 0;
  // Lines the list shows.
  virtual int ItemCount() const = 0;
};

}  // namespace trevlo
