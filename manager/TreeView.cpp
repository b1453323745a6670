/*
 * Builds the navigation tree and tells listeners which node is selected. Rebuild() empties the
 * tree, adds the category nodes under one root, and, once SetDatabase() has supplied a database,
 * reads the devices and vendors into their categories. Each node carries a kind and a number,
 * which KindOf() and ValueOf() read back; the kind also picks the icon. A selection, by the user
 * or through SelectKind(), reaches OnSelectionChanged(), which emits NodeSelected. m_root is the
 * anchor for finding categories, so it must be null whenever the tree is empty.
 */
#include "manager/TreeView.h"

#include <QApplication>
#include <QHeaderView>
#include <algorithm>
#include <map>
#include <vector>

#include "manager/CommandIds.h"
#include "manager/LanguageModule.h"
#include "manager/ManagerDoc.h"
#include "manager/ReportException.h"
#include "store/DbValue.h"

namespace trevlo {
namespace {

// Both roles are stored on column 0. The value is the Type of a device or the VendorID of a
// vendor; other nodes hold 0.
enum : int { kRoleKind = Qt::UserRole, kRoleValue = Qt::UserRole + 1 };

// Sub-nodes of a Windows device in the flat view, in their order.
const struct {
  int text;
  int kind;
} kDeviceProperties[] = {{1024, NodeDeviceDrives},   {1056, NodeDeviceGraphics}, {1057, NodeDevicePrinters},
                         {1058, NodeDeviceNetwork},  {1059, NodeDeviceSoftware}, {1060, NodeDeviceAccessLog}};

// The category nodes under the root, in their order.
const int kCategories[] = {NodeAllDevices, NodeAllSoftware, NodeLicenceCompliance, NodeSoftwareCount, NodeAccessLogs,
                           NodeSearch,     NodeVendors,     NodeSettings,          NodeOperators};

// The view mode changes only the label of the devices node, not its kind, so code that looks nodes
// up by kind works in both views.
int CategoryText(int kind, bool flat) {
  switch (kind) {
    case NodeAllDevices: return flat ? 1063 : 1064;
    case NodeAllSoftware: return 1065;
    case NodeLicenceCompliance: return 1066;
    case NodeSoftwareCount: return 1067;
    case NodeAccessLogs: return 1072;
    case NodeSearch: return 1068;
    case NodeVendors: return 1069;
    case NodeSettings: return 1070;
    default: return 1071;  // operators
  }
}

// The 16x16 images of a strip, magenta made transparent.
QIcon StripImage(const QPixmap& strip, int index) {
  // The strip is one row of images, so image 3 starts at x = 48.
  QPixmap image = strip.copy(index * 16, 0, 16, 16);
  image.setMask(image.createMaskFromColor(QColor(255, 0, 255)));
  return QIcon(image);
}

}  // namespace

CTrevloInventoryManagerTreeView::CTrevloInventoryManagerTreeView(CTrevloInventoryManagerDoc& document,
                                                                 QWidget* parent)
    : QTreeWidget(parent), m_document(document) {
  setHeaderHidden(true);
  // Long names scroll sideways rather than being cut.
  setTextElideMode(Qt::ElideNone);
  header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  header()->setStretchLastSection(false);
  setRootIsDecorated(true);
  setUniformRowHeights(true);
  setIconSize(QSize(16, 16));
  setSelectionMode(QAbstractItemView::SingleSelection);
  const QPixmap strip = document.Context().module.Bitmap(kBmpTree);
  // The position in m_images must equal the node kind, because AddNode() indexes by kind:
  // NodeVendorLicences (15) takes the image at x = 240. Kind 14 has no name, yet its place in the
  // strip still counts. Without a strip the vector stays empty and nodes get no icon.
  for (int i = 0; !strip.isNull() && i <= NodeDeviceLast; ++i) m_images.push_back(StripImage(strip, i));
  connect(this, &QTreeWidget::itemSelectionChanged, this, &CTrevloInventoryManagerTreeView::OnSelectionChanged);
  document.SetTreeView(this);
}

// The type is the index into the table, so the order of the entries matters: type 0 gives 21, type
// 2 gives 20, type 6 gives 35. A negative type, or one from 18 up, falls back to 38, which keeps
// the result within the device kinds.
int CTrevloInventoryManagerTreeView::DeviceImage(long type) {
  static const int images[] = {21, 22, 20, 25, 26, 27, 35, 23, 24, 36, 37, 28, 29, 30, 31, 34, 33, 32};
  return type >= 0 && type < static_cast<long>(std::size(images)) ? images[type] : NodeDeviceLast;
}

int CTrevloInventoryManagerTreeView::KindOf(const QTreeWidgetItem* item) {
  return item ? item->data(0, kRoleKind).toInt() : -1;
}

long CTrevloInventoryManagerTreeView::ValueOf(const QTreeWidgetItem* item) {
  return item ? static_cast<long>(item->data(0, kRoleValue).toLongLong()) : 0;
}

// A null parent makes a top-level item. The constructor appends the item and hands its ownership
// to the tree, so the returned pointer is valid only until the next clear().
QTreeWidgetItem* CTrevloInventoryManagerTreeView::AddNode(QTreeWidgetItem* parent, const QString& text, int kind,
                                                          long value) {
  auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
  item->setText(0, text);
  item->setData(0, kRoleKind, kind);
  item->setData(0, kRoleValue, static_cast<qlonglong>(value));
  if (kind >= 0 && kind < static_cast<int>(m_images.size())) item->setIcon(0, m_images[static_cast<size_t>(kind)]);
  return item;
}

// Searches by kind because the labels depend on the language. It sees only direct children of the
// root, and returns null while there is no root.
QTreeWidgetItem* CTrevloInventoryManagerTreeView::Category(int kind) const {
  if (!m_root) return nullptr;
  for (int i = 0; i < m_root->childCount(); ++i)
    if (KindOf(m_root->child(i)) == kind) return m_root->child(i);
  return nullptr;
}

void CTrevloInventoryManagerTreeView::Rebuild() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Clearing the tree drops the selection, which would otherwise run OnSelectionChanged() in
  // mid-rebuild. The blocker lasts to the end of the method, so a rebuild announces no selection.
  const QSignalBlocker quiet(this);
  clear();
  // clear() has deleted the old root; Category() must not follow the stale pointer.
  m_root = nullptr;
  const CLanguageModule& module = m_document.Context().module;
  m_root = AddNode(nullptr, module.String(kStringAppTitle), NodeRoot);
  const bool flat = m_document.FlatView() != 0;
  for (int kind : kCategories) AddNode(m_root, module.String(CategoryText(kind, flat)), kind);
  if (m_database) {
    try {
      FillDevices(Category(NodeAllDevices));
    } catch (...) {
      // A failed read may leave only some of the devices, so the whole tree goes. With m_root
      // null, SelectKind() finds no category and does nothing.
      clear();
      m_root = nullptr;
      QApplication::restoreOverrideCursor();
      ReportCurrentException(m_document.Context(), this);
      return;
    }
    // Vendors are read apart from the devices: a failure here keeps the devices and the vendors
    // added so far.
    try {
      FillVendors(Category(NodeVendors));
    } catch (...) {
      ReportCurrentException(m_document.Context(), this);
    }
  }
  m_root->setExpanded(true);
  QApplication::restoreOverrideCursor();
}

