/*
 * Presents the lines of an IListRows to a Qt view, with a filter and a sort. Rows that filter
 * themselves are handed the filter text, and their line numbers are then the shown rows. For other
 * rows the model keeps in m_shown the numbers of the matching lines, ascending, and Line
 * translates a shown row into a record line for Cell and Keys. View columns start at 0, and
 * m_firstColumn is added whenever the rows are asked.
 */
#include "manager/views/ListModel.h"

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace trevlo {

// Takes over rows, which may be null. The filter text outlives the change and is applied to the
// new rows.
void CListModel::Reset(QStringList headings, std::unique_ptr<IListRows> rows, int firstColumn) {
  beginResetModel();
  const bool freed = m_rows != nullptr;
  // The former rows go before the new ones are taken over, so that malloc_trim below can return
  // their memory to the system.
  m_rows.reset();
  m_shown.clear();
  m_shown.shrink_to_fit();
#if defined(__GLIBC__)
  // A large list's records are many small blocks the allocator would keep.
  if (freed) ::malloc_trim(0);
#else
  (void)freed;
#endif
  m_headings = std::move(headings);
  m_rows = std::move(rows);
  m_firstColumn = firstColumn;
  // Headings, rows and first column must be set by now, since Matching reads all three.
  if (!m_filter.isEmpty() && m_rows) {
    if (!m_rows->FiltersItself()) {
      m_shown = Matching();
    } else {
      try {
        m_rows->SetFilter(m_filter, m_firstColumn, static_cast<int>(m_headings.size()));
      } catch (...) {
        // Each beginResetModel needs its endResetModel, also when the rows throw; otherwise the
        // views would stay in the middle of a reset.
        endResetModel();
        throw;
      }
    }
  }
  endResetModel();
}

std::vector<size_t> CListModel::Matching() const {
  std::vector<size_t> lines;
  if (!m_rows) return lines;
  const size_t count = m_rows->Size();
  for (size_t line = 0; line < count; ++line)
    for (int column = 0; column < m_headings.size(); ++column)
      if (m_rows->Cell(line, column + m_firstColumn).contains(m_filter, Qt::CaseInsensitive)) {
        lines.push_back(line);
        // One matching cell is enough, so a line is listed once and the numbers come out
        // ascending.
        break;
      }
  return lines;
}

bool CListModel::SelfFiltered() const { return m_rows && m_rows->FiltersItself(); }

void CListModel::SetFilter(const QString& text) {
  // The same text again causes no reset, which would cost the view its selection and current line.
  if (text == m_filter) return;
  beginResetModel();
  const QString former = m_filter;
  m_filter = text;
  m_shown.clear();
  if (SelfFiltered()) {
    try {
      m_rows->SetFilter(m_filter, m_firstColumn, static_cast<int>(m_headings.size()));
    } catch (...) {
      m_filter = former;  // the lines filter themselves as before
      endResetModel();
      throw;
    }
  } else if (!m_filter.isEmpty()) {
    // With an empty filter m_shown stays empty, and Line and rowCount go to the rows directly.
    m_shown = Matching();
  }
  endResetModel();
}

void CListModel::Sort(int column, bool ascending) {
  if (!m_rows) return;
  if (SelfFiltered()) {
    // The lines read as shown tell no former places: the view starts anew.
    beginResetModel();
    try {
      m_rows->Sort(column + m_firstColumn, ascending);
    } catch (...) {
      endResetModel();
      throw;
    }
    endResetModel();
    return;
  }
  // Must come before the rows move, so that views can store their places as persistent indexes,
  // which are mapped below.
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  const std::vector<size_t> order = m_rows->Sort(column + m_firstColumn, ascending);
  std::vector<int> moved(order.size());
  for (size_t to = 0; to < order.size(); ++to) moved[order[to]] = static_cast<int>(to);
  // A shown row is found again through its record line's new place.
  const bool filtered = !m_filter.isEmpty();  // by the model
  const std::vector<size_t> before = std::move(m_shown);
  std::vector<int> shownAt;
  m_shown.clear();
  if (filtered) {
    for (size_t line : before) m_shown.push_back(static_cast<size_t>(moved[line]));
    // The same lines still match, so the filter is not run again; sorting their new numbers shows
    // them in the new order. With moved {1, 2, 0}, shown lines {0, 2} become {1, 0} and then {0,
    // 1}.
    std::sort(m_shown.begin(), m_shown.end());
    shownAt.assign(order.size(), -1);
    for (size_t row = 0; row < m_shown.size(); ++row) shownAt[m_shown[row]] = static_cast<int>(row);
  }
  QModelIndexList from = persistentIndexList(), to;
  for (const QModelIndex& index : from) {
    const size_t row = static_cast<size_t>(index.row());
    const int line = moved[filtered ? before[row] : row];
    to.append(this->index(filtered ? shownAt[static_cast<size_t>(line)] : line, index.column()));
  }
  changePersistentIndexList(from, to);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// The one place that turns a shown row into a record line; a row out of range gives nothing, which
// Cell and Keys answer with an empty value.
std::optional<size_t> CListModel::Line(int row) const {
  if (!m_rows || row < 0) return std::nullopt;
  const size_t at = static_cast<size_t>(row);
  if (!m_filter.isEmpty() && !SelfFiltered()) return at < m_shown.size() ? std::optional<size_t>(m_shown[at]) : std::nullopt;
  return at < m_rows->Size() ? std::optional<size_t>(at) : std::nullopt;
}

QString CListModel::Cell(int row, int column) const {
  const auto line = Line(row);
  if (!line || column < 0 || column >= m_headings.size()) return {};
  return m_rows->Cell(*line, column + m_firstColumn);
}

CListLineKeys CListModel::Keys(int row) const {
  const auto line = Line(row);
  return line ? m_rows->Keys(*line) : CListLineKeys{};
}

int CListModel::rowCount(const QModelIndex& parent) const {
  // The lines form a flat list, so a valid parent has no children.
  if (parent.isValid() || !m_rows) return 0;
  return static_cast<int>(m_filter.isEmpty() || SelfFiltered() ? m_rows->Size() : m_shown.size());
}

int CListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_headings.size());
}

QVariant CListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole) return {};
  // An invalid index has row -1, which Line turns away, so it gives an empty text.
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
