/*
 * Shows the manager's lists in one table, each filled through the same path. The Show methods and
 * RunSearch choose a mode, a key and parameters and hand them to Fill, which clears the old lines,
 * titles the document, reads the rows whole or in pages, and gives them to the model. Fill also
 * decides through m_sortable whether heading clicks may sort. Paged rows run their statements
 * through Runner, which raises m_working; while it is up, clicks on headings are ignored and a new
 * filter waits. Errors are held or caught until the list is in a settled state, then reported
 * unless the work was cancelled.
 */
#include "manager/views/ListView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <algorithm>
#include <exception>

#include "manager/ui/LanguageModule.h"
#include "manager/ui/ListColumns.h"
#include "manager/views/ListCommands.h"
#include "manager/views/ListFunctions.h"
#include "manager/views/ListPages.h"
#include "manager/views/ListWork.h"
#include "manager/views/ListModes.h"
#include "manager/views/ListQueries.h"
#include "manager/document/ManagerDoc.h"
#include "manager/ui/ReportException.h"
#include "manager/ui/SearchDlg.h"
#include "manager/ui/WaitCursor.h"

namespace trevlo {

namespace {

// The device list's titles in the network map: every top-level device, the devices linked to one.
enum : int { kMapTitle = 1264, kMapDeviceTitle = 1218 };
// The working window's text while a large list is read, sorted or filtered.
enum : int { kReadingListText = 1284 };

// Reports the error being handled, unless the operator cancelled the work.
void ReportUnlessCancelled(const CManagerContext& context, QWidget* parent) {
  try {
    // Needs an exception in flight, so this function may only be called from a catch block;
    // elsewhere a bare throw ends the program.
    throw;
  } catch (const CListWorkCancelled&) {
  } catch (...) {
    ReportCurrentException(context, parent);
  }
}

CDbParams Key(const std::string& text) { return {CDbValue::Text(text)}; }
CDbParams Key(long number) { return {CDbValue::Int(number)}; }

}  // namespace

CTrevloInventoryManagerListView::CTrevloInventoryManagerListView(CTrevloInventoryManagerDoc& document,
                                                                 QWidget* parent)
    : QTableView(parent), m_document(document) {
  setShowGrid(false);
  setWordWrap(false);
  setTabKeyNavigation(false);
  setCornerButtonEnabled(false);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Qt's own sorting stays off because OnColumnClick does the work: it must be able to refuse a
  // click, and to keep the old order when a sort fails.
  setSortingEnabled(false);
  RenewLineHeader();
  setModel(&m_model);
  // QHeaderView sends sectionClicked only while its sections are clickable.
  header()->setSectionsClickable(true);
  header()->setHighlightSections(false);
  header()->setStretchLastSection(false);
  header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  connect(header(), &QHeaderView::sectionClicked, this, &CTrevloInventoryManagerListView::OnColumnClick);
  for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
    connect(&m_model, signal, this, [this] { emit CountChanged(ItemCount()); });
  // Connected apart from the two above because modelReset has another signature and does not fit
  // in their initializer list.
  connect(&m_model, &QAbstractItemModel::modelReset, this, [this] { emit CountChanged(ItemCount()); });
  document.SetListView(this);
}

CTrevloInventoryManagerListView::~CTrevloInventoryManagerListView() {
  m_document.ForgetListView(this);
  // The lines' temporary tables go while the database is open; the windows
  // around are going too, and are told nothing.
  m_model.blockSignals(true);
  m_model.Clear();
}

void CTrevloInventoryManagerListView::SetDatabase(IDatabase* database) {
  if (database == m_database) return;
  // The old lines go before the pointer changes, because paged rows were built on the old
  // database.
  ClearLines();
  m_sortable = false;
  m_database = database;
  // Without a database there are no prepared statements either; Fill then never pages and hands
  // the table's statement to the reader as it stands.
  m_listSql = m_database ? &PrepareListSql(*m_database) : nullptr;
}

void CTrevloInventoryManagerListView::Clear() {
  CWaitCursor wait;
  ClearLines();
  m_sortable = false;
  // The lines come in the statement's order until a heading is clicked.
  header()->setSortIndicatorShown(false);
}

void CTrevloInventoryManagerListView::ClearAndUntitle() {
  Clear();
  m_document.SetTitle(QString());
}

void CTrevloInventoryManagerListView::ClearLines() {
  // Must be asked before the model is cleared. A list that was already empty keeps its line
  // header.
  const bool hadLines = m_model.rowCount() > 0;
  m_model.Clear();
  if (hadLines) RenewLineHeader();
}

void CTrevloInventoryManagerListView::RenewLineHeader() {
  // An emptied header keeps its room (Qt's lists keep their capacity); the
  // table deletes the header it replaces.
  auto* lines = new QHeaderView(Qt::Vertical, this);
  lines->hide();
  lines->setSectionResizeMode(QHeaderView::Fixed);
  // The height of a line of text in the list, as a list shows it.
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  option.features |= QStyleOptionViewItem::HasDisplay;
  option.text = QStringLiteral("Xg");
  const int height = style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).height();
  lines->setMinimumSectionSize(height);
  lines->setDefaultSectionSize(height);
  setVerticalHeader(lines);
}

