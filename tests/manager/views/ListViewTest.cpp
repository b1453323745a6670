// The list view over an inventory that agents and operators filled: every
// mode's columns, cells, title and view, the device cells' view rules, the
// column-click sorting and the selection the commands read.
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "manager/shell/CommandIds.h"
#include "manager/views/ListView.h"
#include "manager/ui/SearchDlg.h"
#include "manager/ui/SearchDlgIds.h"
#include "tests/support/StoreEngines.h"
#include "tests/manager/support/DocumentFixture.h"
#include "tests/manager/support/InventoryFiller.h"
#include "tests/manager/support/ListViewOf.h"
#include "tests/manager/support/ShownLines.h"

namespace trevlo {
namespace {

using Lines = std::vector<QStringList>;

// Drives the list view over a filled store and compares what it shows with written-out lines.
// View() starts the document on its first call and then hands out the same view, so the modes a
// test opens follow one another in one list. A test sets the document's view choices first, calls
// a Show method, and reads back cells, headings, keys and the document's title. Sorting, selection
// and the search dialog are worked with mouse and key events, so the widgets' own handling is part
// of what is checked.
class ListViewTest : public test::DocumentTest, public ::testing::WithParamInterface<test::Engine> {
 protected:
  // The base is constructed before the members, so Db() is ready when FillInventory writes to it.
  ListViewTest() : DocumentTest(GetParam()), inventory(test::FillInventory(Db())) {}

  // The list view of a started document.
  CTrevloInventoryManagerListView& View() {
    if (!view) {
      EXPECT_NE(Started(), nullptr);
      view = test::ListViewOf(*document);
    }
    return *view;
  }

  // Gives the cells from top to bottom as now shown, so comparing them with a list of ids checks
  // the order as well as the content.
  static QStringList Column(const CTrevloInventoryManagerListView& list, int column) {
    QStringList cells;
    for (int row = 0; row < list.ItemCount(); ++row) cells << list.CellText(row, column);
    return cells;
  }

