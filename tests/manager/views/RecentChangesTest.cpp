// The inventory history in the console: the Recent changes list under the
// tree (all, and each filter), with its sort, print source and export, and
// the History page of the device sheet, over changes the database store
// recorded from real inventories.
#include <QTimer>
#include <QTreeWidget>

#include "manager/print/ListPrintSource.h"
#include "manager/sheet/PropPage.h"
#include "manager/sheet/PropPageListsIds.h"
#include "manager/sheet/PropSheet.h"
#include "manager/views/ListExport.h"
#include "manager/views/ListModes.h"
#include "manager/views/ListView.h"
#include "store/DaoInteract.h"
#include "tests/support/StoreEngines.h"
#include "tests/manager/support/DocumentFixture.h"
#include "tests/manager/support/ListViewOf.h"
#include "tests/manager/support/ShownLines.h"
#include "tests/support/InventoryHistory.h"

namespace trevlo {
namespace {

using Lines = std::vector<QStringList>;

// Feeds real inventories through the database store and checks how the console shows the changes
// they leave in the History table. The constructor fills the database before a console view
// exists; View() then starts the document on first use, and the list tests ask that view for its
// rows, title, print source and CSV. The last test reads the same changes from the device sheet
// instead. The expected rows are constants shared between tests, so a change to the constructor's
// inventories has to be matched there. The whole set runs on both database engines.
class RecentChangesTest : public test::DocumentTest, public ::testing::WithParamInterface<test::Engine> {
 protected:
  RecentChangesTest() : DocumentTest(GetParam()) {
    SetAutoImport(0);
    Db().Execute("INSERT INTO Vendors (VendorID, Name) VALUES (9000, 'Tools Inc');");
    // The 9000 handed to ThreeInventories below matches this AppID. The expected rows show the
    // application as "Tool 3.1", its name and version joined.
    Db().Execute("INSERT INTO Apps (AppID, VendorID, Name, Version, Filename, Filesize, CheckForThisApp) "
                 "VALUES (9000, 9000, 'Tool', '3.1', 'tool', 3000, TRUE);");
    CNullDebugLog log;
    CSilentReporter reporter;
    CDaoInteract dao(log, reporter);
    dao.Attach(Db());
    // The expected rows for WKS1 fall on two dates: on 11/15 the tool is added, on 12/1 it is
    // removed and PhysicalMemory goes from 4096 to 8192.
    for (const CComputer& run : test::ThreeInventories("WKS1", 9000)) EXPECT_TRUE(dao.UpdateComputer(run));
    // Another computer, whose second inventory finds a printer.
    CComputer pc = test::InventoriedComputer("PC2");
    pc.LastCheckDate = "2026-12-04";
    // Emptied so that the printer pushed for the next day counts as an addition. The first
    // inventory of PC2 leaves no row in the expected lists.
    pc.Printers.clear();
    EXPECT_TRUE(dao.UpdateComputer(pc));
    pc.LastCheckDate = "2026-12-05";
    pc.Printers.push_back({"Office laser", "Generic PCL", "ipp://printer/"});
    EXPECT_TRUE(dao.UpdateComputer(pc));
  }

  // Because the console starts on the first call, a test that alters the database beforehand, such
  // as by dropping a table, must do so before calling this.
  CTrevloInventoryManagerListView& View() {
    if (!view) {
      // An ASSERT cannot be used here, as it needs a function that returns void.
      EXPECT_NE(Started(), nullptr);
      view = test::ListViewOf(*document);
    }
    return *view;
  }

