// What an administrator expects of the console, tried on the program as it
// starts (its modules, the per-user settings file of the test's own config
// folder, a filled inventory database): the window's size and place, the
// splitter, each list's column widths and sort kept across a restart,
// Refresh in place, copy and CSV export, shortfalls marked, the Return and
// Delete keys, and dates in the module's language.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "manager/shell/CommandIds.h"
#include "manager/shell/MainFrame.h"
#include "manager/shell/ManagerApp.h"
#include "manager/sheet/PropSheet.h"
#include "manager/views/ListExport.h"
#include "manager/views/ListKeys.h"
#include "manager/views/ListShortfall.h"
#include "manager/views/ListView.h"
#include "manager/views/TreeView.h"
#include "tests/manager/support/DocumentFixture.h"
#include "tests/manager/support/InventoryFiller.h"

namespace trevlo {
namespace {

class ConsoleHabitsTest : public test::ManagerTest {
 protected:
  ConsoleHabitsTest() {
    for (const char* module : {"TrevloLangENG.dll", "TrevloLangFRA.dll", "TrevloLangESP.dll"})
      std::filesystem::create_symlink(std::string(TREVLO_DIST_DIR) + module, folder / module);
    QSettings(kSettingsOrganisation, "Trevlo Inventory Manager").clear();
    test::FillInventory(Db());
    Db().Execute("UPDATE Config SET intValue = 0 WHERE Name = 'AutoImport';");
  }

  std::unique_ptr<CTrevloInventoryManagerApp> Start(int level = kLevelAdministrator) {
    auto app = std::make_unique<CTrevloInventoryManagerApp>(AppOptions(level));
    EXPECT_TRUE(app->InitInstance());
    return app;
  }

  static void Run(CTrevloInventoryManagerApp& app, int id) { app.MainFrame()->OnCommand(id); }
  static CTrevloInventoryManagerListView& List(CTrevloInventoryManagerApp& app) { return *app.MainFrame()->List(); }

