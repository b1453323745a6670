/*
 * Carries column widths and sort between the list's header and the settings, filed by mode.
 * FillStarted sets m_mode to -1, which stops saving; Filled runs Restore, which applies the stored
 * layout and then sets the new mode. From then on each resize or header click is saved under that
 * mode.
 */
#include "manager/views/ListLayoutMemory.h"

#include <QHeaderView>

#include "manager/ui/ManagerSettings.h"
#include "manager/views/ListView.h"

namespace trevlo {

// The list owns this object; settings is held by reference and must outlive it.
CListLayoutMemory::CListLayoutMemory(CTrevloInventoryManagerListView& list, CManagerSettings& settings)
    : QObject(&list), m_list(list), m_settings(settings) {
  connect(&list, &CTrevloInventoryManagerListView::FillStarted, this, [this] { m_mode = -1; });
  connect(&list, &CTrevloInventoryManagerListView::Filled, this, &CListLayoutMemory::Restore);
  connect(list.header(), &QHeaderView::sectionResized, this, [this] { SaveWidths(); });
  // The list sorts on the click first (it connected first), then the sort is kept.
  connect(list.header(), &QHeaderView::sectionClicked, this, [this] { SaveSort(); });
}

void CListLayoutMemory::Restore(int mode) {
  // resizeSection emits sectionResized, which calls SaveWidths; the flag keeps half-restored
  // widths from being saved over the stored ones.
  m_restoring = true;
  const QList<int> widths = m_settings.ListWidths(mode);
  // Columns beyond the stored widths keep their present width, and surplus widths are ignored.
  for (int column = 0; column < m_list.ColumnCount() && column < widths.size(); ++column)
    m_list.header()->resizeSection(column, widths[column]);
  if (m_list.IsSortable())
    if (const auto sort = m_settings.ListSortOf(mode); sort && sort->column < m_list.ColumnCount())
      m_list.SortBy(sort->column, sort->ascending);
  m_restoring = false;
  m_mode = mode;
}

void CListLayoutMemory::SaveWidths() {
  if (m_mode < 0 || m_restoring || m_list.ColumnCount() == 0) return;
  QList<int> widths;
  for (int column = 0; column < m_list.ColumnCount(); ++column) widths.append(m_list.header()->sectionSize(column));
  m_settings.SetListWidths(m_mode, widths);
}

void CListLayoutMemory::SaveSort() {
  if (m_mode < 0 || !m_list.IsSortable()) return;
  m_settings.SetListSort(m_mode, {m_list.SortColumn(), m_list.Ascending()});
}

}  // namespace trevlo
