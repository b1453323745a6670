// The cells of every line a list view shows, as the operator reads them.
#pragma once

#include <QStringList>
#include <vector>

#include "manager/views/ListView.h"

namespace trevlo::test {

inline std::vector<QStringList> ShownLines(const CTrevloInventoryManagerListView& list) {
  std::vector<QStringList> lines;
  for (int row = 0; row < list.ItemCount(); ++row) {
    QStringList cells;
    for (int column = 0; column < list.ColumnCount(); ++column) cells << list.CellText(row, column);
    lines.push_back(cells);
  }
  return lines;
}

}  // namespace trevlo::test
