#include "manager/ListView.h"

#include <QContextMenuEvent>
#include <QMouseEvent>

#include "manager/ListCommands.h"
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

void CTrevloInventoryManagerListView::ClearAndUntitle() {
  Clear();
  m_document.SetTitle(QString());
}

int CTrevloInventoryManagerListView::ItemCount() const { return model() ? model()->rowCount() : 0; }

// Placeholders until the lists land.
void CTrevloInventoryManagerListView::ShowDevices(const std::string&) {}
void CTrevloInventoryManagerListView::ShowDrives(const std::string&) {}
void CTrevloInventoryManagerListView::ShowAdapters(const std::string&) {}
void CTrevloInventoryManagerListView::ShowPrinters(const std::string&) {}
void CTrevloInventoryManagerListView::ShowNetwork(const std::string&) {}
void CTrevloInventoryManagerListView::ShowSoftware(const std::string&) {}
void CTrevloInventoryManagerListView::ShowCompliance() {}
void CTrevloInventoryManagerListView::ShowSoftwareCount() {}
void CTrevloInventoryManagerListView::ShowSettings() {}
void CTrevloInventoryManagerListView::ShowVendors(long) {}
void CTrevloInventoryManagerListView::ShowVendorApps(const std::string&, long) {}
void CTrevloInventoryManagerListView::ShowVendorLicences(const std::string&, long) {}
void CTrevloInventoryManagerListView::ShowOperators(const std::string&) {}
void CTrevloInventoryManagerListView::ShowAccessLogs(const std::string&) {}
void CTrevloInventoryManagerListView::RunSearch() {}
int CTrevloInventoryManagerListView::Mode() const { return m_document.ViewMode(); }
int CTrevloInventoryManagerListView::ColumnCount() const { return m_model.columnCount(); }
QString CTrevloInventoryManagerListView::CellText(int row, int column) const {
  return m_model.data(m_model.index(row, column)).toString();
}
void CTrevloInventoryManagerListView::OnCommand(int id) { RunListCommand(*this, id); }

std::vector<int> CTrevloInventoryManagerListView::SelectedRows() const { return {}; }
CTrevloInventoryManagerListView::LineKeys CTrevloInventoryManagerListView::KeysOf(int) const { return {}; }

void CTrevloInventoryManagerListView::mouseDoubleClickEvent(QMouseEvent* event) {
  QTreeView::mouseDoubleClickEvent(event);
  if (indexAt(event->position().toPoint()).isValid()) RunListDoubleClick(*this);
}

void CTrevloInventoryManagerListView::contextMenuEvent(QContextMenuEvent* event) {
  ShowListContextMenu(*this, event->globalPos());
}

}  // namespace trevlo
