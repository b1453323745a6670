// The two panes as the document and each other see them: the navigation tree
// and the list. The node kind of the tree is also the list's mode.
#pragma once

#include <QString>
#include <QStringList>
#include <string>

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
  NodeDevice = 20,  // 20 to 41: a device, the image telling its kind
  NodeDeviceUnknown = 38,  // a new device or one of a kind the manager does not know
  NodeDeviceLast = 41,
  NodeRecentChanges = 60,  // every computer's changes, newest first
  NodeChangesOf = 61,      // one filter of them (ChangeFilter, the node's value)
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
  // The texts of the nodes from the top down to the selected one; empty when
  // none is selected.
  virtual QStringList CurrentPath() const { return {}; }
  // Selects the node at that path (which fills the list); false when the
  // tree no longer holds it.
  virtual bool SelectPath(const QStringList& path) {
    (void)path;
    return false;
  }
};

// The list's fills; an empty id or name means "none" (all devices, all
// access logs …). The defaults do nothing, for panes that only count.
class IListView {
 public:
  virtual ~IListView() = default;
  virtual void SetDatabase(IDatabase* database) = 0;
  // Empties the list (rows and columns).
  virtual void Clear() = 0;
  // Clear, and an empty document title.
  virtual void ClearAndUntitle() { Clear(); }
  // Lines the list shows.
  virtual int ItemCount() const = 0;
  // The cells of the current line; empty when there is none.
  virtual QStringList CurrentLine() const { return {}; }
  // Makes the line with those cells current and selected, else the first
  // line with the same first cell; nothing when neither is shown.
  virtual void SelectLine(const QStringList& cells) { (void)cells; }

  virtual void ShowDevices(const std::string& deviceId) { (void)deviceId; }
  virtual void ShowDrives(const std::string& deviceId) { (void)deviceId; }
  virtual void ShowAdapters(const std::string& deviceId) { (void)deviceId; }
  virtual void ShowPrinters(const std::string& deviceId) { (void)deviceId; }
  virtual void ShowNetwork(const std::string& deviceId) { (void)deviceId; }
  virtual void ShowSoftware(const std::string& deviceId) { (void)deviceId; }
  virtual void ShowCompliance() {}
  virtual void ShowSoftwareCount() {}
  virtual void ShowSettings() {}
  virtual void ShowVendors(long vendorId) { (void)vendorId; }
  virtual void ShowVendorApps(const std::string& vendorName, long vendorId) { (void)vendorName, (void)vendorId; }
  virtual void ShowVendorLicences(const std::string& vendorName, long vendorId) { (void)vendorName, (void)vendorId; }
  virtual void ShowOperators(const std::string& operatorId) { (void)operatorId; }
  virtual void ShowAccessLogs(const std::string& deviceId) { (void)deviceId; }
  // Every computer's changes (filter 0), or those of one ChangeFilter, whose
  // name the title shows.
  virtual void ShowRecentChanges(int filter, const std::string& filterName) { (void)filter, (void)filterName; }
  // Opens the search dialog, then shows what it found.
  virtual void RunSearch() {}
};

}  // namespace trevlo
