// The large lists read as they are shown: their pages against the whole
// statement read at once, their column clicks and the database's collations
// against the comparisons of the records, the filter box, the sort
// indicator, and their keys kept out of the database.
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTest>
#include <algorithm>
#include <numeric>

#include "manager/views/ListCompare.h"
#include "manager/views/ListFunctions.h"
#include "manager/views/ListModes.h"
#include "manager/views/ListPages.h"
#include "manager/views/ListView.h"
#include "tests/support/StoreEngines.h"
#include "tests/manager/support/DocumentFixture.h"
#include "tests/manager/support/InventoryFiller.h"
#include "tests/manager/support/ShownLines.h"

namespace trevlo {
namespace {

using Lines = std::vector<QStringList>;

// Texts the comparisons treat apart: case, accents beyond ASCII, prefixes,
// digits, blanks, empty and missing values.
const char* const kTricky[] = {"édit",  "Edit",   "edit",    "EDIT.EXE", "edit.exe", "Zürich", "ZÜRICH", "zebra",
                               "Straße", "Strasse", "",      "10",       "9",        " lead",  "a b",    "A",
                               "école", "ÉCOLE",  "Ω omega", "z",        "_under",   "~tilde", "1.2.3.4"};

class ListPagesTest : public test::DocumentTest, public ::testing::WithParamInterface<test::Engine> {
 protected:
  ListPagesTest() : DocumentTest(GetParam()), inventory(test::FillInventory(Db())) {
    // Many found files and logons with the tricky texts in every column, some missing.
    const long apps[] = {inventory.editor2, inventory.editor3, inventory.viewer, inventory.backup};
    const size_t n = std::size(kTricky);
    for (size_t i = 0; i < 60; ++i) {
      const std::string device = i % 7 == 0 ? "PC-" + std::string(kTricky[i % n]) : (i % 2 ? "pc1" : "PC2");
      Db().Execute(
          "INSERT INTO Results (MachineID, AppID, Filepath, Filename, Filesize, Fileversion) VALUES (?, ?, ?, ?, ?, ?);",
          {CDbValue::Text(device), CDbValue::Int(apps[i % 4]), CDbValue::Text(kTricky[(i * 5) % n]),
           i % 11 == 0 ? CDbValue::Null() : CDbValue::Text(kTricky[(i * 3) % n]),
           i % 13 == 0 ? CDbValue::Null() : CDbValue::Int(static_cast<long>((i * 7919) % 50)),
           CDbValue::Text(kTricky[(i * 2) % n])});
      Db().Execute("INSERT INTO AccessLogs (MachineID, UserID, LogonDate, Process) VALUES (?, ?, ?, ?);",
                   {CDbValue::Text(device), i % 9 == 0 ? CDbValue::Null() : CDbValue::Text(kTricky[(i * 5) % n]),
                    CDbValue::Text("2024-0" + std::to_string(1 + i % 9) + "-1" + std::to_string(i % 10) + " 10:00:00"),
                    CDbValue::Text(kTricky[(i * 7) % n])});
    }
  }

  CTrevloInventoryManagerListView& View() {
    if (!view) {
      EXPECT_NE(Started(), nullptr);
      view = std::make_unique<CTrevloInventoryManagerListView>(*document, nullptr);
      view->SetPageLines(7);  // pages far smaller than the lists
      view->SetDatabase(document->Database());
      view->resize(1200, 600);
    }
    return *view;
  }


  // The temporary tables of the lines the connection holds (the list makes none).
  std::string TemporaryListTables() const {
    return GetParam() == test::Engine::File
               ? "SELECT COUNT(*) FROM sqlite_temp_master WHERE type = 'table' AND name LIKE 'ListLines%';"
               : "SELECT COUNT(*) FROM pg_tables WHERE schemaname LIKE 'pg_temp%' AND tablename ILIKE 'ListLines%';";
  }

  // The mode's whole statement read at once into its records, as the list did before it read pages.
  std::unique_ptr<IListRows> Whole(int mode, const CDbParams& params) {
    const CListMode* entry = FindListMode(mode);
    std::exception_ptr failure;
    auto rows = entry->read(&Db(), PrepareListSql(Db()).rows(entry->query), params, {}, failure);
    EXPECT_FALSE(failure);
    return rows;
  }
  static Lines Shown(const IListRows& rows, int first, int columns) {
    Lines lines;
    for (size_t row = 0; row < rows.Size(); ++row) {
      QStringList cells;
      for (int column = first; column < first + columns; ++column) cells << rows.Cell(row, column);
      lines.push_back(cells);
    }
    return lines;
  }

