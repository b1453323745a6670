/*
 * Builds the navigation tree and turns a node into what the list beside it shows. Each node
 * carries a kind and a number; Rebuild lays the nodes out from the document's devices and vendors,
 * and the kind then picks the list, the context menu and the view key. A selection or a
 * double-click goes through ShowNode to the document's list view, while a right-click only moves
 * m_current, on which OnCommand acts. m_current may therefore differ from the selected node. After
 * a dialog or a deletion the commands show a list again or ask the document for a refresh.
 */
#include "manager/views/TreeView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "manager/catalog/ApplicationDlg.h"
#include "manager/shell/CommandActions.h"
#include "manager/shell/CommandIds.h"
#include "manager/shell/ContextMenuRights.h"
#include "manager/sheet/DeviceCommands.h"
#include "manager/ui/LanguageModule.h"
#include "manager/catalog/LicenceDlg.h"
#include "manager/document/DeviceKinds.h"
#include "manager/document/ManagerDoc.h"
#include "manager/ui/OperatorDlg.h"
#include "manager/ui/ReportException.h"
#include "manager/catalog/VendorDlg.h"
#include "manager/views/ListChanges.h"
#include "manager/views/TreeViewIds.h"
#include "store/DbValue.h"

namespace trevlo {
namespace {

// The number's meaning depends on the kind: a device's type, a vendor's ID or a filter of the
// changes. The kind doubles as the index of the node's image.
enum : int { kRoleKind = Qt::UserRole, kRoleValue = Qt::UserRole + 1 };

using namespace tree_view_ids;

// A device node's kind is its image number, which varies with its type, so a range and not one
// value tells a device.
bool IsDeviceKind(int kind) { return kind >= NodeDevice && kind <= NodeDeviceLast; }

// A null item gives an empty text, so the parent of a top-level node can be passed without a test.
std::string TextOf(const QTreeWidgetItem* item) { return item ? item->text(0).toStdString() : std::string(); }

// The list's redrawing is off while a node or a command fills it.
class CListRedrawOff {
 public:
  // The list is known only by its interface, so the cast across to the widget may give null, as it
  // does for a null list; the guard then does nothing.
  explicit CListRedrawOff(IListView* list) : m_widget(dynamic_cast<QWidget*>(list)) {
    if (!m_widget) return;
    m_wasOn = m_widget->updatesEnabled();
    m_widget->setUpdatesEnabled(false);
  }
  ~CListRedrawOff() {
    // Puts back the state it found rather than plain on, because guards nest: AddApplication runs
    // under the guard of OnCommand and reaches ShowNode, which has its own. The inner one must
    // leave the redrawing off for the outer one.
    if (m_widget) m_widget->setUpdatesEnabled(m_wasOn);
  }
  CListRedrawOff(const CListRedrawOff&) = delete;
  CListRedrawOff& operator=(const CListRedrawOff&) = delete;

