// The device property sheet on devices of every kind read from a database
// that an agent and the manager filled: its pages, what each operator may
// change, the record it leaves, its list pages and its tools.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateTime>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLocale>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <map>

#include "manager/sheet/PropPage.h"
#include "manager/sheet/PropPageCollectedIds.h"
#include "manager/sheet/PropPageEnteredIds.h"
#include "manager/sheet/PropPageGeneralIds.h"
#include "manager/sheet/PropPageIds.h"
#include "manager/sheet/PropPageListsIds.h"
#include "manager/sheet/PropPageToolsIds.h"
#include "manager/sheet/PropSheet.h"
#include "store/DaoInteract.h"
#include "tests/manager/support/DocumentFixture.h"

namespace trevlo {
namespace {

namespace collected = prop_page_collected_ids;
namespace entered = prop_page_entered_ids;
namespace every_page = prop_page_ids;
namespace general = prop_page_general_ids;
namespace lists = prop_page_lists_ids;
namespace tools = prop_page_tools_ids;

using Pages = std::vector<int>;

// Fills a database with devices of several kinds, then opens the sheet on them and works it with
// mouse and keys as an operator would. A test gets a record from Load, binds a sheet to it with
// Sheet, and passes RunWith a lambda that runs while the sheet is modal. Shown brings a page to
// the front and finds a control on it, and Press ends the sheet. The outcome is then read from the
// code Run() returns, the mask of modified pages, the record itself, which the sheet edits in
// place, and the messages and program starts that the fixture records.
class PropSheetTest : public test::DocumentTest {
 protected:
  PropSheetTest() {
    SetAutoImport(0);
    // The result stored for PC1 below refers to application 5000, so the vendor and the
    // application have to exist for the software page's row.
    Db().Execute("INSERT INTO Vendors (VendorID, Name) VALUES (5000, 'Acme');");
    Db().Execute("INSERT INTO Apps (AppID, VendorID, Name, Version, Filename, Filesize, CheckForThisApp) "
                 "VALUES (5000, 5000, 'Editor', '2.0', 'edit.exe', 1000, 1);");
    // A Windows workstation as its agent writes it, with every list.
    CComputer pc = test::InventoriedComputer("PC1");
    // A size of -1 means unknown: the drives page leaves such cells blank and the totals pass over
    // them.
    pc.LogicalDrives.push_back({"D:\\", "CD-ROM", -1, -1, "", "", -1});
    pc.LogicalDrives.push_back({"E:\\", "Removable", 2000, 500, "STICK", "FAT32", -1});
    CGraphicAdapter graphics;
    graphics.Set("Display", "VGA", 64, "1024x768");
    pc.Graphics.push_back(graphics);
    CNetworkAdapter network;
    network.Set(1, "Ethernet", "Ethernet 802.3", "6", "100000000", "00:11:22:33:44:55", "Up");
    pc.Network.push_back(network);
    CAppResult result;
    result.Set(5000, "C:\\Tools\\", "edit.exe", 1000, "Acme;Editor;Editor;2.0");
    pc.Results.push_back(result);
    CNullDebugLog log;
    CSilentReporter reporter;
    CDaoInteract dao(log, reporter);
    dao.Attach(Db());
    EXPECT_TRUE(dao.UpdateComputer(pc));
    EXPECT_TRUE(dao.AddAccessLog(test::Logon("PC1", "alice", "2024-03-01 08:30:00")));
    // A Linux server as its agent writes it.
    CComputer linux = test::InventoriedComputer("LNX1");
    // Only the type differs from a plain inventoried computer, so whatever the tests see change
    // for LNX1 comes from its kind.
    linux.SetType(kLinuxServer);
    EXPECT_TRUE(dao.UpdateComputer(linux));
    // Devices entered by hand.
    for (const auto& [id, kind] : std::map<std::string, int>{
             {"UNIX1", 8}, {"PRN1", 11}, {"HUB1", 12}, {"TEAM", 17}, {"ODD", 42}, {"PC10", 3}})
      Db().Execute("INSERT INTO Hardware (MachineID, Type, IPAddress, Description, LastCheckDate, ExecutionTime) "
                   "VALUES (?, ?, '10.0.0.9', 'by hand', '2024-01-02', '00:00:00');",
                   {CDbValue::Text(id), CDbValue::Int(kind)});
  }