void CTrevloInventoryManagerTreeView::FillDevices(QTreeWidgetItem* parent) {
  // One read of the whole table; the map is then built in memory, which reaches
  // the same devices as one query per node (a device whose link leads nowhere
  // or into a loop is never reached from a top-level device).
  struct Device {
    QString id;
    long type;
  };
  std::vector<Device> top;
  std::map<QString, std::vector<Device>> linked;  // by case-folded LinkedTo
  auto rows = m_database->OpenRecordset("SELECT MachineID, Type, LinkedTo FROM Hardware ORDER BY MachineID;");
  const bool flat = m_document.FlatView() != 0;
  for (; !rows->IsEOF(); rows->MoveNext()) {
    Device device{QString::fromStdString(FieldToText(rows->GetField(size_t{0}))), FieldToInt(rows->GetField(1))};
    const QString link = QString::fromStdString(FieldToText(rows->GetField(2)));
    if (flat || link.isEmpty()) top.push_back(device);
    else linked[link.toCaseFolded()].push_back(device);
  }
  const CLanguageModule& module = m_document.Context().module;
  // The stack points into top and linked, so neither may change while it is in use; a growing
  // vector would leave the pointers dangling.
  std::vector<std::pair<QTreeWidgetItem*, const Device*>> pending;
  for (const Device& device : top) pending.emplace_back(parent, &device);
  // Depth first, children in MachineID order.
  std::reverse(pending.begin(), pending.end());
  while (!pending.empty()) {
    const auto [under, device] = pending.back();
    pending.pop_back();
    const int image = DeviceImage(device->type);
    // The image number doubles as the node's kind, so KindOf() gives 20 to 38 for a device, while
    // its Type is kept as the value.
    QTreeWidgetItem* node = AddNode(under, device->id, image, device->type);
    if (flat) {
      // Images 20, 21 and 22 belong to types 2, 0 and 1; other types stay without sub-nodes.
      if (image >= 20 && image <= 22)
        for (const auto& property : kDeviceProperties) AddNode(node, module.String(property.text), property.kind);
      continue;
    }
    // Links are matched case-folded on both sides, so a LinkedTo of "PC1" finds the device "pc1".
    const auto children = linked.find(device->id.toCaseFolded());
    if (children == linked.end()) continue;
    for (auto it = children->second.rbegin(); it != children->second.rend(); ++it) pending.emplace_back(node, &*it);
  }
}

