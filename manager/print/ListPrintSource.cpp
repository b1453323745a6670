#include "manager/print/ListPrintSource.h"

#include "manager/views/ListView.h"
#include "manager/document/ManagerDoc.h"

namespace trevlo {
namespace {

// The lists of one device leave their device column out (the title names the
// device); the printed headings keep it.
bool LeavesDeviceOut(int mode) { return mode == NodeDeviceSoftware || mode == NodeDeviceAccessLog; }

}  // namespace

int CListViewPrintSource::Mode() const { return m_list.Mode(); }

QString CListViewPrintSource::Title() const { return m_document.Title(); }

QString CListViewPrintSource::Company() const { return QString::fromStdString(m_document.Company()); }

int CListViewPrintSource::RowCount() const { return m_list.ItemCount(); }

QString CListViewPrintSource::CellText(int row, int column) const {
  if (!LeavesDeviceOut(Mode())) return m_list.CellText(row, column);
  // The device of these lists is the document's view key.
  if (column == 0) return QString::fromStdString(m_document.ViewKeyText());
  return m_list.CellText(row, column - 1);
}

}  // namespace trevlo