  test::FilledInventory inventory;
  std::unique_ptr<CTrevloInventoryManagerListView> view;
};

struct PagedCase {
  const char* what;
  int mode;
  std::function<void(CTrevloInventoryManagerListView&)> show;
  CDbParams params;
};

std::vector<PagedCase> PagedCases() {
  return {{"all software", NodeAllSoftware, [](auto& list) { list.ShowSoftware(""); }, {}},
          {"one device's software", NodeDeviceSoftware, [](auto& list) { list.ShowSoftware("pc1"); },
           {CDbValue::Text("pc1")}},
          {"all logons", NodeAccessLogs, [](auto& list) { list.ShowAccessLogs(""); }, {}},
          {"one device's logons", NodeDeviceAccessLog, [](auto& list) { list.ShowAccessLogs("PC2"); },
           {CDbValue::Text("PC2")}}};
}

TEST_P(ListPagesTest, ThePagesShowTheWholeStatementsLinesInItsOrder) {
  auto& list = View();
  for (const PagedCase& c : PagedCases()) {
    SCOPED_TRACE(c.what);
    c.show(list);
    const int first = FindListMode(c.mode)->leaveDeviceOut ? 1 : 0;
    const Lines expected = Shown(*Whole(c.mode, c.params), first, list.ColumnCount());
    ASSERT_GT(expected.size(), 14u);
    EXPECT_EQ(test::ShownLines(list), expected);
    // Read backwards too: pages dropped and read again give the same lines.
    for (int row = list.ItemCount() - 1; row >= 0; --row)
      ASSERT_EQ(list.CellText(row, 0), expected[static_cast<size_t>(row)][0]) << row;
  }
}

TEST_P(ListPagesTest, ColumnClicksOrderThePagesAsTheComparisonsOrderTheRecords) {
  auto& list = View();
  for (const PagedCase& c : PagedCases()) {
    SCOPED_TRACE(c.what);
    c.show(list);
    const int first = FindListMode(c.mode)->leaveDeviceOut ? 1 : 0;
    const int columns = list.ColumnCount();
    std::unique_ptr<IListRows> memory = Whole(c.mode, c.params);
    // Clicks in turn, twice on some columns: each sort keeps the former order of equal lines.
    std::vector<int> clicks;
    for (int column = columns - 1; column >= 0; --column) clicks.push_back(column);
    clicks.insert(clicks.end(), {1, 1, 0, 2, 2});
    bool ascending = true;
    int last = -1;
    for (int column : clicks) {
      ascending = column == last ? !ascending : true;
      last = column;
      list.OnColumnClick(column);
      memory->Sort(column + first, ascending);
      ASSERT_EQ(test::ShownLines(list), Shown(*memory, first, columns)) << "column " << column << (ascending ? " up" : " down");
      EXPECT_TRUE(list.header()->isSortIndicatorShown());
      EXPECT_EQ(list.header()->sortIndicatorSection(), column);
      EXPECT_EQ(list.header()->sortIndicatorOrder(), ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
  }
}

TEST_P(ListPagesTest, TheDatabasesCollationsOrderAsTheComparisons) {
  if (GetParam() == test::Engine::Server) GTEST_SKIP() << "a server takes no collations: its lists use standard SQL";
  ASSERT_TRUE(AddListFunctions(Db()));
  Db().Execute("CREATE TEMP TABLE Tricky (pos INTEGER PRIMARY KEY, text TEXT);");
  for (const char* text : kTricky) Db().Execute("INSERT INTO Tricky (text) VALUES (?);", {CDbValue::Text(text)});
  for (const auto& [collation, compare] :
       {std::pair{"LISTTEXT", +[](const std::string& a, const std::string& b) { return CompareListText(a, b); }},
        std::pair{"LISTADDRESS", +[](const std::string& a, const std::string& b) { return CompareListAddress(a, b); }}}) {
    SCOPED_TRACE(collation);
    std::vector<std::string> expected(std::begin(kTricky), std::end(kTricky));
    std::stable_sort(expected.begin(), expected.end(),
                     [&](const std::string& a, const std::string& b) { return compare(a, b) < 0; });
    std::vector<std::string> sorted;
    Db().ReadRows(std::string("SELECT text FROM Tricky ORDER BY text COLLATE ") + collation + ", pos;", {},
                  [&](const IRow& row) { sorted.push_back(FieldToText(row.GetField(size_t{0}))); });
    EXPECT_EQ(sorted, expected);
  }
  size_t matched = 0;
  Db().ReadRows("SELECT COUNT(*) FROM Tricky WHERE LISTCONTAINS(text, ?);", {CDbValue::Text("éCOL")},
                [&](const IRow& row) { matched = static_cast<size_t>(row.GetField(size_t{0}).integer); });
  EXPECT_EQ(matched, 2u);  // "école" and "ÉCOLE", case folded beyond ASCII
}

// The sort key against the comparison on every pair of many texts made of
// pieces it must tell apart or not: case beyond ASCII, characters that fold
// to ASCII (Kelvin sign), folds of many characters left alone (ß), characters
// beyond 16 bits with and without a fold, the last ones of 16 bits, a bad
// UTF-8 byte, and ASCII around them.
TEST(ListTextKey, OrdersAsTheComparison) {
  const char* const pieces[] = {"a",  "B",  "z", "~", " ", "0", "é", "É", "\u212A", "k", "ß", "ẞ", "ss",
                                "Σ", "ς", "σ", "İ", "ı", "i", "I", "𐐀", "𐐨", "😀", "\uFFFD", "\xEF\xBF\xBF",
                                "\xFF", "ǅ", "ǆ", "Ω", "ω", "\u2126", "ÿ", "Ÿ"};
  std::vector<std::string> texts(std::begin(kTricky), std::end(kTricky));
  unsigned seed = 7;
  for (int i = 0; i < 600; ++i) {
    std::string text;
    for (int length = static_cast<int>((seed = seed * 1103515245 + 12345) >> 16) % 5; length > 0; --length)
      text += pieces[((seed = seed * 1103515245 + 12345) >> 16) % std::size(pieces)];
    texts.push_back(text);
  }
  const auto sign = [](int value) { return (value > 0) - (value < 0); };
  std::vector<std::string> keys;
  for (const std::string& text : texts) keys.push_back(ListTextKey(text));
  for (size_t a = 0; a < texts.size(); ++a)
    for (size_t b = 0; b < texts.size(); ++b)
      ASSERT_EQ(sign(keys[a].compare(keys[b])), sign(CompareListText(texts[a], texts[b])))
          << "'" << texts[a] << "' and '" << texts[b] << "'";
}

TEST_P(ListPagesTest, TheFilterShowsTheLinesWithTheTextInAShownColumn) {
  auto& list = View();
  const auto expectFiltered = [&](const QString& text) {
    const QString filter = text;
    list.SetFilter({});
    const Lines whole = test::ShownLines(list);
    list.SetFilter(filter);
    Lines expected;
    std::copy_if(whole.begin(), whole.end(), std::back_inserter(expected), [&](const QStringList& cells) {
      return std::any_of(cells.begin(), cells.end(), [&](const QString& cell) {
        return cell.contains(filter, Qt::CaseInsensitive);
      });
    });
    EXPECT_EQ(test::ShownLines(list), expected) << filter.toStdString();
    return expected.size();
  };
  // Paged lists filter in the database, the others in memory; both by the cells shown.
  for (const PagedCase& c : PagedCases()) {
    SCOPED_TRACE(c.what);
    c.show(list);
    const size_t all = static_cast<size_t>(list.ItemCount());
    EXPECT_GT(expectFiltered("zÜr"), 0u);
    EXPECT_LT(expectFiltered("EDIT"), all);
    EXPECT_EQ(expectFiltered("no line holds this"), 0u);
    // A click keeps the filter; clearing it shows every line again.
    list.SetFilter("e");
    const int filtered = list.ItemCount();
    list.OnColumnClick(1);
    EXPECT_EQ(list.ItemCount(), filtered);
    list.SetFilter({});
    EXPECT_EQ(static_cast<size_t>(list.ItemCount()), all);
  }
  list.ShowOperators("");
  EXPECT_EQ(expectFiltered("admin"), 1u);
  list.ShowDevices("");
  EXPECT_GT(expectFiltered("pc"), 0u);
  // The filter stays for the next list, as the box still shows it.
  list.SetFilter("edit");
  list.ShowSoftware("");
  for (const QStringList& cells : test::ShownLines(list))
    EXPECT_TRUE(cells.join('\n').contains("edit", Qt::CaseInsensitive)) << cells.join('|').toStdString();
  list.SetFilter({});
}

TEST_P(ListPagesTest, AFillShowsNoSortIndicatorUntilAClick) {
  auto& list = View();
  list.ShowOperators("");
  EXPECT_FALSE(list.header()->isSortIndicatorShown());
  list.OnColumnClick(2);
  EXPECT_TRUE(list.header()->isSortIndicatorShown());
  EXPECT_EQ(list.header()->sortIndicatorSection(), 2);
  list.OnColumnClick(2);
  EXPECT_EQ(list.header()->sortIndicatorOrder(), Qt::DescendingOrder);
  list.ShowSoftware("");
  EXPECT_FALSE(list.header()->isSortIndicatorShown());
}

TEST_P(ListPagesTest, TheListKeepsItsKeysOutOfTheDatabase) {
  auto& list = View();
  const auto tables = [&] {
    size_t count = 0;
    document->Database()->ReadRows(TemporaryListTables(), {},
                  [&](const IRow& row) { count = static_cast<size_t>(row.GetField(size_t{0}).integer); });
    return count;
  };
  list.ShowSoftware("");
  list.SetFilter("e");
  list.OnColumnClick(3);
  EXPECT_EQ(tables(), 0u);  // every line's key and the filter's are in memory
  EXPECT_GT(list.ItemCount(), 0);
  list.SetFilter({});
  list.ShowOperators("");
  EXPECT_EQ(tables(), 0u);
}

// Presses the Cancel of the working window whenever it shows, while alive.
class CancelPresser {
 public:
  CancelPresser() {
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* cancel = window->findChild<QPushButton*>("cancel"); cancel && window->isVisible()) {
          ++pressed;
          cancel->click();
        }
    });
    m_timer.start(5);
  }
  int pressed = 0;

