/*
 * Decides how a list is laid out on paper. ListPrintLayout picks a fixed layout by mode, the two
 * counting functions use its linesPerRow to get rows per page and pages, and PrintedCells collects
 * the texts of one row from the print source. Modes with the same kind of rows share a layout.
 */
#include "manager/ListPrintLayout.h"

#include <algorithm>

#include "manager/ListPrintSource.h"
#include "manager/Views.h"

namespace trevlo {
namespace {

// Twelve offsets bound eleven columns, which must match the eleven cells PrintedCells builds for
// the device list.
const CListPrintLayout kDevices{
    1092, {0, 12, 27, 47, 57, 62, 87, 96, 116, 126, 138, 150}, 2, CellFit::Wrap, -1, -1, true};
const CListPrintLayout kDrives{1101, {0, 10, 25, 40, 55, 70, 85, 100, 150}};
const CListPrintLayout kSoftware{1093, {0, 15, 30, 50, 60, 90, 105, 115, 150}, 1, CellFit::Clip, 1, 7};
const CListPrintLayout kCompliance{1094, {0, 40, 80, 90, 110, 130, 150}};
const CListPrintLayout kSoftwareCount{1095, {0, 40, 80, 90, 150}};
const CListPrintLayout kVendors{1096, {0, 40, 135, 150}, 1, CellFit::Clip, 1, 1};
const CListPrintLayout kVendorApps{1097, {0, 50, 80, 100, 120, 150}};
const CListPrintLayout kVendorLicences{1098, {0, 60, 70, 85, 95, 150}, 1, CellFit::Clip, 4, 4};
const CListPrintLayout kSettings{1099, {0, 20, 30, 90, 150}, 1, CellFit::Clip, 3, 3};
const CListPrintLayout kOperators{1100, {0, 25, 50, 75, 90, 150}, 1, CellFit::Clip, 4, 4};
const CListPrintLayout kAccessLogs{1102, {0, 20, 40, 55, 150}, 1, CellFit::Clip, 3, 3};
const CListPrintLayout kGraphics{1103, {0, 70, 110, 130, 150}};
const CListPrintLayout kPrinters{1104, {0, 70, 110, 150}};
const CListPrintLayout kNetwork{1105, {0, 15, 65, 75, 90, 105, 120, 130, 150}};

}  // namespace

const CListPrintLayout* ListPrintLayout(int mode) {
  // A whole range of modes prints as the device list; a mode inside it never reaches the switch.
  if (mode >= NodeDevice && mode <= NodeDeviceLast) return &kDevices;
  switch (mode) {
    case NodeAllDevices: return &kDevices;
    case NodeDeviceDrives: return &kDrives;
    case NodeDeviceSoftware:
    case NodeAllSoftware:
    case NodeSearch: return &kSoftware;
    case NodeLicenceCompliance: return &kCompliance;
    case NodeSoftwareCount: return &kSoftwareCount;
    case NodeVendors:
    case NodeVendor: return &kVendors;
    case NodeVendorApps: return &kVendorApps;
    case NodeVendorLicences: return &kVendorLicences;
    case NodeSettings: return &kSettings;
    case NodeOperators: return &kOperators;
    case NodeAccessLogs:
    case NodeDeviceAccessLog: return &kAccessLogs;
    case NodeDeviceGraphics: return &kGraphics;
    case NodeDevicePrinters: return &kPrinters;
    case NodeDeviceNetwork: return &kNetwork;
    default: return nullptr;
  }
}

// Gives 0 for a mode without a layout, so do not divide by the result untested.
int ListPrintRowsPerPage(int mode) {
  const CListPrintLayout* layout = ListPrintLayout(mode);
  return layout ? kPrintRowLines / layout->linesPerRow : 0;
}

// Rounds up: with 34 lines a page, 35 rows of two lines make 70 lines, and (70 + 33) / 34 gives 3
// pages. An empty list still counts as one page.
int ListPrintPageCount(int mode, int rows) {
  const CListPrintLayout* layout = ListPrintLayout(mode);
  const int lines = rows * (layout ? layout->linesPerRow : 1);
  return std::max(1, (lines + kPrintRowLines - 1) / kPrintRowLines);
}

QStringList PrintedCells(const CListPrintLayout& layout, const IListPrintSource& source, int row) {
  const auto cell = [&](int column) { return source.CellText(row, column); };
  QStringList cells;
  // Columns 2 and 3 share one cell and 4 and 5 another, so four cells come first and columns 6 to
  // 12 add seven.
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
