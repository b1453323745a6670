// How each list prints: the printed column headings (a string of the
// language module), where the columns start on a page 150 units wide, how
// many lines a row takes and how a cell's text fits its column.
#pragma once

#include <QStringList>
#include <vector>

namespace trevlo {

class IListPrintSource;

enum class CellFit {
  Clip,      // one line, cut at the column's edge
  Ellipsis,  // one line, ending in "…" when too long
  Wrap,      // over the row's lines, broken between words; a text of its own lines keeps them
};

struct CListPrintLayout {
  int headingString = 0;          // comma-separated titles, one per column
  std::vector<int> columnStarts;  // in column units; the last, 150, is the right edge
  int linesPerRow = 1;
  CellFit fit = CellFit::Clip;    // every cell, except
  int ellipsisFirst = -1;         // the cells from ellipsisFirst to ellipsisLast
  int ellipsisLast = -1;
  bool deviceCells = false;       // the device list's cells, composed

  int Columns() const { return static_cast<int>(columnStarts.size()) - 1; }
  CellFit Fit(int cell) const {
    return cell >= ellipsisFirst && cell <= ellipsisLast ? CellFit::Ellipsis : fit;
  }
};

constexpr int kPrintColumnUnits = 150;
constexpr int kPrintLinesPerPage = 40;  // line height = page height / 40
constexpr int kPrintFirstRowLine = 4;
constexpr int kPrintLastRowLine = 37;
constexpr int kPrintRowLines = kPrintLastRowLine - kPrintFirstRowLine + 1;  // 34

// The layout of a list mode (a NodeKind); null for a mode that has none.
const CListPrintLayout* ListPrintLayout(int mode);

// The pages a list of rows takes: its lines (two a device) over 34 a page;
// an empty list still prints one page.
int ListPrintPageCount(int mode, int rows);

// The rows a page holds in mode; 0 for a mode without a layout.
int ListPrintRowsPerPage(int mode);

// A row's cells as its layout prints them, one per printed column. The
// device list composes its 14 columns into 11; other lists print their
// cells in column order.
QStringList PrintedCells(const CListPrintLayout& layout, const IListPrintSource& source, int row);

}  // namespace trevlo