  // The document is started on the first call only, so rows a test inserts before that are already
  // there when it opens. The caller owns the record returned.
  std::unique_ptr<CComputer> Load(const std::string& id) {
    if (!document) {
      EXPECT_NE(Started(), nullptr);
    }
    return document->LoadDevice(id);
  }

  // The sheet works on device itself, not on a copy: tests read the edited fields from the same
  // record after the run. The record therefore has to outlive the sheet.
  std::unique_ptr<CComputerPropSheet> Sheet(CComputer& device, int accessLevel) {
    auto sheet = std::make_unique<CComputerPropSheet>(context, launcher);
    sheet->InitForDevice(Db(), device, accessLevel);
    return sheet;
  }

  // Runs the sheet modally with action done inside; a sheet still open
  // afterwards ends with -1.
  static int RunWith(CComputerPropSheet& sheet, const std::function<void(CComputerPropSheet&)>& action) {
    // The shot fires only once Run() has its event loop going, when the sheet is already on
    // screen. With the sheet as context object, a pending shot is dropped if the sheet is
    // destroyed first.
    QTimer::singleShot(0, &sheet, [&sheet, action] {
      action(sheet);
      // The visibility check keeps the sheet's own result: after a pressed OK the sheet is hidden,
      // and a second done() would replace kSheetOk with -1.
      if (sheet.isVisible()) sheet.done(-1);
    });
    return sheet.Run();
  }

  static QDialogButtonBox* Buttons(CComputerPropSheet& sheet) { return sheet.findChild<QDialogButtonBox*>(); }
  static void Press(CComputerPropSheet& sheet, QDialogButtonBox::StandardButton which) {
    QPushButton* button = Buttons(sheet)->button(which);
    // A failed assertion leaves only this helper, not the test. The sheet then stays open and
    // RunWith ends it with -1.
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // Shows the page and gives its control.
  template <typename T = QWidget>
  static T* Shown(CComputerPropSheet& sheet, int page, int control) {
    sheet.SetCurrentPage(page);
    CComputerPropPage* shown = sheet.CurrentPage();
    // Control ids are looked up within one page, so the template is compared first. When the
    // device has no such page, another page stays current and the answer is null, not a control of
    // that other page.
    return shown && shown->TemplateId() == page ? shown->Control<T>(control) : nullptr;
  }
  // Replaces the text by key presses, so that the control sees the same events as from an
  // operator. An empty text splits into one empty piece, which leaves the field just cleared;
  // "First\nSecond" becomes two pieces with a Return pressed between them.
  static void Retype(QWidget* edit, const QString& text) {
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    // The base widget has no selectAll(), so each of the two edit classes is tried; the cast that
    // does not fit gives null and is skipped.
    if (auto* line = qobject_cast<QLineEdit*>(edit)) line->selectAll();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(edit)) plain->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    const QStringList lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
      if (i > 0) QTest::keyClick(edit, Qt::Key_Return);
      QTest::keyClicks(edit, lines[i]);
    }
  }
  // Whether an operator can change the control.
  static bool Editable(const QWidget* control) {
    // A read-only edit is still enabled in Qt, so edits need both tests, while lists, buttons and
    // date pickers go by isEnabled() alone. A null control would crash on the last line; callers
    // check for it first.
    if (auto* line = qobject_cast<const QLineEdit*>(control)) return line->isEnabled() && !line->isReadOnly();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(control)) return plain->isEnabled() && !plain->isReadOnly();
    return control->isEnabled();
  }
  static QString Cells(const QTreeWidgetItem* item) {
    QStringList cells;
    // Empty cells keep their bar, so a row with blanks still shows its column count:
    // "D:\|CD-ROM||||||" is eight cells, six of them empty.
    for (int i = 0; i < item->columnCount(); ++i) cells.append(item->text(i));
    return cells.join('|');
  }
};