 private:
  QWidget* m_widget;
  bool m_wasOn = true;
};

// Sub-nodes of a device the agent inventories, in the flat view, in their order.
const struct {
  int text;
  int kind;
} kDeviceProperties[] = {{kDeviceDrives, NodeDeviceDrives},     {kDeviceGraphics, NodeDeviceGraphics},
                         {kDevicePrinters, NodeDevicePrinters}, {kDeviceNetwork, NodeDeviceNetwork},
                         {kDeviceSoftware, NodeDeviceSoftware}, {kDeviceAccessLog, NodeDeviceAccessLog}};

// The category nodes under the root, in their order.
const int kCategories[] = {NodeAllDevices, NodeAllSoftware, NodeLicenceCompliance, NodeSoftwareCount,
                           NodeAccessLogs, NodeRecentChanges, NodeSearch,         NodeVendors,
                           NodeSettings,   NodeOperators};

// The filters under Recent changes, in their order.
const struct {
  // The filter becomes the value of its node, from which ShowNode hands it to ShowRecentChanges.
  int text;
  int filter;
} kChangeFilters[] = {{kSoftwareAdded, kChangesSoftwareAdded}, {kSoftwareRemoved, kChangesSoftwareRemoved},
                      {kHardwareChanged, kChangesHardware}};

// The operators are the default, so a kind added to kCategories without a case here would appear
// under their text.
int CategoryText(int kind, bool flat) {
  switch (kind) {
    case NodeAllDevices: return flat ? kAllDevicesFlat : kAllDevicesMap;
    case NodeAllSoftware: return kAllSoftware;
    case NodeLicenceCompliance: return kLicenceCompliance;
    case NodeSoftwareCount: return kSoftwareCount;
    case NodeAccessLogs: return kAccessLogs;
    case NodeRecentChanges: return kRecentChanges;
    case NodeSearch: return kSearch;
    case NodeVendors: return kVendors;
    case NodeSettings: return kSettings;
    default: return kOperators;
  }
}

// The 16x16 images of a strip, magenta made transparent.
QIcon StripImage(const QPixmap& strip, int index) {
  // Image n starts 16 * n pixels from the left: image 3 covers the columns 48 to 63.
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
  // The tree's one column is also its last, and a stretched last section takes the width of the
  // view instead of its texts, which would leave nothing to scroll to.
  header()->setStretchLastSection(false);
  setRootIsDecorated(true);
  setUniformRowHeights(true);
  setIconSize(QSize(16, 16));
  setSelectionMode(QAbstractItemView::SingleSelection);
  const QPixmap strip = document.Context().module.Bitmap(kBmpTree);
  // Entry n is the image of kind n, so none may be skipped. Without a strip the vector stays empty
  // and the nodes go without icons.
  for (int i = 0; !strip.isNull() && i <= NodeDeviceLast; ++i) m_images.push_back(StripImage(strip, i));
  m_commands = new CCommandActions(document.Context().module, this);
  connect(this, &QTreeWidget::itemSelectionChanged, this, &CTrevloInventoryManagerTreeView::OnSelectionChanged);
  connect(this, &QTreeWidget::itemDoubleClicked, this, &CTrevloInventoryManagerTreeView::OnDoubleClicked);
  document.SetTreeView(this);
}

// Maps a device's type to its image number. Type 0 gives 21, type 2 gives 20 and type 20, the
// last, gives 41; a negative type or one from 21 up gives NodeDeviceUnknown.
int CTrevloInventoryManagerTreeView::DeviceImage(long type) {
  static const int images[] = {21, 22, 20, 25, 26, 27, 35, 23, 24, 36, 37, 28, 29, 30, 31, 34, 33, 32, 39, 40, 41};
  return type >= 0 && type < static_cast<long>(std::size(images)) ? images[type] : NodeDeviceUnknown;
}

// -1 stands for no item, as after a right-click beside the nodes.
int CTrevloInventoryManagerTreeView::KindOf(const QTreeWidgetItem* item) {
  return item ? item->data(0, kRoleKind).toInt() : -1;
}

long CTrevloInventoryManagerTreeView::ValueOf(const QTreeWidgetItem* item) {
  return item ? static_cast<long>(item->data(0, kRoleValue).toLongLong()) : 0;
}

// Without a parent the node becomes a top-level item. Either way the tree owns it from here on,
// and clear deletes it. A kind outside the range of the loaded images is allowed and gets no icon.
QTreeWidgetItem* CTrevloInventoryManagerTreeView::AddNode(QTreeWidgetItem* parent, const QString& text, int kind,
                                                          long value) {
  auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
  item->setText(0, text);
  item->setData(0, kRoleKind, kind);
  item->setData(0, kRoleValue, static_cast<qlonglong>(value));
  if (kind >= 0 && kind < static_cast<int>(m_images.size())) item->setIcon(0, m_images[static_cast<size_t>(kind)]);
  return item;
}

// Looks at the direct children of the root only. Null when there is no root, as after a Rebuild
// that failed on the devices, or when no child has the kind.
QTreeWidgetItem* CTrevloInventoryManagerTreeView::Category(int kind) const {
  if (!m_root) return nullptr;
  for (int i = 0; i < m_root->childCount(); ++i)
    if (KindOf(m_root->child(i)) == kind) return m_root->child(i);
  return nullptr;
}

// Deletes all items and builds the tree anew, so an item pointer held from before must not be used
// afterwards. The selection is lost as well, and no list is shown until a node is selected again;
// CurrentPath and SelectPath can carry the selection across.
void CTrevloInventoryManagerTreeView::Rebuild() {
  // Override cursors stack, so each way out below restores exactly once; a missed one would leave
  // the wait cursor over the whole program.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Clearing a tree with a selected node would otherwise report a selection change and run
  // OnSelectionChanged in the middle of the rebuild.
  const QSignalBlocker quiet(this);
  clear();
  // Both pointers led to items that are now deleted. OnCommand takes a null m_current as nothing
  // to act on.
  m_root = nullptr;
  m_current = nullptr;
  const CLanguageModule& module = m_document.Context().module;
  m_root = AddNode(nullptr, module.String(kStringAppTitle), NodeRoot);
  const bool flat = m_document.FlatView() != 0;
  for (int kind : kCategories) AddNode(m_root, module.String(CategoryText(kind, flat)), kind);
  if (QTreeWidgetItem* changes = Category(NodeRecentChanges)) {
    // The access log's image: both tell what happened on the computers.
    const QIcon image = NodeAccessLogs < static_cast<int>(m_images.size()) ? m_images[NodeAccessLogs] : QIcon();
    changes->setIcon(0, image);
    for (const auto& filter : kChangeFilters)
      AddNode(changes, module.String(filter.text), NodeChangesOf, filter.filter)->setIcon(0, image);
  }
  // Without a database the tree ends at the categories and the change filters.
  if (m_database) {
    try {
      FillDevices(Category(NodeAllDevices));
    } catch (...) {
      // An error among the devices empties the whole tree, categories included, instead of leaving
      // some of the devices, and the vendors are not read.
      clear();
      m_root = nullptr;
      m_current = nullptr;
      QApplication::restoreOverrideCursor();
      ReportCurrentException(m_document.Context(), this);
      return;
    }
    try {
      FillVendors(Category(NodeVendors));
    } catch (...) {
      // The rebuild ends where the error happened: the devices stay.
      QApplication::restoreOverrideCursor();
      ReportCurrentException(m_document.Context(), this);
      return;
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
  const bool flat = m_document.FlatView() != 0;
  for (const auto& row : m_document.TreeDevices()) {
    Device device{QString::fromStdString(row.id), row.type};
    const QString link = QString::fromStdString(row.linkedTo);
    // The flat view puts every device at the top whatever its link; the map only those without
    // one.
    if (flat || link.isEmpty()) top.push_back(device);
    else linked[link.toCaseFolded()].push_back(device);
  }
  const CLanguageModule& module = m_document.Context().module;
  // The pointers lead into top and linked, so neither may change from here on.
  std::vector<std::pair<QTreeWidgetItem*, const Device*>> pending;
  for (const Device& device : top) pending.emplace_back(parent, &device);
  // Depth first, children in MachineID order.
  std::reverse(pending.begin(), pending.end());
  // The vector serves as a stack taken from its end, which is why devices go in last to first.
  // With A and B at the top and C linked to A, it starts as B, A; A is taken and C pushed, so the
  // nodes come out as A, C, B. Long chains of links cost no depth of calls this way.
  while (!pending.empty()) {
    const auto [under, device] = pending.back();
    pending.pop_back();
    const int image = DeviceImage(device->type);
    // The type is kept as the value because the kind cannot always tell it: all types outside the
    // table share one image.
    QTreeWidgetItem* node = AddNode(under, device->id, image, device->type);
    if (flat) {
      if (IsAgentKind(static_cast<uint32_t>(device->type)))
        for (const auto& property : kDeviceProperties) AddNode(node, module.String(property.text), property.kind);
      continue;
    }
    // Case is folded on both sides, so a link to pc-01 finds the device PC-01.
    const auto children = linked.find(device->id.toCaseFolded());
    if (children == linked.end()) continue;
    for (auto it = children->second.rbegin(); it != children->second.rend(); ++it) pending.emplace_back(node, &*it);
  }
}

void CTrevloInventoryManagerTreeView::FillVendors(QTreeWidgetItem* parent) {
  const CLanguageModule& module = m_document.Context().module;
  for (const auto& [name, vendorId] : m_document.TreeVendors()) {
    QTreeWidgetItem* vendor = AddNode(parent, QString::fromStdString(name), NodeVendor, vendorId);
    // The applications node must stay the first child: AddApplication finds it as child 0. Neither
    // of these two nodes holds the vendor's ID; ShowNode and the commands read it from the parent.
    AddNode(vendor, module.String(kVendorApps), NodeVendorApps);
    AddNode(vendor, module.String(kVendorLicences), NodeVendorLicences);
  }
}

// Kinds not listed are ignored, among them those of devices and vendors, where a kind does not
// name one single node.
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
    case NodeRecentChanges:
    case NodeSearch:
      node = Category(kind);
      break;
    default:
      return;
  }
  if (node) Select(node);
}

// Qt reports no selection change for an item that is already selected, so the handler has to be
// called directly in that case.
void CTrevloInventoryManagerTreeView::Select(QTreeWidgetItem* item) {
  if (item->isSelected()) OnSelectionChanged();  // selecting it again shows its list again
  else setCurrentItem(item);
}

// Reads the selection and not m_current, which a right-click may have moved to another node.
int CTrevloInventoryManagerTreeView::CurrentNodeKind() const {
  const QList<QTreeWidgetItem*> selected = selectedItems();
  return selected.isEmpty() ? -1 : KindOf(selected.front());
}

// The texts from the root down to the selected node, empty when none is selected. Unlike an item
// pointer, the path still serves after a Rebuild.
QStringList CTrevloInventoryManagerTreeView::CurrentPath() const {
  QStringList path;
  const QList<QTreeWidgetItem*> selected = selectedItems();
  for (const QTreeWidgetItem* item = selected.isEmpty() ? nullptr : selected.front(); item; item = item->parent())
    path.prepend(item->text(0));
  return path;
}

// Follows the path one level at a time; among siblings with the same text the first one wins. A
// step that is not found returns false before anything is expanded or selected. A path of one text
// selects the root.
bool CTrevloInventoryManagerTreeView::SelectPath(const QStringList& path) {
  if (path.isEmpty() || !m_root || m_root->text(0) != path.front()) return false;
  QTreeWidgetItem* item = m_root;
  for (qsizetype depth = 1; depth < path.size() && item; ++depth) {
    QTreeWidgetItem* next = nullptr;
    for (int i = 0; i < item->childCount() && !next; ++i)
      if (item->child(i)->text(0) == path[depth]) next = item->child(i);
    item = next;
  }
  if (!item) return false;
  for (QTreeWidgetItem* up = item->parent(); up; up = up->parent()) up->setExpanded(true);
  Select(item);
  scrollToItem(item);
  return true;
}

void CTrevloInventoryManagerTreeView::OnSelectionChanged() {
  const QList<QTreeWidgetItem*> selected = selectedItems();
  // Losing the selection leaves both the list and m_current as they were.
  if (selected.isEmpty()) return;
  m_current = selected.front();
  ShowNode(m_current, false);
  if (m_current) emit NodeSelected(m_current);
}

// Shows the list again although the first click has normally selected the node already. ShowNode
// treats a double-click differently only for the root and for kinds it has no list for.
// NodeSelected is not emitted here.
void CTrevloInventoryManagerTreeView::OnDoubleClicked(QTreeWidgetItem* item) {
  if (!item) return;
  m_current = item;
  ShowNode(item, true);
}

namespace {

// The view key a node's list leaves: its device, its vendor, or nothing.
std::pair<std::string, long> ViewKeyOf(const QTreeWidgetItem* item) {
  // The software node under the device PC-01 gives PC-01 and 0; the applications node of a vendor
  // with ID 7 gives that vendor's name and 7; a category gives an empty text and 0.
  const QTreeWidgetItem* parent = item->parent();
  switch (CTrevloInventoryManagerTreeView::KindOf(item)) {
    case NodeDeviceDrives:
    case NodeDeviceSoftware:
    case NodeDeviceAccessLog:
    case NodeDeviceGraphics:
    case NodeDevicePrinters:
    case NodeDeviceNetwork: return {TextOf(parent), 0};
    case NodeVendor: return {TextOf(item), CTrevloInventoryManagerTreeView::ValueOf(item)};
    case NodeVendorApps:
    case NodeVendorLicences: return {TextOf(parent), CTrevloInventoryManagerTreeView::ValueOf(parent)};
    default:
      if (IsDeviceKind(CTrevloInventoryManagerTreeView::KindOf(item))) return {TextOf(item), 0};
      return {};
  }
}

}  // namespace

// False when there is no list view, or when a double-click meets a kind without a list. A
// double-click on the root returns true but, like those, leaves the view key as it was.
bool CTrevloInventoryManagerTreeView::ShowNode(const QTreeWidgetItem* item, bool doubleClick) {
  IListView* list = m_document.ListView();
  if (!list) return false;
  const CListRedrawOff quiet(list);
  const int kind = KindOf(item);
  const std::string parentText = TextOf(item->parent());
  switch (kind) {
    case NodeRoot:
      // A double-click leaves the list as it is; neither changes its mode.
      if (!doubleClick) list->Clear();
      m_document.SetTitle(m_document.Context().module.String(kRootTitle));
      if (doubleClick) return true;
      break;
    // The categories ask for a whole list with an empty ID or the number 0, where a node below a
    // device or a vendor passes that parent's text or number.
    case NodeAllDevices: list->ShowDevices({}); break;
    case NodeDeviceDrives: list->ShowDrives(parentText); break;
    case NodeDeviceSoftware: list->ShowSoftware(parentText); break;
    case NodeDeviceAccessLog: list->ShowAccessLogs(parentText); break;
    case NodeDeviceGraphics: list->ShowAdapters(parentText); break;
    case NodeDevicePrinters: list->ShowPrinters(parentText); break;
    case NodeDeviceNetwork: list->ShowNetwork(parentText); break;
    case NodeAllSoftware: list->ShowSoftware({}); break;
    case NodeLicenceCompliance: list->ShowCompliance(); break;
    case NodeSoftwareCount: list->ShowSoftwareCount(); break;
    case NodeVendors: list->ShowVendors(0); break;
    case NodeVendor: list->ShowVendors(ValueOf(item)); break;
    case NodeVendorApps: list->ShowVendorApps(parentText, ValueOf(item->parent())); break;
    case NodeVendorLicences: list->ShowVendorLicences(parentText, ValueOf(item->parent())); break;
    case NodeSettings: list->ShowSettings(); break;
    case NodeAccessLogs: list->ShowAccessLogs({}); break;
    case NodeRecentChanges: list->ShowRecentChanges(kChangesAll, {}); break;
    case NodeChangesOf: list->ShowRecentChanges(static_cast<int>(ValueOf(item)), TextOf(item)); break;
    case NodeOperators:
      // Below the Administrator level an operator sees his own row only.
      list->ShowOperators(HasLevel(m_document.AccessLevel(), kLevelAdministrator) ? std::string() : m_document.OperatorId());
      break;
    case NodeSearch: list->RunSearch(); break;
    default:
      if (IsDeviceKind(kind)) {
        list->ShowDevices(TextOf(item));  // the list tells one device (flat) from those linked to it (map)
        break;
      }
      if (doubleClick) return false;
      // A selected node without a list of its own still empties the view, which would otherwise go
      // on showing the lines of the node before.
      list->ClearAndUntitle();
      break;
  }
  // The list's fill sets the key too; the node's is the one that stays.
  const auto [keyText, keyNumber] = ViewKeyOf(item);
  m_document.SetViewKey(keyText, keyNumber);
  return true;
}

// ------------------------------------------------------------ context menus

int CTrevloInventoryManagerTreeView::ContextMenuOf(int kind) {
  // 0 means that the kind has no menu, and ContextMenu then returns null.
  switch (kind) {
    case NodeVendors: return kMenuVendors;
    case NodeVendor: return kMenuVendor;
    case NodeVendorApps: return kMenuVendorApps;
    case NodeAccessLogs:
    case NodeDeviceAccessLog: return kMenuAccessLogs;
    case NodeOperators: return kMenuOperators;
    case NodeVendorLicences: return kMenuVendorLicences;
    default: return IsDeviceKind(kind) ? kMenuDevice : 0;
  }
}

// The caller takes over the menu, as contextMenuEvent does with its unique_ptr. It is made anew
// for each call, so the rights follow the access level of that moment.
QMenu* CTrevloInventoryManagerTreeView::ContextMenu(const QTreeWidgetItem* item) {
  const int id = ContextMenuOf(KindOf(item));
  QMenu* menu = id ? m_commands->PopupMenu(id, 0, this) : nullptr;
  if (menu) ApplyContextMenuRights(*menu, MenuOwner::Tree, m_document.AccessLevel());
  return menu;
}

void CTrevloInventoryManagerTreeView::contextMenuEvent(QContextMenuEvent* event) {
  QTreeWidgetItem* item = itemAt(event->pos());
  m_current = item;  // the commands act on it; the selection stays where it was
  std::unique_ptr<QMenu> menu(ContextMenu(item));
  if (!menu) return;
  const QAction* chosen = menu->exec(event->globalPos());
  // A menu closed without a choice gives null and an entry without a number gives 0; neither runs
  // a command.
  const int id = chosen ? chosen->data().toInt() : 0;
  // The chosen action belongs to the menu, so its number is read first. The menu is then gone
  // before the command opens a dialog.
  menu.reset();
  if (id) OnCommand(id);
}

// Passed on to QTreeWidget, a press of the right button would select the node under it and so
// replace the list. Ignoring it keeps the selection while the menu acts on another node.
void CTrevloInventoryManagerTreeView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) event->ignore();  // the context menu follows
  else QTreeWidget::mousePressEvent(event);
}