int CTrevloInventoryManagerListView::ItemCount() const { return m_model.rowCount(); }

QString CTrevloInventoryManagerListView::Title(int id, const std::string& insert) const {
  const CLanguageModule& module = m_document.Context().module;
  return insert.empty() ? module.String(id) : module.Format(id, {QString::fromStdString(insert)});
}

void CTrevloInventoryManagerListView::Columns(int headerId, bool leaveDeviceOut, QStringList& headings) {
  headings = m_document.Context().module.String(headerId).split(QLatin1Char(','));
  // "A,B,C" becomes "B,C". Fill then passes the model a first column of 1, so that view column 0
  // shows record column 1.
  if (leaveDeviceOut && !headings.isEmpty()) headings.removeFirst();
}

// Parameters decide between the two forms of a mode: with any, the key query and key title are
// used where the table has them, otherwise the plain ones. A given sql or a titleId other than 0
// overrides the table. An unknown mode changes nothing and sends no signal.
void CTrevloInventoryManagerListView::Fill(int mode, const std::string& key, const std::string& keyText,
                                           long keyNumber, const CDbParams& params,
                                           const CListReadContext& context, const char* sql, int titleId) {
  const CListMode* entry = FindListMode(mode);
  if (!entry) return;
  const bool one = !params.empty();
  if (!sql) sql = one && entry->keyQuery ? entry->keyQuery : entry->query;
  if (!titleId) titleId = one && entry->keyTitleId ? entry->keyTitleId : entry->titleId;
  // Keeps an error until the wait cursor is gone and Filled has been sent, so that FillStarted is
  // always answered before a message appears.
  std::exception_ptr failure;
  emit FillStarted();
  {
    CWaitCursor wait;
    Clear();
    QStringList headings;
    Columns(entry->headerId, entry->leaveDeviceOut, headings);
    // The new list counts as sorted ascending by column 0, so a first click on that heading sorts
    // it descending and a first click on another sorts ascending.
    m_sortColumn = 0, m_ascending = true;
    m_document.SetTitle(Title(titleId, key));
    m_document.SetView(mode);
    m_document.SetViewKey(keyText, keyNumber);
    std::unique_ptr<IListRows> rows;
    CPagedListRows* paged = nullptr;
    // The statement given in place of the table's is read whole (the search).
    if (entry->paged && m_listSql && sql == (one && entry->keyQuery ? entry->keyQuery : entry->query)) {
      try {
        auto lines = std::make_unique<CPagedListRows>(*m_database, *m_listSql, *entry, params, context, m_pageLines, Runner());
        paged = lines.get();
        rows = std::move(lines);
      } catch (...) {
        // rows stays null here, so the model below still gets the headings, with no lines under
        // them.
        failure = std::current_exception();
      }
    } else {
      rows = entry->read(m_database, m_listSql ? m_listSql->rows(sql) : sql, params, context, failure);
    }
    try {
      m_model.Reset(headings, std::move(rows), entry->leaveDeviceOut ? 1 : 0);
    } catch (...) {
      // The first error is the one reported. paged is dropped because it points at rows already
      // handed over to Reset, which may no longer exist.
      if (!failure) failure = std::current_exception();
      paged = nullptr;
    }
    // The widths come after Reset, since the header has sections only once the model has its
    // columns.
    const QFontMetrics metrics(header()->font());
    for (int column = 0; column < headings.size(); ++column)
      header()->resizeSection(column, metrics.horizontalAdvance(headings[column]) + kColumnMargin);
    // The first page shows while the keys of every line are read.
    if (paged) {
      try {
        paged->ReadKeys();
        m_model.Reload();
      } catch (...) {
        m_model.Reset(headings, nullptr, 0);  // a list cut short would pass for whole
        failure = std::current_exception();
      }
    }
    // the search results keep the order they were found in
    m_sortable = m_model.Rows() != nullptr && mode != NodeSearch;
  }
  emit Filled(mode);
  if (failure) {
    try {
      // Thrown again only so that ReportUnlessCancelled finds a current exception to sort out.
      std::rethrow_exception(failure);
    } catch (...) {
      ReportUnlessCancelled(m_document.Context(), this);
    }
  }
}

