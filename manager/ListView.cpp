/*
 * Fills the right pane. Each Show method picks a mode, heading and title strings, a statement with
 * its parameters and a reader, and passes them to Fill, which runs the query and puts the rows
 * into the model. Fill also gives the document the title, mode and key of the list, and Mode reads
 * the mode back from there. Column clicks sort the model in place, while double-clicks,
 * right-clicks and command ids go on to the functions of ListCommands.h.
 */
#include "manager/ListView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <algorithm>
#include <exception>

#include "manager/LanguageModule.h"
#include "manager/ListCommands.h"
#include "manager/ListQueries.h"
#include "manager/ManagerDoc.h"
#include "manager/ReportException.h"
#include "manager/SearchDlg.h"
#include "manager/WaitCursor.h"

namespace trevlo {

namespace {

// The overload settles the parameter's type: a string is bound as text, a long as an integer.
CDbParams Key(const std::string& text) { return {CDbValue::Text(text)}; }
CDbParams Key(long number) { return {CDbValue::Int(number)}; }

}  // namespace

CTrevloInventoryManagerListView::CTrevloInventoryManagerListView(CTrevloInventoryManagerDoc& document,
                                                                 QWidget* parent)
    : QTreeView(parent), m_document(document) {
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  // The view must not sort by itself; OnColumnClick does it, so that m_sortable can forbid it. The
  // header then has to be made clickable by hand, or sectionClicked would not be emitted.
  setSortingEnabled(false);
  setModel(&m_model);
  header()->setSectionsClickable(true);
  header()->setStretchLastSection(false);
  header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  connect(header(), &QHeaderView::sectionClicked, this, &CTrevloInventoryManagerListView::OnColumnClick);
  for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
    connect(&m_model, signal, this, [this] { emit CountChanged(ItemCount()); });
  // Connected apart from the loop because modelReset has other parameters than the two row
  // signals, so the pointers have different types.
  connect(&m_model, &QAbstractItemModel::modelReset, this, [this] { emit CountChanged(ItemCount()); });
  // Comes last, so the document gets the view only once its model and signals are in place.
  document.SetListView(this);
}

void CTrevloInventoryManagerListView::Clear() {
  CWaitCursor wait;
  m_model.Clear();
  // Until Fill sets this again, a click on a heading is remembered but sorts nothing.
  m_sortable = false;
}

void CTrevloInventoryManagerListView::ClearAndUntitle() {
  Clear();
  m_document.SetTitle(QString());
}

int CTrevloInventoryManagerListView::ItemCount() const { return m_model.rowCount(); }

// An empty insert takes the string as it is, so callers can pass an empty id for a list of
// everything.
QString CTrevloInventoryManagerListView::Title(int id, const std::string& insert) const {
  const CLanguageModule& module = m_document.Context().module;
  return insert.empty() ? module.String(id) : module.Format(id, {QString::fromStdString(insert)});
}

// The headings are one string split at commas, so a heading cannot contain a comma itself.
// leaveDeviceOut drops the first one; Fill must then shift the cells by one as well.
void CTrevloInventoryManagerListView::Columns(int headerId, bool leaveDeviceOut, QStringList& headings) {
  headings = m_document.Context().module.String(headerId).split(QLatin1Char(','));
  if (leaveDeviceOut && !headings.isEmpty()) headings.removeFirst();
}

// Loads one list from start to end. Without a database the list gets its title and headings but no
// lines. After a failed query the rows read so far are shown, and the error is reported last.
template <typename Row, typename Read>
void CTrevloInventoryManagerListView::Fill(int mode, int headerId, bool leaveDeviceOut, const QString& title,
                                           const std::string& keyText, long keyNumber, const std::string& sql,
                                           const CDbParams& params, Read read) {
  // Kept outside the block so that the wait cursor is gone before the error is shown.
  std::exception_ptr failure;
  {
    CWaitCursor wait;
    Clear();
    QStringList headings;
    Columns(headerId, leaveDeviceOut, headings);
    // Column 0 counts as sorted upwards after loading, so a first click on it sorts downwards,
    // while a first click on column 2 sorts upwards.
    m_sortColumn = 0, m_ascending = true;
    m_document.SetTitle(title);
    m_document.SetView(mode);
    m_document.SetViewKey(keyText, keyNumber);
    std::vector<Row> rows;
    if (m_database) {
      try {
        std::unique_ptr<IRecordset> set = m_database->OpenRecordset(sql, params);
        read(*set, rows);
        set->Close();
      } catch (...) {
        failure = std::current_exception();
      }
    }
    // The rows still hold the device as their first field; the offset 1 skips it so that the cells
    // line up with the shortened headings.
    m_model.Reset(headings, std::make_unique<CListRows<Row>>(std::move(rows)), leaveDeviceOut ? 1 : 0);
    // Widths follow the heading text alone, plus 15 pixels, not the cells below.
    const QFontMetrics metrics(header()->font());
    for (int column = 0; column < headings.size(); ++column)
      header()->resizeSection(column, metrics.horizontalAdvance(headings[column]) + 15);
    m_sortable = true;
  }
  if (failure) {
    // ReportCurrentException takes no exception as an argument, so the stored one is thrown again
    // to make it current.
    try {
      std::rethrow_exception(failure);
    } catch (...) {
      ReportCurrentException(m_document.Context(), this);
    }
  }
}

// An empty deviceId lists all devices. The mode is NodeAllDevices in both cases, so only the view
// key tells a single device from the full list. For one device the title is 1219 in the flat view
// and 1218 otherwise; for all it is 1263 or 1264.
void CTrevloInventoryManagerListView::ShowDevices(const std::string& deviceId) {
  const bool flat = m_document.FlatView() != 0, one = !deviceId.empty();
  const int title = flat ? (one ? 1219 : 1263) : (one ? 1218 : 1264);
  const CDeviceViews views{m_document.BiosView(), m_document.UserView()};
  Fill<MachineRow>(NodeAllDevices, 1078, false, Title(title, deviceId), deviceId, 0, DevicesQuery(flat, one),
                   one ? Key(deviceId) : CDbParams{},
                   [&](IRecordset& set, std::vector<MachineRow>& rows) { ReadMachines(set, views, rows); });
}

void CTrevloInventoryManagerListView::ShowDrives(const std::string& deviceId) {
  Fill<DriveRow>(NodeDeviceDrives, 1087, false, Title(1237, deviceId), deviceId, 0, kDrivesQuery,
                 Key(deviceId), ReadDrives);
}

void CTrevloInventoryManagerListView::ShowAdapters(const std::string& deviceId) {
  Fill<TextRow>(NodeDeviceGraphics, 1089, false, Title(1238, deviceId), deviceId, 0, kAdaptersQuery,
                Key(deviceId), ReadTexts);
}

void CTrevloInventoryManagerListView::ShowPrinters(const std::string& deviceId) {
  Fill<TextRow>(NodeDevicePrinters, 1090, false, Title(1239, deviceId), deviceId, 0, kPrintersQuery,
                Key(deviceId), ReadTexts);
}

void CTrevloInventoryManagerListView::ShowNetwork(const std::string& deviceId) {
  Fill<TextRow>(NodeDeviceNetwork, 1091, false, Title(1240, deviceId), deviceId, 0, kNetworkQuery,
                Key(deviceId), ReadTexts);
}

// With a deviceId the device column is left out, since it would be the same on every line, and the
// mode changes to NodeDeviceSoftware.
void CTrevloInventoryManagerListView::ShowSoftware(const std::string& deviceId) {
  if (deviceId.empty())
    Fill<SoftwareRow>(NodeAllSoftware, 1079, false, Title(1241), "", 0, kAllSoftwareQuery, {}, ReadSoftware);
  else
    Fill<SoftwareRow>(NodeDeviceSoftware, 1079, true, Title(1242, deviceId), deviceId, 0,
                      kDeviceSoftwareQuery, Key(deviceId), ReadSoftware);
}

void CTrevloInventoryManagerListView::ShowCompliance() {
  Fill<ComplianceRow>(NodeLicenceCompliance, 1080, false, Title(1243), "", 0, kComplianceQuery, {},
                      ReadCompliance);
}

void CTrevloInventoryManagerListView::ShowSoftwareCount() {
  Fill<CountRow>(NodeSoftwareCount, 1081, false, Title(1244), "", 0, kSoftwareCountQuery, {}, ReadCounts);
}

void CTrevloInventoryManagerListView::ShowSettings() {
  Fill<OptionRow>(NodeSettings, 1085, false, Title(1248), "", 0, kSettingsQuery, {}, ReadOptions);
}

// Zero or a negative id lists all vendors. The mode stays NodeVendors either way.
void CTrevloInventoryManagerListView::ShowVendors(long vendorId) {
  const bool one = vendorId > 0;
  Fill<VendorRow>(NodeVendors, 1082, false, Title(one ? 1246 : 1245), "", vendorId,
                  one ? kVendorQuery : kVendorsQuery, one ? Key(vendorId) : CDbParams{}, ReadVendors);
}

// The name only serves the title and the view key; the query and the reader go by vendorId. The
// lambda brings ReadApplications to the two parameters Fill calls a reader with.
void CTrevloInventoryManagerListView::ShowVendorApps(const std::string& vendorName, long vendorId) {
  Fill<ApplicationRow>(NodeVendorApps, 1083, false, Title(1247, vendorName), vendorName, vendorId,
                       kVendorAppsQuery, Key(vendorId),
                       [vendorId](IRecordset& set, std::vector<ApplicationRow>& rows) {
                         ReadApplications(set, vendorId, rows);
                       });
}

void CTrevloInventoryManagerListView::ShowVendorLicences(const std::string& vendorName, long vendorId) {
  Fill<LicenceRow>(
      NodeVendorLicences, 1084, false, Title(1253, vendorName), vendorName, vendorId, kVendorLicencesQuery,
      Key(vendorId),
      [vendorId](IRecordset& set, std::vector<LicenceRow>& rows) { ReadLicences(set, vendorId, rows); });
}

void CTrevloInventoryManagerListView::ShowOperators(const std::string& operatorId) {
  const bool one = !operatorId.empty();
  Fill<OperatorRow>(NodeOperators, 1086, false, Title(one ? 1250 : 1249, operatorId), operatorId, 0,
                    one ? kOperatorQuery : kOperatorsQuery, one ? Key(operatorId) : CDbParams{},
                    ReadOperators);
}

void CTrevloInventoryManagerListView::ShowAccessLogs(const std::string& deviceId) {
  if (deviceId.empty())
    Fill<AccessRow>(NodeAccessLogs, 1088, false, Title(1251), "", 0, kAccessLogsQuery, {}, ReadAccesses);
  else
    Fill<AccessRow>(NodeDeviceAccessLog, 1088, true, Title(1252, deviceId), deviceId, 0,
                    kDeviceAccessLogQuery, Key(deviceId), ReadAccesses);
}

// The title is set and the old lines are cleared before the dialog opens, so a cancelled search
// leaves an empty list. The mode and key change only in Fill, after the dialog was accepted.
void CTrevloInventoryManagerListView::RunSearch() {
  m_document.SetTitle(Title(1254));
  Clear();
  if (!m_database) return;
  CSearchDlg dialog(m_document.Context(), *m_database, this);
  if (dialog.exec() != QDialog::Accepted) return;
  const CSearchRequest& request = dialog.Request();
  const char* sql = nullptr;
  CDbParams params;
  bool onlyDevices = false;
  switch (request.mode) {
    case kSearchMachinesWith:
    case kSearchMachinesWithout:
      onlyDevices = request.mode == kSearchMachinesWithout;
      // An application id narrows the search to that application; 0 means the whole vendor.
      if (request.appId != 0) {
        sql = onlyDevices ? kSearchWithoutAppQuery : kSearchAppFilesQuery;
        params = Key(request.appId);
      } else {
        sql = onlyDevices ? kSearchWithoutVendorQuery : kSearchVendorFilesQuery;
        params = Key(request.vendorId);
      }
      break;
    default:
      sql = kSearchDeviceQuery;
      params = Key(request.machineId);
      break;
  }
  // The key of the previous view is passed on, so a search does not replace it.
  Fill<TextRow>(NodeSearch, 1079, false, Title(1254), m_document.ViewKeyText(), m_document.ViewKeyNumber(),
                sql, params, ReadTexts);
  // Has to follow Fill, which ends by allowing sorting.
  m_sortable = false;  // the search results keep the order they were found in
}

int CTrevloInventoryManagerListView::Mode() const { return m_document.ViewMode(); }
int CTrevloInventoryManagerListView::ColumnCount() const { return m_model.columnCount(); }
QString CTrevloInventoryManagerListView::CellText(int row, int column) const {
  return m_model.Cell(row, column);
}
QString CTrevloInventoryManagerListView::Heading(int column) const {
  return m_model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

// A second click on the same column turns the order round; another column starts upwards. Both
// values are updated even when sorting is off.
void CTrevloInventoryManagerListView::OnColumnClick(int column) {
  m_ascending = column == m_sortColumn ? !m_ascending : true;
  m_sortColumn = column;
  if (!m_sortable) return;
  CWaitCursor wait;
  m_model.Sort(column, m_ascending);
}

void CTrevloInventoryManagerListView::OnCommand(int id) { RunListCommand(*this, id); }

// The selection model promises no order, so the rows are sorted into the order of the lines on
// screen.
std::vector<int> CTrevloInventoryManagerListView::SelectedRows() const {
  std::vector<int> rows;
  if (!selectionModel()) return rows;
  for (const QModelIndex& index : selectionModel()->selectedRows()) rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

// A row out of range, or a model without rows, gives default keys with zero ids, so callers must
// check the id they need.
CTrevloInventoryManagerListView::LineKeys CTrevloInventoryManagerListView::KeysOf(int row) const {
  const IListRows* rows = m_model.Rows();
  if (!rows || row < 0 || static_cast<size_t>(row) >= rows->Size()) return {};
  return rows->Keys(static_cast<size_t>(row));
}

void CTrevloInventoryManagerListView::mouseDoubleClickEvent(QMouseEvent* event) {
  QTreeView::mouseDoubleClickEvent(event);
  // A double-click on the empty area below the lines runs no command.
  if (indexAt(event->position().toPoint()).isValid()) RunListDoubleClick(*this);
}

void CTrevloInventoryManagerListView::contextMenuEvent(QContextMenuEvent* event) {
  ShowListContextMenu(*this, event->globalPos());
}

}  // namespace trevlo