void CTrevloInventoryManagerTreeView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) event->ignore();
  else QTreeWidget::mouseReleaseEvent(event);
}

void CTrevloInventoryManagerTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) event->ignore();
  else QTreeWidget::mouseDoubleClickEvent(event);
}

// ------------------------------------------------------------ commands

void CTrevloInventoryManagerTreeView::OnCommand(int id) {
  // m_current is null after a Rebuild or a right-click beside the nodes. The dialogs opened below
  // dereference m_database and rely on this test.
  if (!m_current || !m_database) return;
  const QTreeWidgetItem* parent = m_current->parent();
  // The texts and numbers are taken before the command runs, because a Rebuild deletes the item
  // that m_current points to. A node without a parent gives an empty text and 0 for it.
  const Node node{KindOf(m_current), TextOf(m_current), ValueOf(m_current), TextOf(parent), ValueOf(parent)};
  const CListRedrawOff quiet(m_document.ListView());
  switch (id) {
    case kCmdDeviceProperties: DeviceProperties(node); break;
    case kCmdClearAccessLog: ClearAccessLog(node); break;
    case kCmdAddVendor: AddVendor(); break;
    case kCmdDeleteVendors: DeleteVendor(node); break;
    case kCmdModifyVendor: ModifyVendor(node); break;
    case kCmdAddApplication: AddApplication(node); break;
    case kCmdAddLicences: AddLicences(node); break;
    case kCmdAddOperator: AddOperator(); break;
    case kCmdDeleteDevices: DeleteDevice(node); break;
    case kCmdAddDevice: AddDevice(); break;
    default: break;  // the others are the list's
  }
}