void CTrevloInventoryManagerTreeView::FillVendors(QTreeWidgetItem* parent) {
  const CLanguageModule& module = m_document.Context().module;
  auto rows = m_database->OpenRecordset("SELECT Name, VendorID FROM Vendors ORDER BY Name;");
  for (; !rows->IsEOF(); rows->MoveNext()) {
    QTreeWidgetItem* vendor = AddNode(parent, QString::fromStdString(FieldToText(rows->GetField(size_t{0}))),
                                      NodeVendor, FieldToInt(rows->GetField(1)));
    // The two sub-nodes hold the value 0; the VendorID is found on their parent.
    AddNode(vendor, module.String(1061), NodeVendorApps);
    AddNode(vendor, module.String(1062), NodeVendorLicences);
  }
}

void CTrevloInventoryManagerTreeView::SelectKind(int kind) {
  QTreeWidgetItem* node = nullptr;
  switch (kind) {
    case NodeAllDevices:
    case NodeVendors:
    case NodeOperators:
      node = Category(kind);
      if (node) node->setExpanded(true);
      break;
    case NodeAllSoftware:
    case NodeLicenceCompliance:
    case NodeSoftwareCount:
    case NodeSettings:
    case NodeAccessLogs:
    case NodeSearch:
      node = Category(kind);
      break;
    default:
      return;
  }
  // There is no category to select before the first Rebuild() or after one that could not read the
  // devices.
  if (!node) return;
  if (currentItem() == node) OnSelectionChanged();  // selecting it again shows its list again
  else setCurrentItem(node);
}

int CTrevloInventoryManagerTreeView::CurrentNodeKind() const {
  const QList<QTreeWidgetItem*> selected = selectedItems();
  return selected.isEmpty() ? -1 : KindOf(selected.front());
}

void CTrevloInventoryManagerTreeView::OnSelectionChanged() {
  const QList<QTreeWidgetItem*> selected = selectedItems();
  // Losing the selection emits nothing, so listeners hear only of nodes that exist.
  if (!selected.isEmpty()) emit NodeSelected(selected.front());
}

}  // namespace trevlo