  static int RowOf(const CTrevloInventoryManagerListView& list, int column, const QString& text) {
    for (int row = 0; row < list.ItemCount(); ++row)
      if (list.CellText(row, column) == text) return row;
    return -1;
  }
  static void SelectRows(CTrevloInventoryManagerListView& list, std::initializer_list<int> rows) {
    list.selectionModel()->clearSelection();
    for (int row : rows) {
      ASSERT_GE(row, 0);
      list.selectionModel()->select(list.model()->index(row, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
      list.selectionModel()->setCurrentIndex(list.model()->index(row, 0), QItemSelectionModel::NoUpdate);
    }
  }
  // Clicks the heading of a shown column as the operator does.
  static void ClickHeading(CTrevloInventoryManagerListView& list, int column) {
    QHeaderView* header = list.header();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Chooses path in the export's file dialog when it opens.
  static void ExportTo(const QString& path) {
    test::WhenModalDialogOpens<QFileDialog>([path](QFileDialog& browser) {
      EXPECT_EQ(browser.acceptMode(), QFileDialog::AcceptSave);
      EXPECT_EQ(browser.defaultSuffix(), "csv");
      auto* name = browser.findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(name, nullptr);
      name->setText(path);
      static_cast<QDialog&>(browser).accept();
    });
  }
};

TEST_F(ConsoleHabitsTest, TheWindowSplitterColumnWidthsAndSortOfEachListSurviveARestart) {
  {
    auto app = Start();
    CMainFrame& frame = *app->MainFrame();
    // The first start takes most of the screen even where nothing maximizes it.
    const QRect area = frame.screen()->availableGeometry();
    EXPECT_TRUE(frame.isMaximized());
    EXPECT_GE(frame.width(), area.width() * 8 / 10);
    EXPECT_GE(frame.height(), area.height() * 8 / 10);
    EXPECT_EQ(frame.Splitter()->sizes().front(), 200);

    frame.showNormal();
    frame.setGeometry(40, 30, 700, 500);
    frame.Splitter()->setSizes({150, 550});
    Run(*app, kCmdShowAllSoftware);
    List(*app).header()->resizeSection(1, 222);
    ClickHeading(List(*app), 2);
    ClickHeading(List(*app), 2);  // the other way round
    EXPECT_EQ(List(*app).SortColumn(), 2);
    EXPECT_FALSE(List(*app).Ascending());
    Run(*app, kCmdShowAllDevices);
    List(*app).header()->resizeSection(0, 111);
    frame.close();
  }
  auto app = Start();
  CMainFrame& frame = *app->MainFrame();
  EXPECT_FALSE(frame.isMaximized());
  EXPECT_EQ(frame.size(), QSize(700, 500));
  EXPECT_EQ(frame.Splitter()->sizes().front(), 150);
  // The devices list is the first one shown.
  EXPECT_EQ(List(*app).header()->sectionSize(0), 111);
  Run(*app, kCmdShowAllSoftware);
  CTrevloInventoryManagerListView& list = List(*app);
  EXPECT_EQ(list.header()->sectionSize(1), 222);
  EXPECT_EQ(list.SortColumn(), 2);
  EXPECT_FALSE(list.Ascending());
  QStringList applications;
  for (int row = 0; row < list.ItemCount(); ++row) applications << list.CellText(row, 2);
  ASSERT_GT(applications.size(), 2);
  QStringList sorted = applications;
  std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) > 0;
  });
  EXPECT_EQ(applications, sorted);
  // Each list keeps its own: the access logs were never changed.
  Run(*app, kCmdShowAccessLogs);
  EXPECT_EQ(list.SortColumn(), 0);
  EXPECT_TRUE(list.Ascending());
  EXPECT_NE(list.header()->sectionSize(1), 222);
}

TEST_F(ConsoleHabitsTest, RefreshKeepsTheNodeAndTheLineWhereTheyStillExist) {
  auto app = Start();
  CTrevloInventoryManagerTreeView& tree = *app->MainFrame()->Tree();
  CTrevloInventoryManagerListView& list = List(*app);
  // A vendor's applications, the Viewer line current.
  QTreeWidgetItem* apps = nullptr;
  for (QTreeWidgetItem* item : tree.findItems("Acme", Qt::MatchExactly | Qt::MatchRecursive))
    if (item->childCount() > 0) apps = item->child(0);
  ASSERT_NE(apps, nullptr);
  tree.setCurrentItem(apps);
  ASSERT_EQ(list.Mode(), NodeVendorApps);
  SelectRows(list, {RowOf(list, 0, "Viewer")});
  const QStringList place = tree.CurrentPath();

  Run(*app, kCmdRefresh);
  EXPECT_EQ(tree.CurrentPath(), place);
  EXPECT_EQ(list.Mode(), NodeVendorApps);
  ASSERT_EQ(list.SelectedRows().size(), 1u);
  EXPECT_EQ(list.CellText(list.SelectedRows().front(), 0), "Viewer");

  // A device's node that is gone: all the devices, nothing selected.
  QTreeWidgetItem* device = tree.findItems("LAP1", Qt::MatchExactly | Qt::MatchRecursive).value(0);
  ASSERT_NE(device, nullptr);
  tree.setCurrentItem(device);
  ASSERT_EQ(list.Mode(), NodeAllDevices);
  app->Document()->DeleteDevice("LAP1");
  Run(*app, kCmdRefresh);
  EXPECT_EQ(list.Mode(), NodeAllDevices);
  EXPECT_EQ(tree.CurrentNodeKind(), NodeAllDevices);
  EXPECT_EQ(RowOf(list, 0, "LAP1"), -1);
  EXPECT_TRUE(list.SelectedRows().empty());
}

TEST_F(ConsoleHabitsTest, CopyPutsTheSelectedLinesOnTheClipboardAsTabSeparatedText) {
  auto app = Start();
  CTrevloInventoryManagerListView& list = List(*app);
  CCommandActions& commands = app->MainFrame()->Commands();
  list.selectionModel()->clearSelection();
  app->MainFrame()->UpdateCommandUI();
  EXPECT_FALSE(commands.Find(kCmdCopy)->isEnabled());  // nothing selected
  SelectRows(list, {RowOf(list, 0, "PC2"), RowOf(list, 0, "HUB1")});
  app->MainFrame()->UpdateCommandUI();
  ASSERT_TRUE(commands.Find(kCmdCopy)->isEnabled());
  QApplication::clipboard()->clear();
  commands.Find(kCmdCopy)->trigger();
  const QStringList lines = QApplication::clipboard()->text().split('\n');
  ASSERT_EQ(lines.size(), 3);  // two lines, each ending in a line break
  EXPECT_TRUE(lines[2].isEmpty());
  // In the order the list shows them, every shown column.
  const QStringList hub = lines[0].split('\t'), server = lines[1].split('\t');
  EXPECT_EQ(hub.size(), list.ColumnCount());
  EXPECT_EQ(hub.value(0), "HUB1");
  EXPECT_EQ(hub.value(1), "Network Hub");
  EXPECT_EQ(server.value(0), "PC2");
  EXPECT_EQ(server.value(1), "Windows Server");
  EXPECT_EQ(server.value(8), "10.0.0.2");
}

TEST_F(ConsoleHabitsTest, AListExportsToCsvWithThePrintedColumnsAndRefusesWhatItCannotWrite) {
  // A vendor whose name needs quoting and is not ASCII.
  Db().Execute("INSERT INTO Vendors (Name, Comments) VALUES (?, ?);",
               {CDbValue::Text("Soci\u00e9t\u00e9 \"Nord\", SA"), CDbValue::Text("line one\nline two")});
  auto app = Start();
  Run(*app, kCmdManageVendors);
  CTrevloInventoryManagerListView& list = List(*app);
  ASSERT_EQ(list.Mode(), NodeVendors);
  app->MainFrame()->UpdateCommandUI();
  ASSERT_TRUE(app->MainFrame()->Commands().Find(kCmdExportList)->isEnabled());

  const std::string path = folder / "vendors.csv";
  ExportTo(QString::fromStdString(path));
  app->MainFrame()->Commands().Find(kCmdExportList)->trigger();
  EXPECT_TRUE(prompter.shown.empty());
  const std::string csv = ReadFile(path);
  std::vector<std::string> records;
  for (size_t at = 0; at < csv.size();) {
    // Records end in CR LF; a quoted field may hold a bare line break.
    size_t end = at;
    bool quoted = false;
    while (end < csv.size() && (quoted || csv.compare(end, 2, "\r\n") != 0)) quoted ^= csv[end++] == '"';
    records.push_back(csv.substr(at, end - at));
    at = end + 2;
  }
  ASSERT_EQ(records.size(), static_cast<size_t>(list.ItemCount()) + 1);
  EXPECT_EQ(records[0], "Vendor,Comments,Applications");
  EXPECT_NE(std::find(records.begin(), records.end(),
                      "\"Soci\u00e9t\u00e9 \"\"Nord\"\", SA\",\"line one\nline two\",0"),
            records.end())
      << csv;

  // A folder, or a file in a folder that does not exist: refused, the reason told, nothing written.
  std::filesystem::create_directory(folder / "taken.csv");
  for (const std::string& bad : {folder / "taken.csv", folder / "missing/out.csv"}) {
    SCOPED_TRACE(bad);
    prompter.shown.clear();
    EXPECT_FALSE(ExportListTo(*app->Document(), list, QString::fromStdString(bad), app->MainFrame()));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Error);
    const QString text = prompter.shown[0].text;
    EXPECT_TRUE(text.startsWith("The list could not be written to " + QString::fromStdString(bad) + ":\n"))
        << text.toStdString();
    EXPECT_GT(text.section('\n', 1, 1).size(), 0) << text.toStdString();  // the reason
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder / "taken.csv"));
  EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
  // Writing again replaces the file whole.
  QString error;
  EXPECT_TRUE(WriteWholeFile(QString::fromStdString(path), "x\r\n", error)) << error.toStdString();
  EXPECT_EQ(ReadFile(path), "x\r\n");
}