  std::unique_ptr<CTrevloInventoryManagerListView> view;
};

// The cells follow the list's columns: device, date, change, part, application, item, before,
// after. The stored 2026-12-05 is shown as 12/5/2026.
const QStringList kPrinter = {"PC2", "12/5/2026", "Added", "Printer", "", "Office laser", "", ""};
const QStringList kRemoved = {"WKS1", "12/1/2026", "Removed", "Software", "Tool 3.1", "/opt/tool/tool", "", ""};
const QStringList kMemory = {"WKS1", "12/1/2026", "Changed", "Hardware", "", "PhysicalMemory", "4096", "8192"};
const QStringList kAdded = {"WKS1", "11/15/2026", "Added", "Software", "Tool 3.1", "/opt/tool/tool", "", ""};

TEST_P(RecentChangesTest, TheListShowsEveryComputersChangesNewestFirstAndEachFilterItsOwn) {
  auto& list = View();
  const struct {
    int filter;
    const char* name;
    QString title;
    Lines lines;
  } cases[] = {
      {0, "", "Recent Changes", {kPrinter, kRemoved, kMemory, kAdded}},
      {1, "Software Added", "Recent Changes: Software Added", {kAdded}},
      {2, "Software Removed", "Recent Changes: Software Removed", {kRemoved}},
      {3, "Hardware Changed", "Recent Changes: Hardware Changed", {kPrinter, kMemory}},
  };
  // One list view serves the four cases in turn, so each fill must replace the rows and title of
  // the one before. Filter 3 also takes the printer, whose change reads Added rather than Changed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    list.ShowRecentChanges(c.filter, c.name);
    EXPECT_EQ(test::ShownLines(list), c.lines);
    EXPECT_EQ(document->Title(), c.title);
    EXPECT_EQ(list.Mode(), NodeRecentChanges);
  }
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_P(RecentChangesTest, TheListSortsPrintsAndExportsAsTheOtherLists) {
  auto& list = View();
  list.ShowRecentChanges(0, "");
  list.OnColumnClick(5);  // the item
  EXPECT_EQ(test::ShownLines(list), (Lines{kRemoved, kAdded, kPrinter, kMemory}));
  // The second click reverses the order of the items but not of equal rows: Removed still precedes
  // Added for /opt/tool/tool, as after the first click.
  list.OnColumnClick(5);
  EXPECT_EQ(test::ShownLines(list), (Lines{kMemory, kPrinter, kRemoved, kAdded}));

  const CListViewPrintSource source(*document, list);
  const CListMode* mode = FindListMode(NodeRecentChanges);
  ASSERT_NE(mode, nullptr);
  ASSERT_NE(mode->print, nullptr);
  EXPECT_EQ(mode->print->Columns(), 8);
  EXPECT_EQ(source.RowCount(), 4);
  // The source follows the list's present sort, so row 0 is the memory change and column 7 its
  // value after.
  EXPECT_EQ(source.CellText(0, 7), "8192");
  const QByteArray csv = ListCsv(source, list, context.module);
  EXPECT_EQ(csv,
            "Device ID,Date,Change,Part,Application,Item,Before,After\r\n"
            "WKS1,12/1/2026,Changed,Hardware,,PhysicalMemory,4096,8192\r\n"
            "PC2,12/5/2026,Added,Printer,,Office laser,,\r\n"
            "WKS1,12/1/2026,Removed,Software,Tool 3.1,/opt/tool/tool,,\r\n"
            "WKS1,11/15/2026,Added,Software,Tool 3.1,/opt/tool/tool,,\r\n");
}

// A store laid before the history existed gets its table from the console,
// which opens it to write, and shows an empty list.
TEST_P(RecentChangesTest, AStoreWithoutTheTableGetsItWhenTheConsoleOpensIt) {
  Db().Execute("DROP TABLE History");
  auto& list = View();
  list.ShowRecentChanges(0, "");
  EXPECT_EQ(list.ItemCount(), 0);
  EXPECT_TRUE(prompter.shown.empty());
  // Asks the table itself, because an empty list alone would not show that the table exists.
  EXPECT_EQ(FieldToInt(Db().OpenRecordset("SELECT count(*) FROM History")->GetField(size_t{0})), 0);
}

TEST_P(RecentChangesTest, TheDeviceSheetsHistoryPageShowsTheComputersChanges) {
  ASSERT_NE(Started(), nullptr);
  std::unique_ptr<CComputer> device = document->LoadDevice("WKS1");
  ASSERT_NE(device, nullptr);
  CComputerPropSheet sheet(context, launcher);
  sheet.InitForDevice(Db(), *device, kLevelOperator);
  QStringList rows;
  // Queued before Run(), which blocks until the sheet ends; the lambda runs once the sheet's event
  // loop turns.
  QTimer::singleShot(0, &sheet, [&] {
    sheet.SetCurrentPage(kDlgPageHistory);
    CComputerPropPage* page = sheet.CurrentPage();
    auto* list = page && page->TemplateId() == kDlgPageHistory
                     ? page->Control<QTreeWidget>(prop_page_lists_ids::kList)
                     : nullptr;
    if (list) {
      EXPECT_TRUE(list->headerItem()->text(0).startsWith("Date"));
      for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int column = 0; column < list->columnCount(); ++column) cells << list->topLevelItem(i)->text(column);
        rows << cells.join('|');
      }
    }
    // Done on each path, also when the page or its list was not found. Run() then returns and the
    // empty rows fail the comparison.
    sheet.done(-1);
  });
  sheet.Run();
  EXPECT_EQ(rows, (QStringList{"12/1/2026|Removed|Software|Tool 3.1|/opt/tool/tool||",
                               "12/1/2026|Changed|Hardware||PhysicalMemory|4096|8192",
                               "11/15/2026|Added|Software|Tool 3.1|/opt/tool/tool||"}));
  EXPECT_TRUE(prompter.shown.empty());
}

TREVLO_ON_BOTH_ENGINES(RecentChangesTest);

}  // namespace
}  // namespace trevlo