// The returned function holds this view and reads m_database at each call, so the rows that keep
// it must not outlive the view; the destructor clears the model for that too.
CPagedListRows::Runner CTrevloInventoryManagerListView::Runner() {
  return [this](const std::function<void()>& statement) {
    m_working = true;
    try {
      RunListWork(m_document.Context().module, window(), *m_database, kReadingListText, m_showWorkAfter, statement);
    } catch (...) {
      // The flag must fall on failure as well: left up, it would block every heading click and
      // have SetFilter put itself off again and again.
      m_working = false;
      throw;
    }
    m_working = false;
  };
}

void CTrevloInventoryManagerListView::ShowDevices(const std::string& deviceId) {
  const bool flat = m_document.FlatView() != 0, one = !deviceId.empty();
  // The table names the flat list's titles (0); the network map has its own.
  const int title = flat ? 0 : (one ? kMapDeviceTitle : kMapTitle);
  CListReadContext context;
  context.views = CDeviceViews{m_document.BiosView(), m_document.UserView()};
  // Must live until Fill returns, as only its characters are passed on. Being no statement of the
  // table, it also keeps the device list out of paging.
  const std::string sql = DevicesQuery(flat, one);
  Fill(NodeAllDevices, deviceId, deviceId, 0, one ? Key(deviceId) : CDbParams{}, context, sql.c_str(), title);
}

void CTrevloInventoryManagerListView::ShowDrives(const std::string& deviceId) {
  // The device id serves three times: inserted in the title, stored as the document's view key,
  // and bound as the statement's parameter. The next three methods do the same.
  Fill(NodeDeviceDrives, deviceId, deviceId, 0, Key(deviceId));
}

void CTrevloInventoryManagerListView::ShowAdapters(const std::string& deviceId) {
  Fill(NodeDeviceGraphics, deviceId, deviceId, 0, Key(deviceId));
}

void CTrevloInventoryManagerListView::ShowPrinters(const std::string& deviceId) {
  Fill(NodeDevicePrinters, deviceId, deviceId, 0, Key(deviceId));
}

void CTrevloInventoryManagerListView::ShowNetwork(const std::string& deviceId) {
  Fill(NodeDeviceNetwork, deviceId, deviceId, 0, Key(deviceId));
}

void CTrevloInventoryManagerListView::ShowSoftware(const std::string& deviceId) {
  // An empty id means the software of all devices, which is a mode of its own and not this mode
  // without a parameter.
  if (deviceId.empty())
    Fill(NodeAllSoftware, "", "", 0, {});
  else
    Fill(NodeDeviceSoftware, deviceId, deviceId, 0, Key(deviceId));
}

void CTrevloInventoryManagerListView::ShowCompliance() { Fill(NodeLicenceCompliance, "", "", 0, {}); }

void CTrevloInventoryManagerListView::ShowSoftwareCount() { Fill(NodeSoftwareCount, "", "", 0, {}); }

void CTrevloInventoryManagerListView::ShowSettings() { Fill(NodeSettings, "", "", 0, {}); }

void CTrevloInventoryManagerListView::ShowVendors(long vendorId) {
  // Only a positive id narrows the list; 0 or less shows every vendor. The id is stored as the
  // view key either way, and the title gets no insert.
  Fill(NodeVendors, "", "", vendorId, vendorId > 0 ? Key(vendorId) : CDbParams{});
}

