// The list of the devices holding an application, on a real database: its
// columns in each language, its rows, and that it only ever closes.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "manager/catalog/AppMachinesDlg.h"
#include "manager/catalog/AppMachinesDlgIds.h"
#include "manager/shell/CommandIds.h"
#include "tests/manager/support/ManagerFixture.h"

namespace trevlo {
namespace {

using app_machines_dlg_ids::kList;

// Tests the dialog that lists the devices holding one application, against rows written to a real
// database. The fixture's constructor adds a vendor, two applications, two devices and five
// results, and keeps the application ids in writer and draw for the tests to pass to the dialog.
// The dialog fills its list while it is constructed, so some tests read it through Rows without
// opening it. Messages go to the fixture's prompter, where the tests count them.
class AppMachinesDlgTest : public test::ManagerTest {
 protected:
  AppMachinesDlgTest() {
    Db().Execute("INSERT INTO Vendors (Name) VALUES ('Acme');");
    // Read straight after its insert, because the next insert changes LastInsertId. The same holds
    // for writer and draw below.
    const auto vendor = CDbValue::Int(Db().LastInsertId());
    Db().Execute("INSERT INTO Apps (VendorID, Name, Version, Filename) VALUES (?, 'Writer', '2.0', 'writer.exe');",
                 {vendor});
    writer = static_cast<long>(Db().LastInsertId());
    Db().Execute("INSERT INTO Apps (VendorID, Name, Version, Filename) VALUES (?, 'Draw', '1.0', 'draw.exe');", {vendor});
    draw = static_cast<long>(Db().LastInsertId());
    // PC-B goes in before PC-A, so a list in insertion order would fail the ordering test.
    for (const char* machine : {"PC-B", "PC-A"})
      Db().Execute("INSERT INTO Hardware (MachineID, UserName) VALUES (?, ?);",
                   {CDbValue::Text(machine), CDbValue::Text(std::string("user of ") + machine)});
    const struct {
      const char* machine;
      long app;
      const char* path;
      const char* file;
      CDbValue size;
      CDbValue version;
    } results[] = {
        {"PC-B", writer, "C:\\Apps\\", "writer.exe", CDbValue::Int(1000), CDbValue::Text("Acme;Writer;Writer;2.0")},
        {"PC-A", writer, "/opt/writer/", "wrt.exe", CDbValue::Int(30), CDbValue::Null()},
        {"PC-A", writer, "/usr/bin/", "writer.exe", CDbValue::Null(), CDbValue::Text("N/A")},
        {"PC-A", draw, "/usr/bin/", "draw.exe", CDbValue::Int(5), CDbValue::Text("N/A")},
        {"PC-GONE", writer, "/", "writer.exe", CDbValue::Int(1), CDbValue::Text("N/A")},  // no such device
    };
    // Size and version are kept as CDbValue in the table so that a row can hold NULL, which the
    // list is expected to show as an empty cell.
    for (const auto& r : results)
      Db().Execute(
          "INSERT INTO Results (MachineID, AppID, Filepath, Filename, Filesize, Fileversion) VALUES (?, ?, ?, ?, ?, ?);",
          {CDbValue::Text(r.machine), CDbValue::Int(r.app), CDbValue::Text(r.path), CDbValue::Text(r.file), r.size,
           r.version});
  }
  // Reads the cells as displayed, row by row in the list's current order, so one comparison covers
  // content, order and number of columns.
  static std::vector<QStringList> Rows(const QTreeWidget& list) {
    std::vector<QStringList> rows;
    for (int row = 0; row < list.topLevelItemCount(); ++row) {
      QStringList cells;
      for (int column = 0; column < list.columnCount(); ++column) cells << list.topLevelItem(row)->text(column);
      rows.push_back(cells);
    }
    return rows;
  }

