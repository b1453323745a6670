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
#include "store/Computer.h"
#include "store/Database.h"

namespace trevlo {
namespace {

using namespace prop_page_lists_ids;

QString TextOf(const CDbValue& value) { return QString::fromStdString(FieldToText(value)); }

// A size or count; -1 when it was not collected.
int64_t NumberOf(const CDbValue& value) { return value.IsNull() ? -1 : FieldToInt(value); }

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
  QStringList titles = m_context.module.String(m_layout.titles).split(',');
  if (m_layout.skipFirstTitle && !titles.isEmpty()) titles.removeFirst();
  list->setColumnCount(static_cast<int>(titles.size()));
  list->setHeaderLabels(titles);
  const QFontMetrics metrics(list->header()->font());
  for (int column = 0; column < titles.size(); ++column) {
    list->headerItem()->setTextAlignment(column, Qt::AlignLeft | Qt::AlignVCenter);
    list->setColumnWidth(column, metrics.horizontalAdvance(titles[column]) + kColumnMargin);
  }

  const auto rows = m_database->OpenRecordset(m_layout.statement, {CDbValue::Text(m_device->MachineID)});
  QList<QTreeWidgetItem*> items;
  for (; !rows->IsEOF(); rows->MoveNext()) items.append(new QTreeWidgetItem(Cells(*rows)));
  rows->Close();
  list->addTopLevelItems(items);
}

QStringList CComputerListPropPage::Cells(const IRecordset& row) {
  QStringList cells;
  for (size_t i = 0; i < row.FieldCount(); ++i) cells.append(TextOf(row.GetField(i)));
  return cells;
}

// ------------------------------------------------------------ display adapters

// The device's drives, adapters, network adapters and printers are read by the statements of
// their lists.

CComputerGraphicPropPage::CComputerGraphicPropPage(const CManagerContext& context)
    : CComputerListPropPage(context, {kDlgPageGraphics, 1011, 1089, false, kAdaptersQuery}) {}

// ------------------------------------------------------------ logical drives

CComputerDrivesPropPage::CComputerDrivesPropPage(const CManagerContext& context)
    : CComputerListPropPage(context, {kDlgPageDrives, 1006, 1087, false, kDrivesQuery}) {}

void CComputerDrivesPropPage::OnInitDialog() {
  m_totalSize = m_freeSpace = 0;
  CComputerListPropPage::OnInitDialog();
  if (auto* total = Control<QLabel>(kTotalSize)) total->setText(NumberText(m_totalSize, " MB"));
  if (auto* free = Control<QLabel>(kFreeSpace)) free->setText(NumberText(m_freeSpace, " MB"));
}

QStringList CComputerDrivesPropPage::Cells(const IRecordset& row) {
  const int64_t total = NumberOf(row.GetField("TotalSize"));
  const int64_t free = NumberOf(row.GetField("FreeSpace"));
  if (total != -1) m_totalSize += total;
  if (free != -1) m_freeSpace += free;
  // The free share only when both sizes are known and the drive has a size.
  const QString share = total > 0 && free != -1 ? NumberText(free * 100 / total, " %") : QString();
  return {TextOf(row.GetField("DriveLetter")),
          TextOf(row.GetField("Type")),
          TextOf(row.GetField("FileSystem")),
          NumberText(total, " MB"),
          NumberText(free, " MB"),
          share,
          NumberText(NumberOf(row.GetField("NumberOfFiles"))),
          TextOf(row.GetField("VolumName"))};
}

// ------------------------------------------------------------ network adapters

CComputerNetworkPropPage::CComputerNetworkPropPage(const CManagerContext& context)
    : CComputerListPropPage(context, {kDlgPageNetwork, 1014, 1091, false, kNetworkQuery}) {}

// ------------------------------------------------------------ printers

CComputerPrintersPropPage::CComputerPrintersPropPage(const CManagerContext& context)
    : CComputerListPropPage(context, {kDlgPagePrinters, 1016, 1090, false, kPrintersQuery}) {}

// ------------------------------------------------------------ software

CComputerSoftwaresPropPage::CComputerSoftwaresPropPage(const CManagerContext& context)
    : CComputerListPropPage(
          context,
          {kDlgPageSoftware, 1017, 1079, true,
           "SELECT Results.MachineID, Vendors.Name, Apps.Name, Apps.Version, Results.Filepath, Results.Filename, "
           "Results.Filesize, Results.Fileversion FROM (Results INNER JOIN Apps ON Results.AppID = Apps.AppID) "
           "INNER JOIN Vendors ON Apps.VendorID = Vendors.VendorID WHERE Results.MachineID = ? "
           "ORDER BY Results.MachineID, Vendors.Name, Apps.Name, Apps.Version, Results.Filename;"}) {}

QStringList CComputerSoftwaresPropPage::Cells(const IRecordset& row) {
  QStringList cells = CComputerListPropPage::Cells(row);
  cells.removeFirst();  // the device itself
  return cells;
}

// ------------------------------------------------------------ access log

CComputerAccessLogsPropPage::CComputerAccessLogsPropPage(const CManagerContext& context)
    : CComputerListPropPage(context, {kDlgPageAccessLog, 1000, 1088, true,
                                      "SELECT MachineID, UserID, LogonDate, Process FROM AccessLogs "
                                      "WHERE MachineID = ? ORDER BY MachineID, UserID, LogonDate;"}) {}

QStringList CComputerAccessLogsPropPage::Cells(const IRecordset& row) {
  // Logons are stored as "%Y-%m-%d %H:%M:%S" and shown as the user's locale writes a date and time.
  const QString stored = TextOf(row.GetField("LogonDate"));
  const QDateTime logon = QDateTime::fromString(stored, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  return {TextOf(row.GetField("UserID")), logon.isValid() ? QLocale().toString(logon, QLocale::ShortFormat) : stored,
          TextOf(row.GetField("Process"))};
}

}  // namespace trevlo