void CTrevloInventoryManagerListView::ShowVendorApps(const std::string& vendorName, long vendorId) {
  CListReadContext context;
  context.vendorId = vendorId;
  Fill(NodeVendorApps, vendorName, vendorName, vendorId, Key(vendorId), context);
}

void CTrevloInventoryManagerListView::ShowVendorLicences(const std::string& vendorName, long vendorId) {
  CListReadContext context;
  context.vendorId = vendorId;
  Fill(NodeVendorLicences, vendorName, vendorName, vendorId, Key(vendorId), context);
}

void CTrevloInventoryManagerListView::ShowOperators(const std::string& operatorId) {
  const bool one = !operatorId.empty();
  Fill(NodeOperators, operatorId, operatorId, 0, one ? Key(operatorId) : CDbParams{});
}

void CTrevloInventoryManagerListView::ShowAccessLogs(const std::string& deviceId) {
  if (deviceId.empty())
    Fill(NodeAccessLogs, "", "", 0, {});
  else
    Fill(NodeDeviceAccessLog, deviceId, deviceId, 0, Key(deviceId));
}

void CTrevloInventoryManagerListView::ShowRecentChanges(int filter, const std::string& filterName) {
  // Loaded on first use and kept in the view. The context carries only a pointer, so the texts
  // must stay in place while rows may still read them.
  if (m_changeTexts.kinds.empty()) m_changeTexts = ModuleChangeTexts(m_document.Context().module);
  CListReadContext context;
  context.changeTexts = &m_changeTexts;
  // Filter 0 binds no parameter and so shows all changes. The filter's name goes into the title
  // alone; the view key is its number with an empty text.
  Fill(NodeRecentChanges, filterName, {}, filter, filter ? Key(filter) : CDbParams{}, context);
}

