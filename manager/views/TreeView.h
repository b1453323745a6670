// The left pane: the category nodes, the devices (a flat list or the network
// map of Hardware.LinkedTo) and the vendors of the catalog. A node's image is
// its kind. Selecting or double-clicking a node shows its list; a node's
// context menu acts on the node right-clicked, which becomes the current
// node without being selected.
#pragma once

#include <QTreeWidget>
#include <string>
#include <vector>

#include "manager/views/Views.h"

class QMenu;

namespace trevlo {

class CCommandActions;
class CTrevloInventoryManagerDoc;

class CTrevloInventoryManagerTreeView : public QTreeWidget, public ITreeView {
  Q_OBJECT

 public:
  CTrevloInventoryManagerTreeView(CTrevloInventoryManagerDoc& document, QWidget* parent);

  void SetDatabase(IDatabase* database) override { m_database = database; }
  void Rebuild() override;
  void SelectKind(int kind) override;
  int CurrentNodeKind() const override;
  QStringList CurrentPath() const override;
  bool SelectPath(const QStringList& path) override;

  // The image of a device node by Hardware.Type.
  static int DeviceImage(long type);
  static int KindOf(const QTreeWidgetItem* item);
  static long ValueOf(const QTreeWidgetItem* item);
  // The context menu of a node kind; 0 for a kind without one.
  static int ContextMenuOf(int kind);

  // The node the commands act on: the one last selected or right-clicked.
  QTreeWidgetItem* CurrentNode() const { return m_current; }
  // The context menu of item with the operator's rights applied, owned by
  // the caller; null for a node without one.
  QMenu* ContextMenu(const QTreeWidgetItem* item);
  // Runs a command of the context menus (800 to 821) on the current node.
  void OnCommand(int id);

 signals:
  // A node was selected and its list shown.
  void NodeSelected(QTreeWidgetItem* item);

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  // The right button neither selects nor moves the caret.
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  // What a command needs of its node, read before anything rebuilds the tree.
  struct Node {
    int kind = -1;
    std::string text;
    long value = 0;
    std::string parentText;
    long parentValue = 0;
  };

  QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const QString& text, int kind, long value = 0);
  QTreeWidgetItem* Category(int kind) const;
  // The devices under the devices node: all of them, or the network map.
  void FillDevices(QTreeWidgetItem* parent);
  void FillVendors(QTreeWidgetItem* parent);
  // Selects item; when it is selected already, shows its list again.
  void Select(QTreeWidgetItem* item);
  void OnSelectionChanged();
  void OnDoubleClicked(QTreeWidgetItem* item);
  // Shows the list item stands for and sets the view key; false when the
  // kind has no list (a double-click then does nothing).
  bool ShowNode(const QTreeWidgetItem* item, bool doubleClick);

  void DeviceProperties(const Node& node);
  void ClearAccessLog(const Node& node);
  void AddVendor();
  void DeleteVendor(const Node& node);
  void ModifyVendor(const Node& node);
  void AddApplication(const Node& node);
  void AddLicences(const Node& node);
  void AddOperator();
  void DeleteDevice(const Node& node);
  void AddDevice();

  CTrevloInventoryManagerDoc& m_document;
  IDatabase* m_database = nullptr;
  QTreeWidgetItem* m_root = nullptr;
  QTreeWidgetItem* m_current = nullptr;  // renewed by every rebuild
  CCommandActions* m_commands = nullptr;  // the items of the context menus
  std::vector<QIcon> m_images;  // bitmap 101, one image per kind
};

}  // namespace trevlo