  long writer = 0, draw = 0;
};

TEST_F(AppMachinesDlgTest, ListsEveryDeviceHoldingTheApplicationInOrder) {
  CAppMachinesDlg dialog(context, Catalog(), writer, nullptr);
  dialog.open();
  const auto* list = dialog.Control<QTreeWidget>(kList);
  // By machine, then user, vendor, application, version and file name; a
  // result of a device the Hardware table lacks is not shown.
  const std::vector<QStringList> expected = {
      {"PC-A", "user of PC-A", "Acme", "Writer", "2.0", "/usr/bin/", "writer.exe", "", "N/A"},
      {"PC-A", "user of PC-A", "Acme", "Writer", "2.0", "/opt/writer/", "wrt.exe", "30", ""},
      {"PC-B", "user of PC-B", "Acme", "Writer", "2.0", "C:\\Apps\\", "writer.exe", "1000", "Acme;Writer;Writer;2.0"},
  };
  // Both PC-A rows agree up to the version, so the file name decides: "writer.exe" comes before
  // "wrt.exe" because i is less than t. Ordering by path would put /opt before /usr and reverse
  // them. The draw result is absent because it belongs to the other application.
  EXPECT_EQ(Rows(*list), expected);

  // No application has the id 999. An empty result still gives the nine columns and is not
  // reported as an error.
  CAppMachinesDlg none(context, Catalog(), 999, nullptr);
  EXPECT_EQ(none.Control<QTreeWidget>(kList)->topLevelItemCount(), 0);
  EXPECT_EQ(none.Control<QTreeWidget>(kList)->columnCount(), 9);
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(AppMachinesDlgTest, TheColumnsAreTheHeadingsOfEachLanguageAsWideAsTheyAre) {
  for (const char* file : {"TrevloLangENG.dll", "TrevloLangFRA.dll", "TrevloLangESP.dll"}) {
    // Only the language module changes; the prompter is the fixture's own.
    const CManagerContext language{test::Module(file), prompter};
    CAppMachinesDlg dialog(language, Catalog(), draw, nullptr);
    ASSERT_TRUE(dialog.HasTemplate()) << file;
    EXPECT_EQ(dialog.windowTitle(), language.module.String(kStringAppTitle)) << file;
    const auto* list = dialog.Control<QTreeWidget>(kList);
    // One string of the module holds all the headings separated by commas, so a heading cannot
    // contain a comma itself: it would split in two and the count of nine would fail.
    const QStringList headings = language.module.String(app_machines_dlg_ids::kStringColumns).split(',');
    ASSERT_EQ(headings.size(), 9) << file;
    ASSERT_EQ(list->columnCount(), 9) << file;
    for (int column = 0; column < 9; ++column) {
      // The blanks that widen a column stay in its heading.
      EXPECT_EQ(list->headerItem()->text(column), headings[column]) << file;
      // The expected width is the heading's text width in the list's own font plus 15 pixels, so
      // blanks at the end of a heading make its column wider.
      EXPECT_EQ(list->header()->sectionSize(column), list->fontMetrics().horizontalAdvance(headings[column]) + 15)
          << file << " " << column;
    }
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(Rows(*list), std::vector<QStringList>({{"PC-A", "user of PC-A", "Acme", "Draw", "1.0", "/usr/bin/",
                                                      "draw.exe", "5", "N/A"}}))
        << file;
  }
}

TEST_F(AppMachinesDlgTest, EveryWayOutEndsAsCancelled) {
  // The last entry calls accept directly, so even code that tries to accept the dialog must leave
  // it with the result Rejected.
  const std::function<void(CAppMachinesDlg&)> ways[] = {
      [](CAppMachinesDlg& dialog) { QTest::mouseClick(dialog.Control<QPushButton>(kCancelButton), Qt::LeftButton); },
      [](CAppMachinesDlg& dialog) { QTest::keyClick(&dialog, Qt::Key_Return); },
      [](CAppMachinesDlg& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); },
      [](CAppMachinesDlg& dialog) { dialog.accept(); },
  };
  // Each way gets a new dialog, since the one before is closed by then.
  for (const auto& way : ways) {
    CAppMachinesDlg dialog(context, Catalog(), writer, nullptr);
    dialog.open();
    way(dialog);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
  }
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(AppMachinesDlgTest, ADatabaseErrorIsReportedAndTheDialogCloses) {
  // Renamed after the fixture has written its rows, so the dialog's query meets a missing table.
  Db().Execute("ALTER TABLE Results RENAME TO Gone;");
  CAppMachinesDlg dialog(context, Catalog(), writer, nullptr);
  EXPECT_FALSE(dialog.IsReady());
  // Nothing in the test closes this dialog, so exec has to return by itself when the dialog is not
  // ready; otherwise the test would wait here.
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Error);
}

}  // namespace
}  // namespace trevlo
