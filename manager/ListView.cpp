#include "manager/ListView.h"

#include "manager/ManagerDoc.h"

namespace trevlo {

CTrevloInventoryManagerListView::CTrevloInventoryManagerListView(CTrevloInventoryManagerDoc& document,
                                                                 QWidget* parent)
    : QTreeView(parent), m_document(document) {
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSortingEnabled(false);
  setModel(&m_model);
  for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
    connect(&m_model, signal, this, [this] { emit CountChanged(ItemCount()); });
  connect(&m_model, &QAbstractItemModel::modelReset, this, [this] { emit CountChanged(ItemCount()); });
  document.SetListView(this);
}

void CTrevloInventoryManagerListView::Clear() { m_model.clear(); }

int CTrevloInventoryManagerListView::ItemCount() const { return model() ? model()->rowCount() : 0; }

}  // namespace trevlo