namespace {

// Only Yes confirms; every other answer counts as a no.
bool Confirmed(const CManagerContext& context, QWidget* parent, int question, const QStringList& arguments = {}) {
  return context.Message(parent, question, MessageIcon::Question, MessageButtons::YesNo, arguments) ==
         MessageAnswer::Yes;
}

// After the property sheet or the wizard: the devices again, or the whole tree.
void ShowAfterDeviceCommand(CTrevloInventoryManagerDoc& document, DeviceCommandOutcome outcome) {
  switch (outcome) {
    case DeviceCommandOutcome::DevicesChanged:
      // The view key, not the node, says which devices to show: the menu may have been opened on a
      // node other than the selected one.
      if (IListView* list = document.ListView()) list->ShowDevices(document.ViewKeyText());
      break;
    case DeviceCommandOutcome::TreeChanged: document.Refresh(NodeAllDevices); break;
    case DeviceCommandOutcome::Nothing: break;
  }
}

}  // namespace

void CTrevloInventoryManagerTreeView::DeviceProperties(const Node& node) {
  ShowAfterDeviceCommand(m_document, RunDeviceProperties(m_document, node.text, this));
}

void CTrevloInventoryManagerTreeView::AddDevice() {
  ShowAfterDeviceCommand(m_document, RunAddDevice(m_document, {}, this));
}