  // Holds the ids of the inserted rows, such as acme, editor2 and licences, for tests that open a
  // vendor or compare keys.
  test::FilledInventory inventory;
  // Empty until View() is first called. As a member of the derived class it is destroyed before
  // the document the base holds.
  std::unique_ptr<CTrevloInventoryManagerListView> view;
};

TEST_P(ListViewTest, TheOperatorListShowsEachLevelAsStoredWhenItIsNoneOfTheThree) {
  // 4294967297 is 2^32 + 1: cut to 32 bits it would become 1 and be shown as Manager, so the level
  // has to stay wide on its way to the cell.
  for (const auto& [id, level] : {std::pair{"a-operator", 0LL}, std::pair{"b-manager", 1LL}, std::pair{"c-three", 3LL},
                                  std::pair{"d-seven", 7LL}, std::pair{"e-negative", -1LL},
                                  std::pair{"f-past-32-bits", 4294967297LL}})
    Db().Execute("INSERT INTO Operators (OperatorID, OperatorPassword, OperatorAccess) VALUES (?, 'x', ?);",
                 {CDbValue::Text(id), CDbValue::Int(level)});
  auto& list = View();
  list.ShowOperators("");
  QStringList levels;
  for (int row = 0; row < list.ItemCount(); ++row) levels << list.CellText(row, 0) + "=" + list.CellText(row, 3);
  // Sorting makes the check independent of the list's own order. Capitals sort before small
  // letters, which puts the Administrator line, present before the inserts, in front.
  levels.sort();
  EXPECT_EQ(levels, (QStringList{"Administrator=Administrator", "a-operator=Operator", "b-manager=Manager",
                                 "c-three=3", "d-seven=7", "e-negative=-1", "f-past-32-bits=4294967297"}));
}

TEST_P(ListViewTest, EveryModeShowsItsColumnsCellsTitleAndView) {
  auto& list = View();
  document->OnCommand(kCmdFlatView);
  const long acme = inventory.acme;
  const struct {
    const char* what;
    std::function<void()> show;
    int mode;
    // The id of a string that holds the mode's headings, separated by commas.
    int header;
    // True where one device's list shares its headings with the list of all devices: the string
    // starts with the device's heading, which the shorter list does not show.
    bool deviceLeftOut;
    QString title;
    // What the mode was opened for: a device, a vendor's name or an operator, and empty for a list
    // of everything. The number is the vendor's id, or 0 where no vendor was given.
    std::string keyText;
    long keyNumber;
    // Some cells are worked out from others: drive C: has 9000 of 100000 MB free, which is 9 %,
    // and the last compliance cell is bought less found, so 7 - 3 = 4 for Editor 2.0 and 0 - 1 =
    // -1 for Backup.
    Lines lines;
  } cases[] = {
      {"drives",
       [&] { list.ShowDrives("LAP1"); },
       2,
       1087,
       false,
       "Logical Drives of LAP1",
       "LAP1",
       0,
       {{"C:\\", "Fixed", "NTFS", "100000 MB", "9000 MB", "9 %", "80000", "OS"},
        {"D:\\", "Removable", "FAT32", "1000 MB", "100 MB", "10 %", "N/A", "STICK"},
        {"E:\\", "Network", "SMB", "N/A", "N/A", "N/A", "N/A", "SHARE"}}},
      {"adapters",
       [&] { list.ShowAdapters("PC1"); },
       17,
       1089,
       false,
       "Display Adapters of PC1",
       "PC1",
       0,
       {{"Intel UHD 630", "UHD", "128 MB", "1920x1080"}, {"Matrox G200", "G200", "N/A", "1024x768"}}},
      {"printers",
       [&] { list.ShowPrinters("PC1"); },
       18,
       1090,
       false,
       "Printers of PC1",
       "PC1",
       0,
       {{"Office laser", "Generic PCL", "LPT1:"}}},
      {"network",
       [&] { list.ShowNetwork("PC1"); },
       19,
       1091,
       false,
       "Network Adapters of PC1",
       "PC1",
       0,
       {{"Ethernet 802.3", "Intel Ethernet", "1000000000", "00:11:22:33:44:55", "10.0.0.10", "255.255.255.0",
         "Up", "6"},
        {"Software Loopback", "Loopback", "10000000", "", "127.0.0.1", "255.255.255.0", "Up", "6"}}},
      {"software of a device",
       [&] { list.ShowSoftware("PC2"); },
       3,
       1079,
       true,
       "Software of PC2",
       "PC2",
       0,
       {{"Acme", "Editor", "2.0", "D:\\Apps\\", "edit.exe", "1000", "Acme;Editor;Editor;2.0"},
        {"Acme", "Editor", "3.0", "D:\\Apps3\\", "edit.exe", "1200", "Acme;Editor;Editor;3.0"},
        {"Zeta Soft", "Backup", "5", "C:\\Backup\\", "backup.exe", "4000", "Zeta;Backup;Backup;5.0"}}},
      {"all software",
       [&] { list.ShowSoftware(""); },
       4,
       1079,
       false,
       "All Software",
       "",
       0,
       {{"LAP1", "Acme", "Viewer", "1.0", "C:\\Apps\\", "view.exe", "500", "N/A"},
        {"OLD1", "Acme", "Editor", "2.0", "C:\\Old\\", "edit.exe", "1000", "Acme;Editor;Editor;2.0"},
        {"PC1", "Acme", "Editor", "2.0", "C:\\Tools\\", "edit.exe", "1000", "Acme;Editor;Editor;2.0"},
        {"PC1", "Acme", "Viewer", "1.0", "C:\\Tools\\", "view.exe", "500", "N/A"},
        {"PC2", "Acme", "Editor", "2.0", "D:\\Apps\\", "edit.exe", "1000", "Acme;Editor;Editor;2.0"},
        {"PC2", "Acme", "Editor", "3.0", "D:\\Apps3\\", "edit.exe", "1200", "Acme;Editor;Editor;3.0"},
        {"PC2", "Zeta Soft", "Backup", "5", "C:\\Backup\\", "backup.exe", "4000", "Zeta;Backup;Backup;5.0"}}},
      // Viewer's only licence is not required; Backup's required one has no copies.
      {"compliance",
       [&] { list.ShowCompliance(); },
       5,
       1080,
       false,
       "Licence Compliance",
       "",
       0,
       {{"Acme", "Editor", "2.0", "7", "3", "4"},
        {"Acme", "Editor", "3.0", "1", "1", "0"},
        {"Zeta Soft", "Backup", "5", "0", "1", "-1"}}},
      {"software count",
       [&] { list.ShowSoftwareCount(); },
       6,
       1081,
       false,
       "Software Count",
       "",
       0,
       {{"Acme", "Editor", "2.0", "3"},
        {"Acme", "Editor", "3.0", "1"},
        {"Acme", "Viewer", "1.0", "2"},
        {"Zeta Soft", "Backup", "5", "1"}}},
      {"one vendor",
       [&] { list.ShowVendors(acme); },
       7,
       1082,
       false,
       "Vendor",
       "",
       acme,
       {{"Acme", "Tools", "3"}}},
      {"applications",
       [&] { list.ShowVendorApps("Acme", acme); },
       9,
       1083,
       false,
       "Applications of Acme",
       "Acme",
       acme,
       {{"Editor", "2.0", "edit.exe", "1000 bytes", "TRUE"},
        {"Editor", "3.0", "edit.exe", "1200 bytes", "TRUE"},
        {"Viewer", "1.0", "view.exe", "500 bytes", "FALSE"}}},
      {"licences",
       [&] { list.ShowVendorLicences("Acme", acme); },
       15,
       1084,
       false,
       "Licences of Acme",
       "Acme",
       acme,
       {{"Editor version 2.0", "1/15/2024", "5", "TRUE", "Site"},
        {"Editor version 2.0", "6/1/2023", "2", "TRUE", "Extra"},
        {"Editor version 3.0", "2/1/2024", "1", "TRUE", ""},
        {"Viewer version 1.0", "5/5/2022", "10", "FALSE", "Free"}}},
      {"operators",
       [&] { list.ShowOperators(""); },
       12,
       1086,
       false,
       "All Operators",
       "",
       0,
       {{"Administrator", "", "", "Administrator", "Made at installation"}}},
      {"own profile",
       [&] { list.ShowOperators("Administrator"); },
       12,
       1086,
       false,
       "Operator Profile of Administrator",
       "Administrator",
       0,
       {{"Administrator", "", "", "Administrator", "Made at installation"}}},
      {"access logs",
       [&] { list.ShowAccessLogs(""); },
       11,
       1088,
       false,
       "Access Logs of All Devices",
       "",
       0,
       {{"LAP1", "carol", "12/24/2023 9:00 AM", ""},
        {"PC1", "alice", "3/1/2024 8:30 AM", "agent.exe Started, "},
        {"PC1", "bob", "2/28/2024 5:05 PM", ""}}},
      {"access log of a device",
       [&] { list.ShowAccessLogs("PC1"); },
       13,
       1088,
       true,
       "Access Log of PC1",
       "PC1",
       0,
       {{"alice", "3/1/2024 8:30 AM", "agent.exe Started, "}, {"bob", "2/28/2024 5:05 PM", ""}}},
      {"a device without lines",
       [&] { list.ShowPrinters("LAP1"); },
       18,
       1090,
       false,
       "Printers of LAP1",
       "LAP1",
       0,
       {}},
  };
  // The cases share one view, so a mode also has to clear what the one before it left. The last
  // case has no lines and follows one with two, which would show leftovers.
  for (const auto& c : cases) {
    c.show();
    QStringList headings = context.module.String(c.header).split(',');
    if (c.deviceLeftOut) headings.removeFirst();
    QStringList shown;
    for (int column = 0; column < list.ColumnCount(); ++column) shown << list.Heading(column);
    EXPECT_EQ(shown, headings) << c.what;
    // headings[0] is the first heading still shown, after a device heading was taken off, so the
    // width is measured on the text that stands in column 0.
    EXPECT_EQ(list.header()->sectionSize(0), list.header()->fontMetrics().horizontalAdvance(headings[0]) + 15)
        << c.what;
    EXPECT_EQ(test::ShownLines(list), c.lines) << c.what;
    EXPECT_EQ(list.Mode(), c.mode) << c.what;
    // The mode is kept in the list and in the document, and the two have to agree.
    EXPECT_EQ(document->ViewMode(), c.mode) << c.what;
    EXPECT_EQ(document->Title(), c.title) << c.what;
    EXPECT_EQ(document->ViewKeyText(), c.keyText) << c.what;
    EXPECT_EQ(document->ViewKeyNumber(), c.keyNumber) << c.what;
  }
  // One check after the loop covers the whole table: no mode may have reported an error, not even
  // the one without lines.
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_P(ListViewTest, TheOptionsListShowsEveryOptionAndAnEmptyFifthColumn) {
  auto& list = View();
  list.ShowSettings();
  EXPECT_EQ(list.ItemCount(), Count("Config"));
  EXPECT_EQ(list.ColumnCount(), 5);
  // The fifth heading may consist of blanks, so it is trimmed before the comparison.
  EXPECT_EQ(list.Heading(4).trimmed(), "");
  EXPECT_EQ(document->Title(), "Configuration Options");
  // The expected cells are read from the store, so the test does not depend on which options it
  // holds. The ORDER BY also ties the first line to the order by name.
  EXPECT_EQ(list.CellText(0, 0).toStdString(), Scalar("SELECT Name FROM Config ORDER BY Name LIMIT 1"));
  EXPECT_EQ(list.CellText(0, 1).toStdString(), Scalar("SELECT intValue FROM Config ORDER BY Name LIMIT 1"));
  EXPECT_EQ(list.CellText(0, 4), "");
  // A vendor id of 0 stands for no particular vendor and lists them all, where the id of Acme
  // gives a single line.
  list.ShowVendors(0);
  EXPECT_EQ(list.ItemCount(), Count("Vendors"));
  EXPECT_EQ(document->Title(), "All Vendors");
}

TEST_P(ListViewTest, TheDeviceListFollowsTheViewsAndTheNetworkMap) {
  auto& list = View();
  // The three choices live in the document and take effect when the list is filled, so they are
  // set before ShowDevices.
  document->OnCommand(kCmdFlatView);
  document->OnCommand(kCmdBiosIfKnownView);
  document->OnCommand(kCmdUserIfKnownView);
  list.ShowDevices("");
  // The comparison is exact down to the blanks: HUB1's system cell is two spaces, and PC2's ends
  // in one.
  EXPECT_EQ(
      test::ShownLines(list),
      (Lines{{"HUB1", "Network Hub", "", "", "", "", "", "  ", "", "", "", "", "", "1/5/2024"},
             {"LAP1", "Windows Notebook", "4 Intel Core i7", "1800MHz", "4096 MB", "1024 MB", "9 %",
              "Windows 11 Home", "dhcp", "Lenovo ThinkPad", "SN-LAP1", "Carol", "", "12/24/2023"},
             {"OLD1", "Windows Workstation", "", "", "", "", "", "Windows XP SP3", "10.0.0.9", "", "", "dave",
              "", "5/1/2019"},
             {"PC1", "Windows Workstation", "2 Intel Core i5", "~2400 MHz", "8192 MB", "2048 MB", "24 %",
              "Windows 10.0 Build 19045", "10.0.0.10", "Dell OptiPlex", "SN-PC1", "alice", "Office 1",
              "3/1/2024"},
             // A BIOS serial of "n/a" takes the values the operator entered; no free space, no percent.
             {"PC2", "Windows Server", "1 AMD EPYC", "3000 MHz", "16384 MB", "", "", "Windows Server 2019 ",
              "10.0.0.2", "HP ProLiant", "HW-PC2", "bob", "Server room", "2/10/2024"},
             // A user workgroup shows its id and kind only.
             {"TEAM", "User Workgroup", "", "", "", "", "", "", "", "", "", "", "", ""}}));
  EXPECT_EQ(document->Title(), "All Devices");

  // Cells 9 to 11 of PC1 and PC2 under each choice.
  const struct {
    // PC1 and PC2 differ where the choice matters. PC2's BIOS names a Compaq Tower but gives no
    // usable serial, so the "if known" view drops both BIOS cells and takes the operator's HP
    // ProLiant and HW-PC2. PC1 has nothing entered by the operator, so its hardware view is blank,
    // and its owner alice.w differs from the logged-on alice.
    int bios;
    int user;
    QStringList pc1;
    QStringList pc2;
  } views[] = {
      {kCmdBiosView, kCmdLoggedOnUserView, {"Dell OptiPlex", "SN-PC1", "alice"}, {"Compaq Tower", "", ""}},
      {kCmdHardwareView, kCmdOwnerView, {"", "", "alice.w"}, {"HP ProLiant", "HW-PC2", "bob"}},
      {kCmdBiosIfKnownView,
       kCmdUserIfKnownView,
       {"Dell OptiPlex", "SN-PC1", "alice"},
       {"HP ProLiant", "HW-PC2", "bob"}},
  };
  for (const auto& v : views) {
    document->OnCommand(v.bios);
    document->OnCommand(v.user);
    list.ShowDevices("");
    // Stops the test if the lines moved, because rows 3 and 4 are read below as PC1 and PC2.
    ASSERT_EQ(Column(list, 0), (QStringList{"HUB1", "LAP1", "OLD1", "PC1", "PC2", "TEAM"}));
    EXPECT_EQ(test::ShownLines(list)[3].mid(9, 3), v.pc1) << v.bios << " " << v.user;
    EXPECT_EQ(test::ShownLines(list)[4].mid(9, 3), v.pc2) << v.bios << " " << v.user;
  }

  // In the network map a device's id lists what is linked to it, and an empty id lists the top
  // level. PC1 hangs on HUB1, so it appears under HUB1 and is absent from the map's top level. In
  // the flat view the same id gives the device itself.
  const struct {
    int view;
    std::string device;
    QString title;
    QStringList devices;
  } maps[] = {
      {kCmdFlatView, "PC1", "Device PC1", {"PC1"}},
      {kCmdNetworkMapView, "HUB1", "Devices Linked to HUB1", {"PC1"}},
      {kCmdNetworkMapView, "", "Network Map", {"HUB1", "LAP1", "OLD1", "PC2", "TEAM"}},
  };
  for (const auto& m : maps) {
    document->OnCommand(m.view);
    list.ShowDevices(m.device);
    EXPECT_EQ(Column(list, 0), m.devices) << m.device;
    EXPECT_EQ(document->Title(), m.title) << m.device;
    // The mode is the same for one device, a hub's devices and the whole map. The key text is what
    // tells them apart.
    EXPECT_EQ(document->ViewMode(), NodeAllDevices);
    EXPECT_EQ(document->ViewKeyText(), m.device);
  }
}

// Clicks the heading of a shown column as an operator does.
void ClickHeading(CTrevloInventoryManagerListView& list, int column) {
  // The position is taken relative to the header's viewport, the widget that receives the click.
  // The middle of the section keeps clear of its edges, where a press would start resizing the
  // column.
  QHeaderView* header = list.header();
  const QPoint where(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                     header->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, where);
}

TEST_P(ListViewTest, ColumnClicksSortByTheModesComparisons) {
  auto& list = View();
  list.show();
  document->OnCommand(kCmdFlatView);
  const struct {
    const char* what;
    std::function<void()> show;
    // The columns to click, in order. A first click sorts ascending, and a second on the same
    // column reverses it. The device list opens already ordered by column 0, so one click there
    // gives descending, but after clicks on column 4 it gives ascending again.
    std::vector<int> clicks;
    // The column that identifies the lines, which need not be the sorted one: licences sorted by
    // copies are told apart by their comments in column 4.
    int shownColumn;
    QStringList order;
  } cases[] = {
      {"device id, first click descending",
       [&] { list.ShowDevices(""); },
       {0},
       0,
       {"TEAM", "PC2", "PC1", "OLD1", "LAP1", "HUB1"}},
      // Four dotted numbers by number; the others as text.
      {"IP address", [&] { list.ShowDevices(""); }, {8}, 0, {"HUB1", "TEAM", "PC2", "OLD1", "PC1", "LAP1"}},
      {"processor speed",
       [&] { list.ShowDevices(""); },
       {3},
       0,
       {"HUB1", "OLD1", "TEAM", "LAP1", "PC1", "PC2"}},
      // The workgroup sorts with the devices whose memory is not known.
      {"memory", [&] { list.ShowDevices(""); }, {4}, 0, {"HUB1", "OLD1", "TEAM", "LAP1", "PC1", "PC2"}},
      {"memory reversed",
       [&] { list.ShowDevices(""); },
       {4, 4},
       0,
       {"PC2", "PC1", "LAP1", "HUB1", "OLD1", "TEAM"}},
      {"free percent", [&] { list.ShowDevices(""); }, {6}, 0, {"HUB1", "OLD1", "PC2", "TEAM", "LAP1", "PC1"}},
      {"user without regard to case",
       [&] { list.ShowDevices(""); },
       {11},
       0,
       {"HUB1", "TEAM", "PC1", "PC2", "LAP1", "OLD1"}},
      // "2024-1-5" is a date between 2023-12-24 and 2024-02-10; no date sorts first.
      {"last inventory as dates",
       [&] { list.ShowDevices(""); },
       {13},
       0,
       {"TEAM", "OLD1", "LAP1", "HUB1", "PC2", "PC1"}},
      {"drive free percent as shown", [&] { list.ShowDrives("LAP1"); }, {5}, 5, {"10 %", "9 %", "N/A"}},
      {"drive total", [&] { list.ShowDrives("LAP1"); }, {3}, 0, {"E:\\", "D:\\", "C:\\"}},
      {"file size as a number",
       [&] { list.ShowSoftware(""); },
       {6},
       6,
       {"500", "500", "1000", "1000", "1000", "1200", "4000"}},
      {"software of a device by size",
       [&] { list.ShowSoftware("PC2"); },
       {5, 5},
       1,
       {"Backup", "Editor", "Editor"}},
      {"compliance", [&] { list.ShowCompliance(); }, {5}, 5, {"-1", "0", "4"}},
      {"count", [&] { list.ShowSoftwareCount(); }, {3}, 1, {"Editor", "Backup", "Viewer", "Editor"}},
      {"licence copies",
       [&] { list.ShowVendorLicences("Acme", inventory.acme); },
       {2},
       4,
       {"", "Extra", "Site", "Free"}},
      {"licence purchase dates do not order",
       [&] { list.ShowVendorLicences("Acme", inventory.acme); },
       {1, 1},
       4,
       {"Site", "Extra", "", "Free"}},
      {"licence comments do not order",
       [&] { list.ShowVendorLicences("Acme", inventory.acme); },
       {4},
       4,
       {"Site", "Extra", "", "Free"}},
      {"required, false first",
       [&] { list.ShowVendorLicences("Acme", inventory.acme); },
       {3},
       4,
       {"Free", "Site", "Extra", ""}},
      {"search flag, false first",
       [&] { list.ShowVendorApps("Acme", inventory.acme); },
       {4},
       0,
       {"Viewer", "Editor", "Editor"}},
      {"a click on another column sorts it ascending",
       [&] { list.ShowDevices(""); },
       {4, 4, 0},
       0,
       {"HUB1", "LAP1", "OLD1", "PC1", "PC2", "TEAM"}},
  };
  for (const auto& c : cases) {
    // Opening the mode again also resets the sort. If the ascending sort of "memory" lasted into
    // "memory reversed", two more clicks would end ascending and not descending.
    c.show();
    for (int column : c.clicks) ClickHeading(list, column);
    EXPECT_EQ(Column(list, c.shownColumn), c.order) << c.what;
  }
}

TEST_P(ListViewTest, SelectedLinesAndTheirKeysFollowTheSort) {
  auto& list = View();
  list.show();
  list.ShowCompliance();
  ClickHeading(list, 5);  // Backup, Editor 3.0, Editor 2.0
  // Selects Editor 2.0 in row 2 and then Backup in row 0, adding to the selection without a mouse
  // click, which would replace it.
  list.selectionModel()->select(list.model()->index(2, 0),
                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
  list.selectionModel()->select(list.model()->index(0, 0),
                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
  ClickHeading(list, 5);  // Editor 2.0, Editor 3.0, Backup
  // The two selected lines change places, so the row numbers read the same as before, and they
  // come in ascending order. The cell and the keys below show which line is in which row.
  ASSERT_EQ(list.SelectedRows(), (std::vector<int>{0, 2}));
  EXPECT_EQ(list.CellText(0, 2), "2.0");
  EXPECT_EQ(list.KeysOf(0).applicationId, inventory.editor2);
  EXPECT_EQ(list.KeysOf(2).applicationId, inventory.backup);
  EXPECT_EQ(list.KeysOf(2).vendorId, inventory.zeta);

  list.ShowSoftware("");
  // Filling the list for another mode drops the selection, so no row number of the old lines
  // carries over to the new ones.
  EXPECT_TRUE(list.SelectedRows().empty());
  ClickHeading(list, 6);
  ClickHeading(list, 6);  // largest first: Backup
  // visualRect is in the viewport's coordinates, so the click goes to the viewport and not to the
  // list.
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(list.model()->index(0, 0)).center());
  ASSERT_EQ(list.SelectedRows(), (std::vector<int>{0}));
  const auto keys = list.KeysOf(0);
  EXPECT_EQ(keys.fileName, "backup.exe");
  // The keys hold the size as a number, though the cell shows it as text.
  EXPECT_EQ(keys.fileSize, 4000);
  EXPECT_EQ(keys.fileVersion, "Zeta;Backup;Backup;5.0");

  list.ShowVendorLicences("Acme", inventory.acme);
  // Sorts by copies as numbers, 1, 2, 5, 10, which brings the single-copy licence of Editor 3.0 to
  // row 0.
  ClickHeading(list, 2);
  EXPECT_EQ(list.KeysOf(0).licenceId, inventory.licences[2]);
  EXPECT_EQ(list.KeysOf(0).vendorId, inventory.acme);
  // A row past the end gives empty keys with an id of 0, not a failure.
  EXPECT_EQ(list.KeysOf(99).licenceId, 0);

  list.Clear();
  EXPECT_EQ(list.ItemCount(), 0);
  // Clear removes the columns together with the lines, unlike a query that fails, which leaves its
  // columns standing.
  EXPECT_EQ(list.ColumnCount(), 0);
  EXPECT_TRUE(list.SelectedRows().empty());
}

TEST_P(ListViewTest, AClickSelectsTheWholeLineAndHomeAndEndGoToTheListsEnds) {
  auto& list = View();
  list.resize(600, 300);
  list.ShowSoftware("");
  // With three lines or more, row 1 is neither the first nor the last, so both End and Home have
  // to move from it.
  ASSERT_GE(list.ItemCount(), 3);
  list.setFocus();
  const QModelIndex cell = list.model()->index(1, 2);
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(cell).center());
  ASSERT_EQ(list.SelectedRows(), (std::vector<int>{1}));
  // The click fell on column 2, yet the selection spans all columns: one index per column for a
  // single line.
  EXPECT_EQ(list.selectionModel()->selectedIndexes().size(), list.ColumnCount());
  const struct {
    Qt::Key key;
    int row;
  } cases[] = {{Qt::Key_End, list.ItemCount() - 1}, {Qt::Key_Home, 0}};
  // The two keys are pressed in turn, so Home starts from the last line. Both must move the
  // selection with the current line and leave just that one line selected.
  for (const auto& c : cases) {
    QTest::keyClick(&list, c.key);
    EXPECT_EQ(list.currentIndex().row(), c.row) << c.key;
    EXPECT_EQ(list.SelectedRows(), (std::vector<int>{c.row})) << c.key;
  }
}

// Picks an entry of a dialog's list with the mouse.
void Pick(QComboBox* list, const QString& entry) {
  const int index = list->findText(entry);
  // A fatal check leaves Pick alone. The code that called it goes on.
  ASSERT_GE(index, 0) << entry.toStdString();
  // The popup has to be open for its view to have laid-out entries to click. A click also sends
  // the signals of a user's choice, such as activated, which setting the index from code does not.
  list->showPopup();
  QAbstractItemView* view = list->view();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                    view->visualRect(view->model()->index(index, 0)).center());
}

TEST_P(ListViewTest, TheSearchListsWhatTheSearchDialogAsksFor) {
  using namespace search_dlg_ids;
  auto& list = View();
  list.show();
  const struct {
    const char* what;
    const char* machine;  // or the vendor and application of a software search
    const char* vendor;
    const char* application;
    // Asks for the devices that lack the software. Their lines carry the device id and seven empty
    // cells, since there is no file to show: for Editor 2.0 that is LAP1, which has Viewer alone.
    bool without;
    Lines lines;
  } cases[] = {
      {"software of a device",
       "PC2",
       nullptr,
       nullptr,
       false,
       {{"PC2", "Acme", "Editor", "2.0", "D:\\Apps\\", "edit.exe", "1000", "Acme;Editor;Editor;2.0"},
        {"PC2", "Acme", "Editor", "3.0", "D:\\Apps3\\", "edit.exe", "1200", "Acme;Editor;Editor;3.0"},
        {"PC2", "Zeta Soft", "Backup", "5", "C:\\Backup\\", "backup.exe", "4000", "Zeta;Backup;Backup;5.0"}}},
      {"devices having an application",
       nullptr,
       "Acme",
       "Editor version 2.0",
       false,
       {{"OLD1", "Acme", "Editor", "2.0", "C:\\Old\\", "edit.exe", "1000", "Acme;Editor;Editor;2.0"},
        {"PC1", "Acme", "Editor", "2.0", "C:\\Tools\\", "edit.exe", "1000", "Acme;Editor;Editor;2.0"},
        {"PC2", "Acme", "Editor", "2.0", "D:\\Apps\\", "edit.exe", "1000", "Acme;Editor;Editor;2.0"}}},
      {"devices having a vendor's software",
       nullptr,
       "Zeta Soft",
       nullptr,
       false,
       {{"PC2", "Zeta Soft", "Backup", "5", "C:\\Backup\\", "backup.exe", "4000", "Zeta;Backup;Backup;5.0"}}},
      // Only devices with found files appear.
      {"devices without an application",
       nullptr,
       "Acme",
       "Editor version 2.0",
       true,
       {{"LAP1", "", "", "", "", "", "", ""}}},
      {"devices without a vendor's software",
       nullptr,
       "Zeta Soft",
       nullptr,
       true,
       {{"LAP1", "", "", "", "", "", "", ""},
        {"OLD1", "", "", "", "", "", "", ""},
        {"PC1", "", "", "", "", "", "", ""}}},
  };
  for (const auto& c : cases) {
    list.ShowDevices("");
    // RunSearch does not return while its modal dialog is open, so the steps for the dialog have
    // to be in place before it is called.
    test::WhenModalDialogOpens([&](QDialog& opened) {
      // The cast to a reference throws if some other dialog opened, so the clicks cannot land in
      // the wrong one.
      auto& dialog = dynamic_cast<CSearchDlg&>(opened);
      if (c.machine) {
        Pick(dialog.Control<QComboBox>(kMachines), c.machine);
      } else {
        QTest::mouseClick(dialog.Control(kBySoftware), Qt::LeftButton);
        Pick(dialog.Control<QComboBox>(kVendors), c.vendor);
        if (c.application) Pick(dialog.Control<QComboBox>(kApplications), c.application);
        if (c.without) QTest::mouseClick(dialog.Control(kWithout), Qt::LeftButton);
      }
      // Accepting the dialog is what lets RunSearch go on to fill the list.
      QTest::mouseClick(dialog.Control<QPushButton>(kOkButton), Qt::LeftButton);
    });
    list.RunSearch();
    EXPECT_EQ(test::ShownLines(list), c.lines) << c.what;
    EXPECT_EQ(list.ColumnCount(), 8) << c.what;
    EXPECT_EQ(document->ViewMode(), NodeSearch) << c.what;
    EXPECT_EQ(document->Title(), "Search Results") << c.what;
    // The search list keeps its order.
    ClickHeading(list, 0);
    EXPECT_EQ(test::ShownLines(list), c.lines) << c.what;
  }

  list.ShowDevices("");
  test::WhenModalDialogOpens([](QDialog& dialog) { dialog.reject(); });
  list.RunSearch();
  // A cancelled search still switches the mode: the devices shown before are gone, and the title
  // is already that of the search.
  EXPECT_EQ(list.ItemCount(), 0);
  EXPECT_EQ(document->Title(), "Search Results");
}

TEST_P(ListViewTest, AFailingQueryIsReportedOnceAndLeavesTheColumns) {
  auto& list = View();
  list.ShowDevices("");
  // Makes the compliance statement fail while leaving the software count, which does not need this
  // table, able to run.
  Db().Execute("DROP TABLE Licences");
  list.ShowCompliance();
  // Stops here if nothing was reported, because the next line reads the first entry.
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Error);
  EXPECT_EQ(list.ItemCount(), 0);
  // The columns and the title are set even though no line could be read, so the operator sees
  // which list failed.
  EXPECT_EQ(list.ColumnCount(), 6);
  EXPECT_EQ(document->Title(), "Licence Compliance");
  // A wait cursor left on the override stack would stay over the whole application, so the failing
  // path has to take it off too.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  list.ShowSoftwareCount();
  // The failure does not stick to the view: the next mode fills its four lines, and the number of
  // reports stays at one.
  EXPECT_EQ(list.ItemCount(), 4);
  EXPECT_EQ(prompter.shown.size(), 1u);
}

TREVLO_ON_BOTH_ENGINES(ListViewTest);

}  // namespace
}  // namespace trevlo