TEST_F(ConsoleHabitsTest, AShortfallStandsOutInTheComplianceList) {
  auto app = Start();
  Run(*app, kCmdShowLicenceCompliance);
  CTrevloInventoryManagerListView& list = List(*app);
  ASSERT_EQ(list.Mode(), NodeLicenceCompliance);
  auto* delegate = qobject_cast<CShortfallDelegate*>(list.itemDelegate());
  ASSERT_NE(delegate, nullptr);
  // Backup 5: a licence without copies, one found; Editor 3.0: one bought, one found.
  for (const auto& [application, version, shortfall] :
       {std::tuple{"Backup", "5", true}, std::tuple{"Editor", "3.0", false}}) {
    SCOPED_TRACE(application);
    int row = -1;
    for (int r = 0; r < list.ItemCount(); ++r)
      if (list.CellText(r, 1) == application && list.CellText(r, 2) == version) row = r;
    ASSERT_GE(row, 0);
    QStyleOptionViewItem cell;
    delegate->Describe(&cell, list.model()->index(row, kComplianceColumn));
    EXPECT_EQ(cell.font.bold(), shortfall) << cell.text.toStdString();
    EXPECT_EQ(!cell.icon.isNull(), shortfall);
    EXPECT_EQ(cell.palette.color(QPalette::Text) == QColor(0xc0, 0, 0), shortfall);
    // The other cells of the line stay as they are.
    QStyleOptionViewItem name;
    delegate->Describe(&name, list.model()->index(row, 1));
    EXPECT_FALSE(name.font.bold());
  }
  const struct {
    int mode, column;
    const char* text;
    bool shortfall;
  } cases[] = {{NodeLicenceCompliance, kComplianceColumn, "-1", true},
               {NodeLicenceCompliance, kComplianceColumn, "-12", true},
               {NodeLicenceCompliance, kComplianceColumn, "0", false},
               {NodeLicenceCompliance, kComplianceColumn, "3", false},
               {NodeLicenceCompliance, kComplianceColumn, "", false},
               {NodeLicenceCompliance, 3, "-1", false},
               {NodeSoftwareCount, kComplianceColumn, "-1", false}};
  for (const auto& c : cases) EXPECT_EQ(IsShortfall(c.mode, c.column, c.text), c.shortfall) << c.text;
}