void CTrevloInventoryManagerTreeView::DeleteDevice(const Node& node) {
  if (!Confirmed(m_document.Context(), this, kStringConfirmDeleteDevice, {QString::fromStdString(node.text)})) return;
  // An error raised here skips the refresh, so the tree keeps the node.
  m_document.DeleteDevice(node.text);
  m_document.Refresh(NodeAllDevices);
}

void CTrevloInventoryManagerTreeView::ClearAccessLog(const Node& node) {
  // A device's own log node clears that device's log; the category every device's.
  const bool oneDevice = node.kind == NodeDeviceAccessLog;
  // The same name, empty for all devices, goes to the deletion and to the list, so the list shown
  // afterwards covers just what was cleared.
  const std::string device = oneDevice ? node.parentText : std::string();
  if (!(oneDevice ? Confirmed(m_document.Context(), this, kStringConfirmClearDeviceLog, {QString::fromStdString(device)})
                  : Confirmed(m_document.Context(), this, kStringConfirmClearAllLogs)))
    return;
  m_document.ClearAccessLogs(device);
  if (IListView* list = m_document.ListView()) list->ShowAccessLogs(device);
}

void CTrevloInventoryManagerTreeView::AddVendor() {
  // The vendor ID 0 stands for a new vendor; ModifyVendor passes the ID of an existing one.
  CVendorDlg dialog(m_document.Context(), CCatalogData(*m_database), 0, {}, this);
  if (dialog.exec() == QDialog::Accepted) m_document.Refresh(NodeVendors);
}

