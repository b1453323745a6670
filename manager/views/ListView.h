// The right pane: the list the selected tree node stands for, in report
// style with full-row and multiple selection. A table view without grid or
// line headings: it keeps a few bytes a line (a tree view keeps a layout
// item of about 40 bytes for each), and gives them back when the list is left.
#pragma once

#include <QHeaderView>
#include <QTableView>
#include <chrono>
#include <string>
#include <vector>

#include "manager/views/ListModel.h"
#include "manager/views/ListPages.h"
#include "manager/views/ListModes.h"
#include "manager/views/ListRows.h"
#include "manager/views/Views.h"
#include "store/Database.h"

namespace trevlo {

class CTrevloInventoryManagerDoc;

class CTrevloInventoryManagerListView : public QTableView, public IListView {
  Q_OBJECT

 public:
  CTrevloInventoryManagerListView(CTrevloInventoryManagerDoc& document, QWidget* parent);

  ~CTrevloInventoryManagerListView() override;

  // The column headings.
  QHeaderView* header() const { return horizontalHeader(); }

  // The lines of the former database go with it. The large lists read only
  // the lines shown where the database's engine takes the list's comparisons.
  void SetDatabase(IDatabase* database) override;
  // The lines a page of a large list reads at once.
  void SetPageLines(size_t lines) { m_pageLines = lines; }
  // How long a large list's fill, sort or filter runs before the working
  // window shows with its Cancel.
  void SetShowWorkAfter(std::chrono::milliseconds delay) { m_showWorkAfter = delay; }
  void Clear() override;
  void ClearAndUntitle() override;
  int ItemCount() const override;
  QStringList CurrentLine() const override;
  void SelectLine(const QStringList& cells) override;

  void ShowDevices(const std::string& deviceId) override;
  void ShowDrives(const std::string& deviceId) override;
  void ShowAdapters(const std::string& deviceId) override;
  void ShowPrinters(const std::string& deviceId) override;
  void ShowNetwork(const std::string& deviceId) override;
  void ShowSoftware(const std::string& deviceId) override;
  void ShowCompliance() override;
  void ShowSoftwareCount() override;
  void ShowSettings() override;
  void ShowVendors(long vendorId) override;
  void ShowVendorApps(const std::string& vendorName, long vendorId) override;
  void ShowVendorLicences(const std::string& vendorName, long vendorId) override;
  void ShowOperators(const std::string& operatorId) override;
  void ShowAccessLogs(const std::string& deviceId) override;
  void ShowRecentChanges(int filter, const std::string& filterName) override;
  void RunSearch() override;

  // What printing reads: the mode the lines belong to, and the cells as shown.
  int Mode() const;
  int ColumnCount() const;
  QString CellText(int row, int column) const;

  // Runs a context-menu command (800 to 822) on the selected lines.
  void OnCommand(int id);

  // What the commands read: the document, the model rows of the selected lines
  // in the order the list shows them, and the keys a line's record holds.
  CTrevloInventoryManagerDoc& Document() const { return m_document; }
  std::vector<int> SelectedRows() const;
  using LineKeys = CListLineKeys;
  LineKeys KeysOf(int row) const;

  // A click on the heading of a shown column: sorts the lines by it, the
  // other way round when it was the last one sorted.
  void OnColumnClick(int column);
  // Shows only the lines with text in any shown column (every line when
  // empty), in this list and the lists shown after it.
  void SetFilter(const QString& text);
  // The heading of a shown column, trailing blanks included.
  QString Heading(int column) const;
  // The column last sorted and its direction; whether the lines may be sorted.
  int SortColumn() const { return m_sortColumn; }
  bool Ascending() const { return m_ascending; }
  bool IsSortable() const { return m_sortable; }
  // Sorts the lines by a shown column in that direction.
  void SortBy(int column, bool ascending);

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  // Home and End go to the first and last line, as in a list.
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

 signals:
  // The number of lines changed.
  void CountChanged(int count);
  // A fill begins; its lines and columns are in place for mode.
  void FillStarted();
  void Filled(int mode);

 private:
  // Clears the list, builds the columns and title of the mode's line of the
  // list table, sets the document's view and fills the lines from its
  // statement (sql where given; its one-key statement when params holds the
  // key), read into the mode's records. titleId, when given, is the title
  // instead of the table's. A database error is reported; the lines read
  // before it stay.
  void Fill(int mode, const std::string& key, const std::string& keyText, long keyNumber,
            const CDbParams& params, const CListReadContext& context = {}, const char* sql = nullptr,
            int titleId = 0);
  // Runs a large list's long statements behind the working window.
  CPagedListRows::Runner Runner();
  void Columns(int headerId, bool leaveDeviceOut, QStringList& headings);
  QString Title(int id, const std::string& insert = {}) const;
  // Empties the model, and renews the line header when it held lines.
  void ClearLines();
  // A new, empty line header in place of the one that held a line of room
  // for each line of the former list.
  void RenewLineHeader();

  CTrevloInventoryManagerDoc& m_document;
  IDatabase* m_database = nullptr;
  CListModel m_model;
  int m_sortColumn = 0;
  bool m_ascending = true;
  bool m_sortable = false;
  const CListSql* m_listSql = nullptr;  // the forms of the paged statements on the database
  size_t m_pageLines = 256;
  std::chrono::milliseconds m_showWorkAfter{300};
  bool m_working = false;  // a long statement runs: the connection is the worker's
  CChangeTexts m_changeTexts;  // the history's words, read from the module once
};

}  // namespace trevlo