void CTrevloInventoryManagerListView::RunSearch() {
  m_document.SetTitle(Title(FindListMode(NodeSearch)->titleId));
  // The list is emptied before the dialog opens, so cancelling leaves the search title over no
  // lines, while the document's view mode is still the former one.
  Clear();
  if (!m_database) return;
  CSearchDlg dialog(m_document.Context(), CCatalogData(*m_database), CDeviceNames(*m_database), this);
  if (dialog.exec() != QDialog::Accepted) return;
  const CSearchRequest& request = dialog.Request();
  const char* sql = nullptr;
  CDbParams params;
  bool onlyDevices = false;
  switch (request.mode) {
    case kSearchMachinesWith:
    case kSearchMachinesWithout:
      onlyDevices = request.mode == kSearchMachinesWithout;
      // An application, when chosen, takes precedence over the vendor; with an appId of 0 the
      // whole vendor is searched.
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
  // Passes the document's own view key back in, so that the SetViewKey call in Fill leaves it as
  // it was.
  Fill(NodeSearch, "", m_document.ViewKeyText(), m_document.ViewKeyNumber(), params, {}, sql);
}

int CTrevloInventoryManagerListView::Mode() const { return m_document.ViewMode(); }
int CTrevloInventoryManagerListView::ColumnCount() const { return m_model.columnCount(); }
QString CTrevloInventoryManagerListView::CellText(int row, int column) const {
  return m_model.Cell(row, column);
}
QString CTrevloInventoryManagerListView::Heading(int column) const {
  return m_model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

void CTrevloInventoryManagerListView::OnColumnClick(int column) {
  if (m_working) return;
  // The same heading again reverses the order and another one starts ascending: clicks on 2, 2, 3
  // give ascending, descending, ascending.
  const bool ascending = column == m_sortColumn ? !m_ascending : true;
  // A list that may not be sorted still records the click, but neither its lines nor the arrow
  // change.
  if (!m_sortable) {
    m_ascending = ascending, m_sortColumn = column;
    return;
  }
  CWaitCursor wait;
  try {
    m_model.Sort(column, ascending);
  } catch (...) {
    // A cancelled sort leaves the lines and the next click as they were.
    ReportUnlessCancelled(m_document.Context(), this);
    return;
  }
  m_ascending = ascending, m_sortColumn = column;
  header()->setSortIndicator(column, m_ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
  header()->setSortIndicatorShown(true);
}

void CTrevloInventoryManagerListView::SetFilter(const QString& text) {
  // Tries again every 50 ms until the work ends. With this view as the timer's context, a pending
  // retry is dropped if the view is destroyed.
  if (m_working) {
    // The connection is the work's: the filter applies once it has ended.
    QTimer::singleShot(50, this, [this, text] { SetFilter(text); });
    return;
  }
  CWaitCursor wait;
  try {
    m_model.SetFilter(text);
  } catch (...) {
    ReportUnlessCancelled(m_document.Context(), this);
  }
  // Sent after a failure too, so that listeners show the count the model really has.
  emit CountChanged(ItemCount());
}

// Unlike a heading click, this records the column and direction before sorting and lets a failed
// sort's exception through to the caller.
void CTrevloInventoryManagerListView::SortBy(int column, bool ascending) {
  if (column < 0 || column >= ColumnCount()) return;
  m_sortColumn = column;
  m_ascending = ascending;
  if (!m_sortable) return;
  CWaitCursor wait;
  m_model.Sort(column, m_ascending);
}

// Remembers the current line by its texts, since its row number may mean another line after a
// refill or sort; SelectLine takes the result back. Empty when no line is current.
QStringList CTrevloInventoryManagerListView::CurrentLine() const {
  QStringList cells;
  const QModelIndex current = currentIndex();
  if (!current.isValid()) return cells;
  for (int column = 0; column < ColumnCount(); ++column) cells.append(CellText(current.row(), column));
  return cells;
}

// Picks the first line equal in every cell; failing that, the first with the same first cell, for
// a line whose other values have changed. With no match, or a different number of columns, the
// selection stays as it is.
void CTrevloInventoryManagerListView::SelectLine(const QStringList& cells) {
  if (cells.isEmpty() || cells.size() != ColumnCount()) return;
  int found = -1;
  for (int row = 0; row < ItemCount() && found < 0; ++row) {
    bool same = true;
    for (int column = 0; column < cells.size() && same; ++column) same = CellText(row, column) == cells[column];
    if (same) found = row;
  }
  for (int row = 0; row < ItemCount() && found < 0; ++row)
    if (CellText(row, 0) == cells.front()) found = row;
  if (found < 0) return;
  const QModelIndex line = m_model.index(found, 0);
  setCurrentIndex(line);
  selectionModel()->select(line, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  scrollTo(line);
}

void CTrevloInventoryManagerListView::OnCommand(int id) { RunListCommand(*this, id); }

std::vector<int> CTrevloInventoryManagerListView::SelectedRows() const {
  std::vector<int> rows;
  if (!selectionModel()) return rows;
  // From the selection's ranges: the model's selectedRows() builds an index
  // and a set entry for every selected line (a whole large list at Ctrl+A).
  // The list selects whole lines.
  const QItemSelection selection = selectionModel()->selection();
  size_t lines = 0;
  for (const QItemSelectionRange& range : selection) lines += range.height();
  rows.reserve(lines);
  for (const QItemSelectionRange& range : selection)
    for (int row = range.top(); row <= range.bottom(); ++row) rows.push_back(row);
  // Ranges come in no fixed order and may overlap: 5 to 7 and 1 to 2 give 1, 2, 5, 6, 7, each row
  // once.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

CTrevloInventoryManagerListView::LineKeys CTrevloInventoryManagerListView::KeysOf(int row) const {
  return m_model.Keys(row);
}

void CTrevloInventoryManagerListView::mouseDoubleClickEvent(QMouseEvent* event) {
  QTableView::mouseDoubleClickEvent(event);
  // Checked so that a double click on the empty area below the lines does not act on the line that
  // happens to be current.
  if (indexAt(event->position().toPoint()).isValid()) RunListDoubleClick(*this);
}

void CTrevloInventoryManagerListView::contextMenuEvent(QContextMenuEvent* event) {
  ShowListContextMenu(*this, event->globalPos());
}

// The added Control only steers where the cursor goes. Qt takes the selection rule from the key
// event itself, so plain Home still selects the first line and Shift+Home extends up to it.
QModelIndex CTrevloInventoryManagerListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  // A table's Home and End go along the line; Control takes them to its ends.
  if (action == MoveHome || action == MoveEnd) modifiers |= Qt::ControlModifier;
  return QTableView::moveCursor(action, modifiers);
}

}  // namespace trevlo
