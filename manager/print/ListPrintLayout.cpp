/*
 * Finds the print layout of a list mode and derives from it the rows a page holds, the number of
 * pages and the texts of a row. Modes without a layout give null or 0 rows, but still count pages
 * at one line a row.
 */
#include "manager/print/ListPrintLayout.h"

#include <algorithm>

#include "manager/views/ListModes.h"
#include "manager/print/ListPrintSource.h"
#include "manager/views/Views.h"

namespace trevlo {

const CListPrintLayout* ListPrintLayout(int mode) {
  // A device node and a vendor node print as the list of devices and of vendors.
  if (mode >= NodeDevice && mode <= NodeDeviceLast) mode = NodeAllDevices;
  if (mode == NodeVendor) mode = NodeVendors;
  const CListMode* entry = FindListMode(mode);
  return entry ? entry->print : nullptr;
}

int ListPrintRowsPerPage(int mode) {
  const CListPrintLayout* layout = ListPrintLayout(mode);
  // With two lines a row, 34 / 2 gives 17 rows.
  return layout ? kPrintRowLines / layout->linesPerRow : 0;
}

int ListPrintPageCount(int mode, int rows) {
  const CListPrintLayout* layout = ListPrintLayout(mode);
  const int lines = rows * (layout ? layout->linesPerRow : 1);
  // Rounds up: 18 rows of two lines are 36 lines, and (36 + 33) / 34 gives 2 pages. No rows give
  // 0, raised to 1.
  return std::max(1, (lines + kPrintRowLines - 1) / kPrintRowLines);
}

QStringList PrintedCells(const CListPrintLayout& layout, const IListPrintSource& source, int row) {
  const auto cell = [&](int column) { return source.CellText(row, column); };
  QStringList cells;
  if (layout.deviceCells) {
    // The device list's 14 columns; the last inventory is not printed.
    cells << cell(0) << cell(1) << QStringLiteral("%1 %2").arg(cell(2), cell(3))
          << QStringLiteral("Memory: %1\nSwap: %2").arg(cell(4), cell(5));
    for (int column = 6; column <= 12; ++column) cells << cell(column);
    return cells;
  }
  for (int column = 0; column < layout.Columns(); ++column) cells << cell(column);
  return cells;
}

}  // namespace trevlo
