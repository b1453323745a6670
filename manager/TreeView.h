// The left pane: the category nodes, the devices (a flat list or the network
// map of Hardware.LinkedTo) and the vendors of the catalog. A node's image is
// its kind.
#pragma once

#include <QTreeWidget>
#include <vector>

#include "manager/Views.h"

namespace trevlo {

class CTrevloInventoryManagerDoc;

class CTrevloInventoryManagerTreeView : public QTreeWidget, public ITreeView {
  Q_OBJECT

 public:
  CTrevloInventoryManagerTreeView(CTrevloInventoryManagerDoc& document, QWidget* parent);

  void SetDatabase(IDatabase* database) override { m_database = database; }
  void Rebuild() override;
  void SelectKind(int kind) override;
  int CurrentNodeKind() const override;

  // The image of a device node by Hardware.Type.
  static int DeviceImage(long type);
  static int KindOf(const QTreeWidgetItem* item);
  static long ValueOf(const QTreeWidgetItem* item);

 signals:
  // A node was selected: the list is to show what it stands for.
  void NodeSelected(QTreeWidgetItem* item);

 private:
  QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const QString& text, int kind, long value = 0);
  QTreeWidgetItem* Category(int kind) const;
  // The devices under the devices node: all of them, or the network map.
  void FillDevices(QTreeWidgetItem* parent);
  void FillVendors(QTreeWidgetItem* parent);
  void OnSelectionChanged();

  CTrevloInventoryManagerDoc& m_document;
  IDatabase* m_database = nullptr;
  QTreeWidgetItem* m_root = nullptr;
  std::vector<QIcon> m_images;  // bitmap 101, one image per kind
};

}  // namespace trevlo