void CTrevloInventoryManagerTreeView::DeleteVendor(const Node& node) {
  if (!Confirmed(m_document.Context(), this, kVendorQuestion, {QString::fromStdString(node.text)})) return;
  m_document.DeleteVendor(node.value);
  m_document.Refresh(NodeVendors);
  // AddApplication sets this mark too, while adding or modifying a vendor does not.
  m_document.SetConfigChanged(true);
}

void CTrevloInventoryManagerTreeView::ModifyVendor(const Node& node) {
  CVendorDlg dialog(m_document.Context(), CCatalogData(*m_database), node.value, {}, this);
  if (dialog.exec() != QDialog::Accepted) return;
  // The key's number keeps the scope of the list: 7 when the vendor with ID 7 is selected, 0 when
  // the vendors' category is.
  if (IListView* list = m_document.ListView()) list->ShowVendors(m_document.ViewKeyNumber());
}

void CTrevloInventoryManagerTreeView::AddApplication(const Node& node) {
  // The command can come from the vendor's own node, whose value is the vendor's ID, or from a
  // node below it, where the ID is the parent's value.
  const bool onVendor = node.kind == NodeVendor;
  CApplicationDlg dialog(m_document.Context(), CCatalogData(*m_database), m_document.Settings(),
                         onVendor ? node.value : node.parentValue, 0, this);
  if (dialog.exec() != QDialog::Accepted) return;
  // Below the vendor the list is filled directly. On the vendor itself the applications node is
  // selected instead, which moves the selection and fills the list through ShowNode.
  if (!onVendor) {
    if (IListView* list = m_document.ListView()) list->ShowVendorApps(node.parentText, node.parentValue);
  } else if (m_current) {
    // The vendor's applications node shows them.
    m_current->setExpanded(true);
    if (QTreeWidgetItem* applications = m_current->child(0)) Select(applications);
  }
  m_document.SetConfigChanged(true);
}

void CTrevloInventoryManagerTreeView::AddLicences(const Node& node) {
  const bool onVendor = node.kind == NodeVendor;
  CLicenceDlg dialog(m_document.Context(), CCatalogData(*m_database), onVendor ? node.value : node.parentValue, 0, 0,
                     this);
  if (dialog.exec() != QDialog::Accepted) return;
  if (!onVendor) {
    if (IListView* list = m_document.ListView()) list->ShowVendorLicences(node.parentText, node.parentValue);
  } else if (m_current) {
    // Here the vendor's node is only opened; unlike in AddApplication, no child is selected and
    // the list keeps its lines.
    m_current->setExpanded(true);
  }
}

void CTrevloInventoryManagerTreeView::AddOperator() {
  COperatorDlg dialog(m_document.Context(), COperators(*m_database), {},
                      HasLevel(m_document.AccessLevel(), kLevelAdministrator), this);
  // Leaving the dialog in any way other than accepting it leaves the list as it is.
  if (dialog.exec() != QDialog::Accepted) return;
  if (IListView* list = m_document.ListView()) list->ShowOperators(m_document.ViewKeyText());
}

}  // namespace trevlo