TEST_F(ConsoleHabitsTest, ReturnOpensTheSelectedDeviceAndDeleteDeletesWhatTheLevelMay) {
  const struct {
    int level;
    bool deletes;
  } cases[] = {{kLevelOperator, false}, {kLevelManager, false}, {kLevelAdministrator, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    auto app = Start(c.level);
    CTrevloInventoryManagerListView& list = List(*app);
    app->MainFrame()->activateWindow();
    list.setFocus();
    SelectRows(list, {RowOf(list, 0, "OLD1")});
    // The device's sheet: its General page holds the device's name.
    QString opened;
    test::WhenModalDialogOpens<CComputerPropSheet>([&opened](CComputerPropSheet& sheet) {
      for (QLineEdit* edit : sheet.findChildren<QLineEdit*>())
        if (edit->text() == "OLD1") opened = edit->text();
      sheet.reject();
    });
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(opened, "OLD1");

    prompter.shown.clear();
    prompter.answers = {MessageAnswer::Yes};
    SelectRows(list, {RowOf(list, 0, "OLD1")});
    QTest::keyClick(&list, Qt::Key_Delete);
    EXPECT_EQ(prompter.shown.size(), c.deletes ? 1u : 0u);
    EXPECT_EQ(Count("Hardware", "MachineID = 'OLD1'"), c.deletes ? 0 : 1);
  }
  // The key runs the command of the mode's context menu only where the level has it.
  EXPECT_EQ(ListDeleteKeyCommand(NodeVendors, kLevelManager), kCmdDeleteVendors);
  EXPECT_EQ(ListDeleteKeyCommand(NodeVendors, kLevelOperator), 0);
  EXPECT_EQ(ListDeleteKeyCommand(NodeOperators, kLevelManager), 0);
  EXPECT_EQ(ListDeleteKeyCommand(NodeOperators, kLevelAdministrator), kCmdDeleteOperators);
  EXPECT_EQ(ListDeleteKeyCommand(NodeAllSoftware, kLevelAdministrator), 0);
}

TEST_F(ConsoleHabitsTest, DatesFollowTheModulesLanguage) {
  const struct {
    const char* module;
    const char* lastInventory;  // LAP1's, stored 2023-12-24
    const char* bought;         // Editor 2.0's first licence, stored 2024-01-15
    const char* locale;
  } cases[] = {{"TrevloLangENG.dll", "12/24/2023", "1/15/2024", "en_US"},
               {"TrevloLangFRA.dll", "24/12/2023", "15/01/2024", "fr_FR"},
               {"TrevloLangESP.dll", "24/12/2023", "15/1/2024", "es_ES"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.module);
    QSettings(kSettingsOrganisation, "Trevlo Inventory Manager").setValue("Settings/Language", c.module);
    auto app = Start();
    CTrevloInventoryManagerListView& list = List(*app);
    ASSERT_EQ(list.Mode(), NodeAllDevices);
    EXPECT_EQ(list.CellText(RowOf(list, 0, "LAP1"), 13), c.lastInventory);
    QTreeWidgetItem* acme = nullptr;
    for (QTreeWidgetItem* item : app->MainFrame()->Tree()->findItems("Acme", Qt::MatchExactly | Qt::MatchRecursive))
      if (item->childCount() > 1) acme = item;
    ASSERT_NE(acme, nullptr);
    app->MainFrame()->Tree()->setCurrentItem(acme->child(1));
    ASSERT_EQ(list.Mode(), NodeVendorLicences);
    EXPECT_TRUE(list.CellText(0, 1) == c.bought || list.CellText(1, 1) == c.bought)
        << list.CellText(0, 1).toStdString() << " " << list.CellText(1, 1).toStdString();
    // A picker made now writes the module's language too.
    EXPECT_EQ(QDateEdit().locale().name(), c.locale);
  }
  // Once the program ends, the test's own locale again.
  EXPECT_EQ(QLocale().name(), "en_US");
}

}  // namespace
}  // namespace trevlo