 private:
  QTimer m_timer;
};

TEST_P(ListPagesTest, TheWorkingWindowsCancelLeavesTheListAsItWas) {
  Db().Execute(
      "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 300000) "
      "INSERT INTO Results (MachineID, AppID, Filepath, Filename, Filesize, Fileversion) "
      "SELECT 'PC-' || (x % 997), ?, 'C:\\', 'file' || x || '.exe', x % 5000, '1.0' FROM n;",
      {CDbValue::Int(inventory.viewer)});
  auto& list = View();
  list.SetShowWorkAfter(std::chrono::milliseconds(0));
  list.ShowSoftware("");
  const int count = list.ItemCount();
  ASSERT_GT(count, 300000);
  const auto head = [&] {
    Lines lines;
    for (int row = 0; row < 30; ++row) {
      QStringList cells;
      for (int column = 0; column < list.ColumnCount(); ++column) cells << list.CellText(row, column);
      lines.push_back(cells);
    }
    return lines;
  };
  const Lines before = head();
  {
    CancelPresser presser;
    list.OnColumnClick(5);
    EXPECT_GT(presser.pressed, 0);
    EXPECT_EQ(list.ItemCount(), count);
    EXPECT_EQ(head(), before);
    EXPECT_FALSE(list.header()->isSortIndicatorShown());
    list.SetFilter("file12");
    EXPECT_EQ(list.ItemCount(), count);
    EXPECT_EQ(head(), before);
  }
  {
    // A cancelled fill shows no line rather than its first page as if it were the whole list.
    CancelPresser presser;
    list.ShowSoftware("");
    EXPECT_GT(presser.pressed, 0);
    EXPECT_EQ(list.ItemCount(), 0);
    EXPECT_EQ(list.ColumnCount(), 8);
  }
  list.ShowSoftware("");
  ASSERT_EQ(list.ItemCount(), count);
  EXPECT_TRUE(prompter.shown.empty());  // a cancel is no error
  // The same click once nobody cancels sorts the list.
  list.OnColumnClick(5);
  EXPECT_TRUE(list.header()->isSortIndicatorShown());
  EXPECT_NE(head(), before);
  EXPECT_EQ(list.ItemCount(), count);
  size_t tables = 0;
  document->Database()->ReadRows(
      TemporaryListTables(), {},
      [&](const IRow& row) { tables = static_cast<size_t>(row.GetField(size_t{0}).integer); });
  EXPECT_EQ(tables, 0u);  // the keys are in memory
}

TREVLO_ON_BOTH_ENGINES(ListPagesTest);

}  // namespace
}  // namespace trevlo
