#include "manager/views/ListModel.h"

#include <vector>

namespace trevlo {

void CListModel::Reset(QStringList headings, std::unique_ptr<IListRows> rows, int firstColumn) {
  beginResetModel();
  m_headings = std::move(headings);
  m_rows = std::move(rows);
  m_firstColumn = firstColumn;
  endResetModel();
}

void CListModel::Sort(int column, bool ascending) {
  if (!m_rows) return;
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  const std::vector<size_t> order = m_rows->Sort(column + m_firstColumn, ascending);
  std::vector<int> moved(order.size());
  for (size_t to = 0; to < order.size(); ++to) moved[order[to]] = static_cast<int>(to);
  QModelIndexList from = persistentIndexList(), to;
  for (const QModelIndex& index : from)
    to.append(this->index(moved[static_cast<size_t>(index.row())], index.column()));
  changePersistentIndexList(from, to);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QString CListModel::Cell(int row, int column) const {
  if (!m_rows || row < 0 || static_cast<size_t>(row) >= m_rows->Size() || column < 0 ||
      column >= m_headings.size())
    return {};
  return m_rows->Cell(static_cast<size_t>(row), column + m_firstColumn);
}

int CListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || !m_rows ? 0 : static_cast<int>(m_rows->Size());
}

int CListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_headings.size());
}

QVariant CListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole) return {};
  return Cell(index.row(), index.column());
}

QVariant CListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= m_headings.size()) return {};
  if (role == Qt::DisplayRole) return m_headings[section];
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
  return {};
}

}  // namespace trevlo