// Compares whole lists, so a page too many, a missing one or a changed order fails. LNX1 gets the
// same fifteen pages as the Windows workstation, list pages included.
TEST_F(PropSheetTest, EachKindShowsItsPagesInOrder) {
  const Pages windows = {kDlgPageGeneral,      kDlgPageBios,     kDlgPageHardware, kDlgPageGraphics, kDlgPageDrives,
                         kDlgPageNetwork,      kDlgPagePrinters, kDlgPageOs,       kDlgPageSoftware, kDlgPageAccessLog,
                         kDlgPageHistory,      kDlgPageManufacturer, kDlgPageWarranty, kDlgPageComments,
                         kDlgPageTools};
  // A printer has the operating system page here, while the wizard for the same kind 11 goes
  // without it; PropSheetWizardTest holds that other list.
  const Pages computer = {kDlgPageGeneral,      kDlgPageBios,     kDlgPageHardware, kDlgPageOs,
                          kDlgPageManufacturer, kDlgPageWarranty, kDlgPageComments, kDlgPageTools};
  // ODD has type 42, which is no known kind, and is given the same pages as a hub.
  const Pages device = {kDlgPageGeneral,  kDlgPageBios,     kDlgPageHardware, kDlgPageManufacturer,
                        kDlgPageWarranty, kDlgPageComments, kDlgPageTools};
  const struct {
    const char* id;
    Pages pages;
  } cases[] = {{"PC1", windows},
               {"LNX1", windows},
               {"UNIX1", computer},
               {"PRN1", computer},
               {"HUB1", device},
               {"TEAM", {kDlgPageGeneral, kDlgPageComments, kDlgPageTools}},
               {"ODD", device}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    auto pc = Load(c.id);
    ASSERT_NE(pc, nullptr);
    auto sheet = Sheet(*pc, kLevelAdministrator);
    EXPECT_EQ(sheet->PageTemplates(), c.pages);
    // The tabs are the templates' captions.
    auto* tabs = sheet->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabText(0), "General...");
    EXPECT_EQ(tabs->tabText(tabs->count() - 1), "Tools...");
  }
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(PropSheetTest, PagesNameTheDeviceAndShowItsKind) {
  Db().Execute("INSERT INTO Hardware (MachineID, Type) VALUES ('R&D', 8);");
  // The second page changes its name with the kind: BIOS for a server, Firmware for a printer, and
  // both words when the kind is unknown.
  const struct {
    const char* id;
    int page;
    const char* caption;
  } cases[] = {
      {"PC1", kDlgPageGeneral, "General Properties of Windows Workstation <PC1>..."},
      {"LNX1", kDlgPageGeneral, "General Properties of Linux Server <LNX1>..."},
      {"UNIX1", kDlgPageBios, "BIOS Properties of Unix Server <UNIX1>..."},
      {"PRN1", kDlgPageBios, "Firmware Properties of Network Printer <PRN1>..."},
      {"ODD", kDlgPageBios, "BIOS/Firmware Properties of Unknown <ODD>..."},
      // A group box reads "&&" as the "&" of the name.
      {"R&D", kDlgPageGeneral, "General Properties of Unix Server <R&&D>..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    auto pc = Load(c.id);
    auto sheet = Sheet(*pc, kLevelManager);
    RunWith(*sheet, [&](CComputerPropSheet& s) {
      auto* group = Shown<QGroupBox>(s, c.page, every_page::kGroup);
      ASSERT_NE(group, nullptr);
      EXPECT_EQ(group->title(), c.caption);
    });
  }
  // Pages with an icon show the kind's.
  for (const auto& [id, iconId] : {std::pair{"PRN1", 724}, std::pair{"LNX1", 736}}) {
    SCOPED_TRACE(id);
    auto pc = Load(id);
    auto sheet = Sheet(*pc, kLevelManager);
    RunWith(*sheet, [&](CComputerPropSheet& s) {
      for (int page : {kDlgPageGeneral, kDlgPageManufacturer, kDlgPageWarranty, kDlgPageComments, kDlgPageTools}) {
        SCOPED_TRACE(page);
        auto* icon = Shown<QLabel>(s, page, every_page::kKindIcon);
        ASSERT_NE(icon, nullptr);
        EXPECT_FALSE(icon->pixmap().isNull());
        // Pixmaps made separately have no equality of their own, so both are turned into images
        // and compared pixel by pixel at 32 x 32.
        EXPECT_EQ(icon->pixmap().toImage(), test::Module().Icon(iconId).pixmap(32, 32).toImage());
      }
    });
  }
}

// Ties the rights to the kind, the access level and the control. For PC1 at level 1,
// "0000100011111101" opens the link, the five manufacturer, warranty and comment fields, remote
// control and the forced inventory; what the agent collects stays closed. Level 2 adds only the
// fifteenth place, Delete. UNIX1 is the reverse on the collected fields: they are typed by hand
// and so open, but there is no agent to force.
TEST_F(PropSheetTest, WhatEachOperatorMayChange) {
  // Controls in order; '1' editable, '0' not, '-' page not shown.
  const std::vector<std::pair<int, int>> controls = {
      {kDlgPageGeneral, general::kIdentifier},
      {kDlgPageGeneral, general::kDescription},
      {kDlgPageGeneral, general::kAddress},
      {kDlgPageGeneral, general::kKind},
      {kDlgPageGeneral, general::kLink},
      {kDlgPageBios, collected::kSystemManufacturer},
      {kDlgPageHardware, collected::kProcessorType},
      {kDlgPageOs, collected::kOsName},
      {kDlgPageManufacturer, entered::kManufacturer},
      {kDlgPageWarranty, entered::kBuyDate},
      {kDlgPageWarranty, entered::kWarantyProvider},
      {kDlgPageComments, entered::kOwner},
      {kDlgPageComments, entered::kComments},
      {kDlgPageTools, tools::kRemoteControl},
      {kDlgPageTools, tools::kDelete},
      {kDlgPageTools, tools::kForceInventory},
  };
  const struct {
    const char* id;
    int level;
    const char* editable;
    QDialogButtonBox::StandardButtons buttons;
  } cases[] = {
      {"PC1", 0, "0000000000000000", QDialogButtonBox::Close},
      {"PC1", 1, "0000100011111101", QDialogButtonBox::Ok | QDialogButtonBox::Cancel},
      {"PC1", 2, "0000100011111111", QDialogButtonBox::Ok | QDialogButtonBox::Cancel},
      // A Linux computer is the agent's as a Windows one is.
      {"LNX1", 1, "0000100011111101", QDialogButtonBox::Ok | QDialogButtonBox::Cancel},
      {"LNX1", 2, "0000100011111111", QDialogButtonBox::Ok | QDialogButtonBox::Cancel},
      {"UNIX1", 0, "0000000000000000", QDialogButtonBox::Close},
      {"UNIX1", 1, "0111111111111100", QDialogButtonBox::Ok | QDialogButtonBox::Cancel},
      {"UNIX1", 2, "0111111111111110", QDialogButtonBox::Ok | QDialogButtonBox::Cancel},
      // A workgroup has no address and no remote control.
      {"TEAM", 2, "01011------11010", QDialogButtonBox::Ok | QDialogButtonBox::Cancel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << " level " << c.level);
    auto pc = Load(c.id);
    auto sheet = Sheet(*pc, c.level);
    const int result = RunWith(*sheet, [&](CComputerPropSheet& s) {
      EXPECT_EQ(Buttons(s)->standardButtons(), c.buttons);
      std::string editable;
      for (const auto& [page, id] : controls) {
        // Asked for even when the kind lacks the page; Shown then gives null, and the next line
        // tells that case from a control that is missing or closed.
        QWidget* control = Shown(s, page, id);
        // The page list is consulted first, so '-' means that the page is absent. A page that is
        // there but lacks the control counts as '0'.
        editable += std::ranges::count(s.PageTemplates(), page) == 0 ? '-' : control && Editable(control) ? '1' : '0';
        // A field that cannot be typed into shows it: the window's background, not the field's.
        if (control && (qobject_cast<QLineEdit*>(control) || qobject_cast<QPlainTextEdit*>(control))) {
          // Both sides are truth values, so the check works in two directions: a closed field must
          // have the window's background, and an open one must not.
          EXPECT_EQ(control->palette().color(QPalette::Base) == control->palette().color(QPalette::Window),
                    !Editable(control))
              << page << "." << id;
        }
      }
      EXPECT_EQ(editable, c.editable);
      // Above level 0 there is no Close button. Those sheets are left open for RunWith to end, and
      // their result is not looked at.
      if (c.level == 0) Press(s, QDialogButtonBox::Close);
    });
    // Closing a view-only sheet is an OK with nothing to save.
    if (c.level == 0) {
      EXPECT_EQ(result, kSheetOk);
    }
    // The action has gone through the pages without typing, so this also shows that merely
    // visiting a page does not mark it as modified.
    EXPECT_EQ(sheet->GetModifiedPages(), 0u);
  }
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(PropSheetTest, EditedPagesReachTheRecordAndTheMask) {
  // A row types one value on one page and names the bit and the text it must leave. Double quotes
  // are stored as single ones, so Rack "A" becomes Rack 'A'; a number field left empty is stored
  // as -1, the value for unknown.
  const struct {
    int page;
    int control;
    const char* typed;
    unsigned bit;
    // Gives the field as text, so that strings and numbers fit in the same table.
    std::function<std::string(const CComputer&)> field;
    const char* stored;
  } cases[] = {
      {kDlgPageGeneral, general::kDescription, "Edge \"core\" box", kPageGeneral,
       [](const CComputer& d) { return d.Description; }, "Edge 'core' box"},
      {kDlgPageGeneral, general::kAddress, "10.9.8.7", kPageGeneral, [](const CComputer& d) { return d.IPAddress; },
       "10.9.8.7"},
      {kDlgPageBios, collected::kSystemManufacturer, "Sun", kPageBios,
       [](const CComputer& d) { return d.BIOS.SystemManufacturer; }, "Sun"},
      {kDlgPageHardware, collected::kProcessorCount, "4", kPageHardware,
       [](const CComputer& d) { return std::to_string(d.NumberOfProcessor); }, "4"},
      {kDlgPageHardware, collected::kPhysicalMemory, "2048", kPageHardware,
       [](const CComputer& d) { return std::to_string(d.PhysicalMemory); }, "2048"},
      {kDlgPageHardware, collected::kPhysicalMemory, "", kPageHardware,
       [](const CComputer& d) { return std::to_string(d.PhysicalMemory); }, "-1"},
      {kDlgPageOs, collected::kOsName, "Solaris", kPageOs, [](const CComputer& d) { return d.OSName; }, "Solaris"},
      {kDlgPageManufacturer, entered::kManufacturer, "Oracle", kPageManufacturer,
       [](const CComputer& d) { return d.Manufacturer; }, "Oracle"},
      {kDlgPageWarranty, entered::kWarantyProvider, "Care", kPageWarranty,
       [](const CComputer& d) { return d.Comments.WarantyProvider; }, "Care"},
      {kDlgPageWarranty, entered::kWarantyLength, "36", kPageWarranty,
       [](const CComputer& d) { return std::to_string(d.Comments.WarantyLength); }, "36"},
      {kDlgPageComments, entered::kLocation, "Rack \"A\"", kPageComments,
       [](const CComputer& d) { return d.Comments.Location; }, "Rack 'A'"},
      {kDlgPageComments, entered::kComments, "First\nSecond", kPageComments,
       [](const CComputer& d) { return d.Comments.Comments; }, "First\nSecond"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.page << "/" << c.control << " " << c.typed);
    auto unix1 = Load("UNIX1");
    // Gives the empty-memory case something to clear: 512 has to turn into -1. Were the field
    // blank from the start, clearing it would change nothing and set no bit.
    unix1->PhysicalMemory = 512;
    auto sheet = Sheet(*unix1, kLevelAdministrator);
    const int result = RunWith(*sheet, [&](CComputerPropSheet& s) {
      Retype(Shown(s, c.page, c.control), c.typed);
      Press(s, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(result, kSheetOk);
    // Compared as a whole and not bit by bit, so a second page wrongly marked as modified fails
    // too.
    EXPECT_EQ(sheet->GetModifiedPages(), c.bit);
    EXPECT_EQ(c.field(*unix1), c.stored);
  }

  // The purchase date comes from the picker; Cancel leaves the record as it was.
  for (const bool ok : {true, false}) {
    auto unix1 = Load("UNIX1");
    // Taken from the record before the sheet exists, since Cancel has to give back exactly this
    // text.
    const std::string before = unix1->Comments.BuyDateText();
    auto sheet = Sheet(*unix1, kLevelManager);
    const int result = RunWith(*sheet, [&](CComputerPropSheet& s) {
      auto* date = Shown<QDateEdit>(s, kDlgPageWarranty, entered::kBuyDate);
      ASSERT_NE(date, nullptr);
      // Set through the widget and not by keys, so the test does not depend on the date format the
      // picker displays.
      date->setDate(QDate(2022, 5, 6));
      Press(s, ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
    });
    EXPECT_EQ(result, ok ? kSheetOk : kSheetCancel);
    EXPECT_EQ(unix1->Comments.BuyDateText(), ok ? "2022-05-06" : before);
  }
  EXPECT_TRUE(prompter.shown.empty());
}

// On an existing device a new kind changes the type alone. The wizard behaves differently: there a
// change of kind starts the record over.
TEST_F(PropSheetTest, AnotherKindKeepsTheDeviceValuesAndAWorkgroupHasNoAddress) {
  auto unix1 = Load("UNIX1");
  // The inserted row has no operating system, so a value is planted here that would be lost if the
  // change of kind reset the record.
  unix1->OSName = "Solaris";
  auto sheet = Sheet(*unix1, kLevelManager);
  const int result = RunWith(*sheet, [&](CComputerPropSheet& s) {
    auto* kinds = Shown<QComboBox>(s, kDlgPageGeneral, general::kKind);
    ASSERT_NE(kinds, nullptr);
    // Positions in the list are the type numbers, 0 to 17: UNIX1 was stored with type 8 and shows
    // Unix Server, and picking position 12 stores type 12.
    EXPECT_EQ(kinds->count(), 18);
    EXPECT_EQ(kinds->currentText(), "Unix Server");
    EXPECT_EQ(kinds->itemText(5), "Apple MasOS Server");
    // 17 is the workgroup. The address field must lock at once on the change, without OK, and open
    // again when 12 is picked.
    kinds->setCurrentIndex(17);
    EXPECT_TRUE(s.Page(kDlgPageGeneral)->Control<QLineEdit>(general::kAddress)->isReadOnly());
    kinds->setCurrentIndex(12);
    EXPECT_FALSE(s.Page(kDlgPageGeneral)->Control<QLineEdit>(general::kAddress)->isReadOnly());
    Press(s, QDialogButtonBox::Ok);
  });
  EXPECT_EQ(result, kSheetOk);
  // Two changes of kind and an OK mark only the General page; the values checked below survive
  // both changes.
  EXPECT_EQ(sheet->GetModifiedPages(), unsigned{kPageGeneral});
  EXPECT_EQ(unix1->Type, 12u);
  EXPECT_EQ(unix1->OSName, "Solaris");
  EXPECT_EQ(unix1->Description, "by hand");
  EXPECT_EQ(unix1->LinkedTo, "");
}

// A Linux computer's kind list shows its own kind and cannot be changed.
TEST_F(PropSheetTest, ALinuxComputersKindListShowsItsKind) {
  auto pc = Load("LNX1");
  auto sheet = Sheet(*pc, kLevelAdministrator);
  RunWith(*sheet, [&](CComputerPropSheet& s) {
    auto* kinds = Shown<QComboBox>(s, kDlgPageGeneral, general::kKind);
    ASSERT_NE(kinds, nullptr);
    // Three entries more than the 18 offered for devices entered by hand, so position 19 lies
    // beyond anything an operator could pick for those.
    EXPECT_EQ(kinds->count(), 21);
    EXPECT_EQ(kinds->currentIndex(), 19);
    EXPECT_EQ(kinds->currentText(), "Linux Server");
    EXPECT_FALSE(kinds->isEnabled());
    Press(s, QDialogButtonBox::Ok);
  });
  // OK was pressed with the list disabled, so this makes sure that saving does not turn the type
  // into another kind.
  EXPECT_EQ(pc->Type, static_cast<uint32_t>(kLinuxServer));
}

// The root entry comes first and stands for an empty link; the identifiers follow in alphabetical
// order, with the device itself among them. Picking entry 1 therefore stores HUB1, 5 stores PC10
// and 0 stores an empty string. The letter case of the stored link does not matter, but the whole
// identifier has to match.
TEST_F(PropSheetTest, TheLinkListOffersEveryDeviceAndFindsTheLinkInAnyCase) {
  const struct {
    const char* linkedTo;
    const char* selected;  // empty: nothing
    int chosen;            // the entry the operator picks then
    const char* stored;
  } cases[] = {{"", "Network Map (root node)", 1, "HUB1"},
               {"unix1", "UNIX1", 0, ""},
               {"GONE", "", 5, "PC10"},
               {"PC", "", 4, "PC1"}};  // the start of other devices' identifiers names none of them
  for (const auto& c : cases) {
    SCOPED_TRACE(c.linkedTo);
    auto pc = Load("PC1");
    // Set on the loaded record and not in the database, before the sheet is made, so the list
    // meets the link just as the case gives it.
    pc->LinkedTo = c.linkedTo;
    auto sheet = Sheet(*pc, kLevelManager);
    const int result = RunWith(*sheet, [&](CComputerPropSheet& s) {
      auto* links = Shown<QComboBox>(s, kDlgPageGeneral, general::kLink);
      ASSERT_NE(links, nullptr);
      QStringList entries;
      for (int i = 0; i < links->count(); ++i) entries.append(links->itemText(i));
      EXPECT_EQ(entries, QStringList({"Network Map (root node)", "HUB1", "LNX1", "ODD", "PC1", "PC10", "PRN1", "TEAM",
                                      "UNIX1"}));
      // A combo box without a selection has index -1, which is turned into an empty string here to
      // match the table's empty entry.
      EXPECT_EQ(links->currentIndex() < 0 ? QString() : links->currentText(), QString(c.selected));
      // The chosen entry differs from the preset link in each row, so OK always has a change to
      // store and the General bit must be set.
      links->setCurrentIndex(c.chosen);
      Press(s, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(result, kSheetOk);
    EXPECT_EQ(sheet->GetModifiedPages(), unsigned{kPageGeneral});
    EXPECT_EQ(pc->LinkedTo, c.stored);
  }
}

// Follows the rows from the agent's record through the database to the cells. The percentage is
// free space over total: 40000 of 100000 MB gives 40 %, 500 of 2000 MB gives 25 %. Network values
// the agent did not supply read N/A, while unknown drive sizes stay blank.
TEST_F(PropSheetTest, ListPagesShowTheDeviceRows) {
  const QString logon = "3/1/2024 8:30 AM";  // as the English module writes it, the year in full
  const struct {
    int page;
    const char* firstTitle;
    QStringList rows;
  } cases[] = {
      {kDlgPageGraphics, "Description", {"Display|VGA|64 MB|1024x768"}},
      {kDlgPageDrives,
       "Drive  ",
       {"/|Fixed|ext4|100000 MB|40000 MB|40 %|12345|root", "D:\\|CD-ROM||||||",
        "E:\\|Removable|FAT32|2000 MB|500 MB|25 %||STICK"}},
      {kDlgPageNetwork, "Type", {"Ethernet 802.3|Ethernet|100000000|00:11:22:33:44:55|N/A|N/A|Up|6"}},
      {kDlgPagePrinters, "Description", {"Office laser|Generic PCL|ipp://printer/"}},
      {kDlgPageSoftware,
       "Vendor                            ",
       {"Acme|Editor|2.0|C:\\Tools\\|edit.exe|1000|Acme;Editor;Editor;2.0"}},
      {kDlgPageAccessLog, "User                        ", {"alice|" + logon + "|"}},
  };
  auto pc = Load("PC1");
  auto sheet = Sheet(*pc, kLevelOperator);
  RunWith(*sheet, [&](CComputerPropSheet& s) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.page);
      auto* list = Shown<QTreeWidget>(s, c.page, lists::kList);
      ASSERT_NE(list, nullptr);
      // The table may hold just the start of a title; its trailing blanks matter, because they
      // widen the column.
      EXPECT_TRUE(list->headerItem()->text(0).startsWith(c.firstTitle)) << list->headerItem()->text(0).toStdString();
      // Each column is as wide as its title, trailing blanks included, and 15 pixels more.
      const QFontMetrics metrics(list->header()->font());
      EXPECT_EQ(list->columnWidth(0), metrics.horizontalAdvance(list->headerItem()->text(0)) + 15);
      QStringList rows;
      for (int i = 0; i < list->topLevelItemCount(); ++i) rows.append(Cells(list->topLevelItem(i)));
      EXPECT_EQ(rows, c.rows);
    }
    // The drive totals count only the sizes known.
    EXPECT_EQ(s.Page(kDlgPageDrives)->Control<QLabel>(lists::kTotalSize)->text(), "102000 MB");
    EXPECT_EQ(s.Page(kDlgPageDrives)->Control<QLabel>(lists::kFreeSpace)->text(), "40500 MB");
  });
  EXPECT_TRUE(prompter.shown.empty());
}

// The drives page tells a size never stored (null) from a stored 0, which a
// drive record cannot.
TEST_F(PropSheetTest, TheDrivesPageShowsASizeNeverStoredAsNothing) {
  // The size columns are left out and so are null in the row; G: below stores a real 0 in them.
  Db().Execute("INSERT INTO LogicalDrives (MachineID, DriveLetter, Type) VALUES ('PC1', 'F:\\', 'Network');");
  Db().Execute("INSERT INTO LogicalDrives (MachineID, DriveLetter, Type, TotalSize, FreeSpace, NumberOfFiles) "
               "VALUES ('PC1', 'G:\\', 'Fixed', 0, 0, 0);");
  auto pc = Load("PC1");
  auto sheet = Sheet(*pc, kLevelOperator);
  RunWith(*sheet, [&](CComputerPropSheet& s) {
    auto* list = Shown<QTreeWidget>(s, kDlgPageDrives, 216);
    ASSERT_NE(list, nullptr);
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) rows.append(Cells(list->topLevelItem(i)));
    // F: has nothing in its size cells, G: has 0 MB twice and 0 files. The percentage of G: stays
    // blank, as there is no share of a total of 0.
    EXPECT_EQ(rows, QStringList({"/|Fixed|ext4|100000 MB|40000 MB|40 %|12345|root", "D:\\|CD-ROM||||||",
                                 "E:\\|Removable|FAT32|2000 MB|500 MB|25 %||STICK", "F:\\|Network||||||",
                                 "G:\\|Fixed||0 MB|0 MB||0|"}));
    EXPECT_EQ(s.Page(kDlgPageDrives)->Control<QLabel>(prop_page_lists_ids::kTotalSize)->text(), "102000 MB");
  });
}

// Delete and forced inventory ask first, and on Yes end the sheet with a code of their own. On No
// the sheet stays open, which shows as RunWith's -1. Remote control asks nothing, starts a program
// and also leaves the sheet open, so its queued answer is not used.
TEST_F(PropSheetTest, ToolsEndTheSheetOnlyWhenConfirmed) {
  Db().Execute("UPDATE Config SET intValue = 1, textValue = 'viewer $IP_ADDR$ -log $IP_ADDR$.log' "
               "WHERE Name = 'RemoteControl';");
  const struct {
    int button;
    MessageAnswer answer;
    int result;
    int question;  // 0: none asked
  } cases[] = {
      {tools::kDelete, MessageAnswer::Yes, kSheetDelete, kStringConfirmDeleteDevice},
      {tools::kDelete, MessageAnswer::No, -1, kStringConfirmDeleteDevice},
      {tools::kForceInventory, MessageAnswer::Yes, kSheetForce, tools::kStringConfirmForce},
      {tools::kForceInventory, MessageAnswer::No, -1, tools::kStringConfirmForce},
      {tools::kRemoteControl, MessageAnswer::Yes, -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    prompter.shown.clear();
    prompter.answers = {c.answer};
    // Recorded starts and messages would otherwise add up from row to row and spoil the counts
    // checked below.
    launcher = {};
    auto pc = Load("PC1");
    auto sheet = Sheet(*pc, kLevelAdministrator);
    EXPECT_EQ(RunWith(*sheet,
                      [&](CComputerPropSheet& s) {
                        QTest::mouseClick(Shown<QPushButton>(s, kDlgPageTools, c.button), Qt::LeftButton);
                      }),
              c.result);
    if (c.question) {
      ASSERT_EQ(prompter.shown.size(), 1u);
      EXPECT_EQ(prompter.shown[0].text, test::Module().Format(c.question, {"PC1"}));
      EXPECT_EQ(prompter.shown[0].buttons, MessageButtons::YesNo);
      // Even after a Yes the sheet itself starts no program; it only reports the choice through
      // its result.
      EXPECT_TRUE(launcher.started.empty());
    } else {
      EXPECT_TRUE(prompter.shown.empty());
      ASSERT_EQ(launcher.started.size(), 1u);
      EXPECT_EQ(launcher.started[0].program, "viewer");
      EXPECT_EQ(launcher.started[0].arguments, QStringList({"10.0.0.7", "-log", "10.0.0.7.log"}));
    }
    EXPECT_EQ(sheet->GetModifiedPages(), 0u);
  }
}

// Takes a table away under an opened device and expects one error message, a sheet that ends as if
// cancelled, and no page marked as modified.
TEST_F(PropSheetTest, ADatabaseErrorWhileReadingAPageClosesTheSheet) {
  const struct {
    const char* table;
    int page;  // the page that reads it; General is read first
  } cases[] = {{"Hardware", kDlgPageGeneral}, {"Results", kDlgPageSoftware}, {"LogicalDrives", kDlgPageDrives}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    prompter.shown.clear();
    // The record has to be loaded before the table is renamed, because the failure is meant to hit
    // the sheet and not the loading of the device.
    auto pc = Load("PC1");
    Db().Execute(std::string("ALTER TABLE ") + c.table + " RENAME TO Moved;");
    auto sheet = Sheet(*pc, kLevelAdministrator);
    // kSheetCancel and not -1 shows that the sheet ended by itself and was not left open for
    // RunWith to close.
    EXPECT_EQ(RunWith(*sheet, [&](CComputerPropSheet& s) { s.SetCurrentPage(c.page); }), kSheetCancel);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(sheet->GetModifiedPages(), 0u);
    // The next round renames its own table to Moved and loads PC1 again, so the name has to be
    // free and the table back.
    Db().Execute(std::string("ALTER TABLE Moved RENAME TO ") + c.table + ";");
  }
}

}  // namespace
}  // namespace trevlo
