// The right pane: the list the selected tree node stands for, in report
// style with full-row and multiple selection.
#pragma once

#include <QStandardItemModel>
#include <QTreeView>

#include "manager/Views.h"

namespace trevlo {

class CTrevloInventoryManagerDoc;

class CTrevloInventoryManagerListView : public QTreeView, public IListView {
  Q_OBJECT

 public:
  CTrevloInventoryManagerListView(CTrevloInventoryManagerDoc& document, QWidget* parent);

  void SetDatabase(IDatabase* database) override { m_database = database; }
  void Clear() override;
  int ItemCount() const override;

 signals:
  // The number of lines changed.
  void CountChanged(int count);

 private:
  CTrevloInventoryManagerDoc& m_document;
  IDatabase* m_database = nullptr;
  QStandardItemModel m_model;
};

}  // namespace trevlo
