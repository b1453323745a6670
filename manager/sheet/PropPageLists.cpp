/*
 * Fills a property page's list with one line per row read from the database for the current
 * device. The base class's OnInitDialog sets the caption, turns a comma-separated string into
 * column headings and then calls the virtual Lines, which each derived page answers from its own
 * query. Pages whose rows are plain text pass them through Cells; drives and access logs build
 * their cells themselves because they format numbers or dates. Headings and cells are matched by
 * position alone, so a page that drops the first heading must also leave the device out of its
 * lines.
 */
#include "manager/sheet/PropPageLists.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTreeWidget>

#include "manager/ui/LanguageModule.h"
#include "manager/ui/ListColumns.h"
#include "manager/views/ListQueries.h"
#include "manager/sheet/PropPageListsIds.h"
#include "manager/ui/DateText.h"
#include "store/Computer.h"

namespace trevlo {
namespace {

using namespace prop_page_lists_ids;

QString Shown(const std::string& text) { return QString::fromStdString(text); }

// -1 stands for an unknown value and gives an empty cell, while 0 is a real value: 512 with " MB"
// becomes "512 MB", 0 becomes "0 MB".
QString NumberText(int64_t value, const char* unit = "") {
  return value == -1 ? QString() : QString::number(value) + QString::fromLatin1(unit);
}

}  // namespace

CComputerListPropPage::CComputerListPropPage(const CManagerContext& context, const Layout& layout)
    : CComputerPropPage(context, layout.templateId), m_layout(layout) {}

void CComputerListPropPage::OnInitDialog() {
  SetGroupCaption(m_layout.caption);
  auto* list = Control<QTreeWidget>(kList);
  if (!list) return;
  list->clear();
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setRootIsDecorated(false);
  // A comma inside a heading would start another column. With skipFirstTitle, "A,B,C" leaves the
  // two columns B and C.
  QStringList titles = m_context.module.String(m_layout.titles).split(',');
  if (m_layout.skipFirstTitle && !titles.isEmpty()) titles.removeFirst();
  list->setColumnCount(static_cast<int>(titles.size()));
  list->setHeaderLabels(titles);
  const QFontMetrics metrics(list->header()->font());
  for (int column = 0; column < titles.size(); ++column) {
    list->headerItem()->setTextAlignment(column, Qt::AlignLeft | Qt::AlignVCenter);
    list->setColumnWidth(column, metrics.horizontalAdvance(titles[column]) + kColumnMargin);
  }

  QList<QTreeWidgetItem*> items;
  // The items are created without a parent and belong to the list once addTopLevelItems has taken
  // them. Lines is called here, so whatever a derived page gathers in it is complete when this
  // method returns.
  for (const QStringList& cells : Lines(*m_database, m_device->MachineID)) items.append(new QTreeWidgetItem(cells));
  list->addTopLevelItems(items);
}

QList<QStringList> CComputerListPropPage::Cells(const std::vector<TextRow>& rows, qsizetype skip) {
  QList<QStringList> lines;
  for (const TextRow& row : rows) {
    QStringList cells;
    // A row with no more than skip cells still adds an empty line, so the number of lines equals
    // the number of rows.
    for (size_t i = static_cast<size_t>(skip); i < row.cells.size(); ++i) cells.append(Shown(row.cells[i]));
    lines.append(cells);
  }
  return lines;
}

// ------------------------------------------------------------ display adapters

// The device's drives, adapters, network adapters, printers, files and logons are read as
// their lists read them.

CComputerGraphicPropPage::CComputerGraphicPropPage(const CManagerContext& context)
    : CComputerListPropPage(context, {kDlgPageGraphics, 1011, 1089, false}) {}

QList<QStringList> CComputerGraphicPropPage::Lines(IDatabase& database, const std::string& device) {
  return Cells(DevicePageAdapters(database, device));
}

// ------------------------------------------------------------ logical drives

CComputerDrivesPropPage::CComputerDrivesPropPage(const CManagerContext& context)
    : CComputerListPropPage(context, {kDlgPageDrives, 1006, 1087, false}) {}

void CComputerDrivesPropPage::OnInitDialog() {
  // The base method calls Lines, which adds to these sums, so they are cleared before it and shown
  // after it. Without the reset, a second initialisation would count each drive twice.
  m_totalSize = m_freeSpace = 0;
  CComputerListPropPage::OnInitDialog();
  if (auto* total = Control<QLabel>(kTotalSize)) total->setText(NumberText(m_totalSize, " MB"));
  if (auto* free = Control<QLabel>(kFreeSpace)) free->setText(NumberText(m_freeSpace, " MB"));
}

QList<QStringList> CComputerDrivesPropPage::Lines(IDatabase& database, const std::string& device) {
  QList<QStringList> lines;
  for (const DrivePageRow& row : DevicePageDrives(database, device)) {
    // An unknown size is left out of its sum; adding its -1 would make the total one MB too small.
    if (row.total != -1) m_totalSize += row.total;
    if (row.free != -1) m_freeSpace += row.free;
    // The free share only when both sizes are known and the drive has a size.
    const QString share =
        row.total > 0 && row.free != -1 ? NumberText(row.free * 100 / row.total, " %") : QString();
    // The share is a whole percentage, rounded down: 1000 MB free of 3000 MB gives 100000 / 3000 =
    // 33, shown as "33 %". The unit strings start with a space because NumberText adds none.
    lines.append({Shown(row.letter), Shown(row.type), Shown(row.fileSystem), NumberText(row.total, " MB"),
                  NumberText(row.free, " MB"), share, NumberText(row.files), Shown(row.volume)});
  }
  return lines;
}

// ------------------------------------------------------------ network adapters

CComputerNetworkPropPage::CComputerNetworkPropPage(const CManagerContext& context)
    : CComputerListPropPage(context, {kDlgPageNetwork, 1014, 1091, false}) {}

QList<QStringList> CComputerNetworkPropPage::Lines(IDatabase& database, const std::string& device) {
  return Cells(DevicePageNetwork(database, device));
}

// ------------------------------------------------------------ printers

CComputerPrintersPropPage::CComputerPrintersPropPage(const CManagerContext& context)
    : CComputerListPropPage(context, {kDlgPagePrinters, 1016, 1090, false}) {}

QList<QStringList> CComputerPrintersPropPage::Lines(IDatabase& database, const std::string& device) {
  return Cells(DevicePagePrinters(database, device));
}

// ------------------------------------------------------------ software

CComputerSoftwaresPropPage::CComputerSoftwaresPropPage(const CManagerContext& context)
    : CComputerListPropPage(context, {kDlgPageSoftware, 1017, 1079, true}) {}

QList<QStringList> CComputerSoftwaresPropPage::Lines(IDatabase& database, const std::string& device) {
  // Skipping one cell matches the heading dropped by the constructor's true; change both together
  // or the columns shift.
  return Cells(DevicePageSoftware(database, device), 1);  // without the device itself
}

// ------------------------------------------------------------ access log

CComputerAccessLogsPropPage::CComputerAccessLogsPropPage(const CManagerContext& context)
    : CComputerListPropPage(context, {kDlgPageAccessLog, 1000, 1088, true}) {}

QList<QStringList> CComputerAccessLogsPropPage::Lines(IDatabase& database, const std::string& device) {
  QList<QStringList> lines;
  for (const AccessRow& row : DevicePageAccessLog(database, device)) {
    // Logons are stored as "%Y-%m-%d %H:%M:%S" and shown as the module's language writes them.
    lines.append({Shown(row.user), ShownDate(row.date), Shown(row.process)});
  }
  return lines;
}

}  // namespace trevlo
