// The list's double-click, context menus and commands on a database filled as
// agents and the manager fill it, with the real tree and list in a document:
// the questions with the number of lines, the document's operations and the
// lists shown afterwards, the rights of each level, and the dialogs opened.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWizard>
#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "manager/catalog/AppMachinesDlg.h"
#include "manager/catalog/ApplicationDlg.h"
#include "manager/catalog/ApplicationDlgIds.h"
#include "manager/catalog/LicenceDlg.h"
#include "manager/catalog/LicenceDlgIds.h"
#include "manager/catalog/VendorDlg.h"
#include "manager/catalog/VendorDlgIds.h"
#include "manager/sheet/PropPage.h"
#include "manager/sheet/PropPageGeneralIds.h"
#include "manager/sheet/PropPageToolsIds.h"
#include "manager/sheet/PropSheet.h"
#include "manager/shell/CommandIds.h"
#include "manager/ui/ConfigOptionDlg.h"
#include "manager/ui/ConfigOptionDlgIds.h"
#include "manager/ui/OperatorDlg.h"
#include "manager/ui/OperatorDlgIds.h"
#include "manager/views/ListCommands.h"
#include "manager/views/ListView.h"
#include "manager/views/TreeView.h"
#include "tests/manager/support/DocumentFixture.h"
#include "tests/manager/support/InventoryFiller.h"

namespace trevlo {
namespace {

// What kind of dialog a command opened.
std::string KindOf(QDialog& dialog) {
  // The short names are what the tests compare with ModalDialogs::opened. A dialog outside this
  // list yields its Qt class name, so an unexpected one appears by name in the failure message.
  if (dynamic_cast<CComputerPropSheet*>(&dialog)) return "sheet";
  if (dynamic_cast<CVendorDlg*>(&dialog)) return "vendor";
  if (dynamic_cast<CApplicationDlg*>(&dialog)) return "application";
  if (dynamic_cast<CLicenceDlg*>(&dialog)) return "licence";
  if (dynamic_cast<CAppMachinesDlg*>(&dialog)) return "machines";
  if (dynamic_cast<CConfigOptionDlg*>(&dialog)) return "option";
  if (dynamic_cast<COperatorDlg*>(&dialog)) return "operator";
  return dialog.metaObject()->className();
}

// While alive, hands every modal dialog that opens to act, which closes it
// (by default it is cancelled), and remembers the kinds that opened.
class ModalDialogs {
 public:
  using Action = std::function<void(QDialog&)>;
  // A command that opens a modal dialog blocks inside RunListCommand, so the test cannot act on
  // the dialog after the call. The timer fires in the dialog's own event loop and acts from there.
  // Keep the object alive around the command and in a narrow scope, so that its timer stops before
  // the next one with another action starts.
  explicit ModalDialogs(Action act = Cancel) : m_act(std::move(act)) {
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      // The timer keeps ticking while a dialog is open, so the property marks one already dealt
      // with; without it the action would run again and the kind would be recorded twice.
      if (!dialog || dialog->property("handled").toBool()) return;
      dialog->setProperty("handled", true);
      // Recorded before the action runs, because the action may close and destroy the dialog.
      opened.push_back(KindOf(*dialog));
      // The guarded pointer turns null if the action leads to the dialog's deletion, which makes
      // the check after it valid in either case.
      const QPointer<QDialog> acted(dialog);
      m_act(*dialog);
      // A dialog the action failed to close fails the test instead of hanging it.
      if (acted && acted->isVisible()) {
        // The extra entry makes the comparison of opened with the expected kinds fail, while the
        // rejection lets the blocked command return.
        opened.push_back("left open");
        acted->done(QDialog::Rejected);
      }
    });
    m_timer.start();
  }
  static void Cancel(QDialog& dialog) { dialog.done(QDialog::Rejected); }

  std::vector<std::string> opened;

 private:
  Action m_act;
  // Declared after m_act, so it is destroyed first and no timeout can reach an action that is
  // already gone.
  QTimer m_timer;
};

template <typename T = QLineEdit>
T* ControlOf(QDialog& dialog, int id) {
  // Controls carry their numeric id as object name. A missing one is reported but does not stop
  // the test, and the result is then null, so callers check the pointer before they use it.
  T* control = dialog.findChild<T*>(QString::number(id));
  EXPECT_NE(control, nullptr) << "control " << id;
  return control;
}

void Type(QDialog& dialog, int id, const QString& text) {
  if (auto* edit = ControlOf(dialog, id)) {
    // Dialogs that modify a row open with the stored text; without clearing, typing "Zeta Works"
    // would add to "Zeta Soft". Key clicks go through the edit's validator and signals, which
    // setting the text directly would partly bypass.
    edit->clear();
    QTest::keyClicks(edit, text);
  }
}

void PressOk(QDialog& dialog) {
  // A dialog that has no button with the OK id is accepted directly, so here a missing button is
  // not reported as a failure.
  if (auto* ok = dialog.findChild<QAbstractButton*>(QString::number(kOkButton))) ok->click();
  else dialog.accept();
}

// Holds a filled inventory and, once Open() has run, a document with its tree and list. Tests
// change the database as they need, call Open() for an operator level, show a list, select lines
// and run a command. They then read the effects from the tables, the prompter, the launcher and
// the document. treeView and listView are null until Open().
class ListCommandsTest : public test::DocumentTest {
 protected:
  ListCommandsTest() {
    SetAutoImport(0);
    ids = test::FillInventory(Db());
  }

  // The document started with the real panes, for an operator of accessLevel.
  CTrevloInventoryManagerListView& Open(int accessLevel = kLevelAdministrator) {
    // Open() can be called again in one test for another level. Tests that do so reset listView
    // and treeView first, because the new document is created here while the old panes would still
    // refer to the previous one.
    level = accessLevel;
    CTrevloInventoryManagerDoc& doc = NewDocument();
    treeView = std::make_unique<CTrevloInventoryManagerTreeView>(doc, &mainWindow);
    listView = std::make_unique<CTrevloInventoryManagerListView>(doc, &mainWindow);
    EXPECT_TRUE(doc.OnNewDocument({}));
    // The panes get real sizes and the window is shown, because tests click on visible lines and
    // map points of the viewport to the screen. 200 and 900 add up to the window's width of 1100.
    treeView->setGeometry(0, 0, 200, 400);
    listView->setGeometry(200, 0, 900, 400);
    mainWindow.resize(1100, 400);
    mainWindow.show();
    // Messages shown while the document starts are dropped, so a test's first message has index 0.
    prompter.shown.clear();
    return *listView;
  }

  QStringList Line(int row) const {
    QStringList cells;
    // Reads the display text through the model, so the tests compare what the operator sees and
    // not the stored values.
    const QAbstractItemModel* model = listView->model();
    for (int column = 0; column < model->columnCount(); ++column)
      cells << model->index(row, column).data().toString();
    return cells;
  }
  std::vector<QString> FirstCells() const {
    std::vector<QString> cells;
    // value(0) gives an empty string for a line without columns, where indexing with [0] would
    // assert.
    for (int row = 0; row < listView->ItemCount(); ++row) cells.push_back(Line(row).value(0));
    return cells;
  }
  // Selects the lines whose cells satisfy wanted; their number.
  int Select(const std::function<bool(const QStringList&)>& wanted) {
    listView->clearSelection();
    // The matching lines are collected and applied in one call, so the list sees a single
    // selection change. Each range runs from the first column to the last.
    QItemSelection selection;
    const QAbstractItemModel* model = listView->model();
    for (int row = 0; row < model->rowCount(); ++row)
      if (wanted(Line(row)))
        selection.select(model->index(row, 0), model->index(row, model->columnCount() - 1));
    listView->selectionModel()->select(selection, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Counts what SelectedRows() reports, not the lines matched, so a caller's check of the number
    // also covers the function from which the commands take their lines.
    return static_cast<int>(listView->SelectedRows().size());
  }
  int SelectFirstCells(const std::set<QString>& cells) {
    return Select([&](const QStringList& line) { return cells.count(line.value(0)) != 0; });
  }

  // A message box the command showed.
  void ExpectMessage(size_t index, int id, const QStringList& arguments, MessageIcon icon,
                     MessageButtons buttons = MessageButtons::Ok) {
    // A failed assertion here leaves just this helper, not the calling test. It keeps a missing
    // message from being read past the end of the vector.
    ASSERT_LT(index, prompter.shown.size());
    EXPECT_EQ(prompter.shown[index].text, test::Module().Format(id, arguments));
    EXPECT_EQ(prompter.shown[index].icon, icon);
    EXPECT_EQ(prompter.shown[index].buttons, buttons);
  }

  // Gives the operator fixed names and a password, since the tests look at the identifier and the
  // access level alone. An open list does not show the new row until it is filled again.
  void AddOperator(const std::string& id, int access) {
    Db().Execute(
        "INSERT INTO Operators (OperatorID, OperatorPassword, OperatorFirstName, OperatorLastName, "
        "OperatorAccess, OperatorComments) VALUES (?, 'x', 'First', 'Last', ?, '');",
        {CDbValue::Text(id), CDbValue::Int(access)});
  }

  test::FilledInventory ids;
  // Both panes are owned here and also have mainWindow as their Qt parent. These members are
  // destroyed before the inherited window, and a destroyed widget leaves its parent's child list,
  // so nothing is deleted twice.
  std::unique_ptr<CTrevloInventoryManagerTreeView> treeView;
  std::unique_ptr<CTrevloInventoryManagerListView> listView;
};

// ------------------------------------------------------------ deletions

struct DeletionCase {
  const char* name;
  // Plain function pointers, so the lambdas in the table cannot capture anything. The ids exist
  // only after the inventory has been filled, which is why they arrive as an argument.
  void (*show)(CTrevloInventoryManagerListView& list, const test::FilledInventory& ids);
  bool (*select)(const QStringList& line);
  int lines;  // selected, and so the number the question tells
  int command;
  int question;
  // The rows the command deletes.
  const char* table;
  // Builds an SQL condition that must match rows before the deletion and none after it.
  std::string (*where)(const test::FilledInventory& ids);
};

// The table checked need not be the one the lines come from: OneVendor selects a vendor but counts
// Apps, which shows that the vendor's applications go with it. TwoApplications picks one line by
// name and the other by version, and TwoLicences relies on two licence lines for the same
// application.
const DeletionCase kDeletions[] = {
    {"ThreeDevices", [](auto& list, auto&) { list.ShowDevices({}); },
     [](const QStringList& line) { return line[0] == "PC2" || line[0] == "LAP1" || line[0] == "OLD1"; }, 3,
     kCmdDeleteDevices, 1256, "Hardware",
     [](auto&) { return std::string("MachineID IN ('PC2', 'LAP1', 'OLD1')"); }},
    {"OneVendor", [](auto& list, auto&) { list.ShowVendors(0); },
     [](const QStringList& line) { return line[0] == "Zeta Soft"; }, 1, kCmdDeleteVendors, 1258, "Apps",
     [](auto& ids) { return "VendorID = " + std::to_string(ids.zeta); }},
    {"TwoApplications", [](auto& list, auto& ids) { list.ShowVendorApps("Acme", ids.acme); },
     [](const QStringList& line) { return line[0] == "Viewer" || line[1] == "3.0"; }, 2,
     kCmdDeleteApplications, 1259, "Apps",
     [](auto& ids) {
       return "AppID IN (" + std::to_string(ids.viewer) + ", " + std::to_string(ids.editor3) + ")";
     }},
    {"TwoLicences", [](auto& list, auto& ids) { list.ShowVendorLicences("Acme", ids.acme); },
     [](const QStringList& line) { return line[0] == "Editor version 2.0"; }, 2, kCmdDeleteLicences, 1260,
     "Licences", [](auto& ids) { return "AppID = " + std::to_string(ids.editor2); }},
    {"TwoOperators", [](auto& list, auto&) { list.ShowOperators({}); },
     [](const QStringList& line) { return line[0] == "op1" || line[0] == "op2"; }, 2, kCmdDeleteOperators,
     1261, "Operators", [](auto&) { return std::string("OperatorID IN ('op1', 'op2')"); }},
};

// Without this, GoogleTest prints the structure as raw bytes in its messages.
void PrintTo(const DeletionCase& c, std::ostream* out) { *out << c.name; }

// ListCommandsTest already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class ListDeletionTest : public ListCommandsTest, public ::testing::WithParamInterface<DeletionCase> {};

TEST_P(ListDeletionTest, AsksOnceWithTheNumberOfLinesThenDeletesThemAllAndReloads) {
  const DeletionCase& c = GetParam();
  // The two operators are added for each case, though just TwoOperators deletes them. They must
  // exist before its list is shown.
  AddOperator("op1", kLevelOperator);
  AddOperator("op2", kLevelManager);
  CTrevloInventoryManagerListView& list = Open();
  c.show(list, ids);
  const int mode = list.Mode();
  const int lines = list.ItemCount();
  const int selected = Select(c.select);
  ASSERT_EQ(selected, c.lines);
  const std::string where = c.where(ids);
  const long rows = Count(c.table, where);
  // Rows must be there beforehand, or the later count of zero would prove nothing.
  ASSERT_GT(rows, 0);
  const QStringList question = {QString::number(c.lines)};

  // No: nothing changes, nothing is reloaded.
  prompter.answers = {MessageAnswer::No};
  RunListCommand(list, c.command);
  ASSERT_EQ(prompter.shown.size(), 1u);
  ExpectMessage(0, c.question, question, MessageIcon::Question, MessageButtons::YesNo);
  EXPECT_EQ(Count(c.table, where), rows);
  // The selection has to survive the No, because the second run below uses the same lines without
  // selecting them again.
  EXPECT_EQ(list.SelectedRows().size(), static_cast<size_t>(selected));
  EXPECT_FALSE(document->ConfigChanged());

  prompter.answers = {MessageAnswer::Yes};
  RunListCommand(list, c.command);
  ASSERT_EQ(prompter.shown.size(), 2u);  // one question for all the lines
  ExpectMessage(1, c.question, question, MessageIcon::Question, MessageButtons::YesNo);
  EXPECT_EQ(Count(c.table, where), 0);
  EXPECT_EQ(list.Mode(), mode);
  // Each selected line must leave the list, no more and no fewer: with three devices selected the
  // list is three lines shorter.
  EXPECT_EQ(list.ItemCount(), lines - selected);
  // Catalog changes reach the agents' configuration.
  const bool catalog = c.command == kCmdDeleteVendors || c.command == kCmdDeleteApplications;
  EXPECT_EQ(document->ConfigChanged(), catalog);
  // A list left with updates disabled after being refilled would no longer repaint.
  EXPECT_TRUE(list.updatesEnabled());
}

// The case name becomes part of the test name, so it must be unique and hold letters and digits
// without spaces.
INSTANTIATE_TEST_SUITE_P(Lines, ListDeletionTest, ::testing::ValuesIn(kDeletions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListCommandsTest, DeletingDevicesRemovesTheirRowsEverywhere) {
  CTrevloInventoryManagerListView& list = Open();
  // The results of a second device serve as a control: a deletion that lacked its device condition
  // would pass the checks for PC2 but change this number.
  const long pc1Results = Count("Results", "MachineID = 'PC1'");
  ASSERT_GT(pc1Results, 0);
  list.ShowDevices({});
  ASSERT_EQ(SelectFirstCells({"PC2"}), 1);
  // No answer is queued, yet the rows are expected to go, so the test counts on the prompter
  // agreeing when it has nothing queued.
  RunListCommand(list, kCmdDeleteDevices);
  ExpectMessage(0, 1256, {"1"}, MessageIcon::Question, MessageButtons::YesNo);
  for (const char* table :
       {"Hardware", "BIOS", "Comments", "Results", "LogicalDrives", "Printers", "Network"})
    EXPECT_EQ(Count(table, "MachineID = 'PC2'"), 0) << table;
  EXPECT_EQ(Count("Results", "MachineID = 'PC1'"), pc1Results);
}

// ------------------------------------------------------------ catalog and option dialogs

struct DialogCase {
  const char* name;
  void (*show)(CTrevloInventoryManagerListView& list, const test::FilledInventory& ids);
  bool (*select)(const QStringList& line);  // null: the command needs no line
  int command;
  const char* dialog;
  // One typed field is enough because the dialog supplies the rest, from the selected line or from
  // the vendor whose list is shown. A new case needs a dialog that can be accepted after a single
  // entry.
  int edit;  // the field typed into, then OK
  const char* text;
  // The row the dialog's OK leaves.
  const char* table;
  std::string (*where)(const test::FilledInventory& ids);
  // The mode expected after OK. In the table below it is the mode of the list that show opened,
  // since each command returns to its own list.
  int modeAfter;
  bool configChanged;
};

// Conditions for modified rows include the row's id, so inserting a new row in place of changing
// the old one would fail. The cases that change applications or options expect ConfigChanged(),
// while those for vendors and licences do not. AddLicencesForApplication takes the selected Backup
// line and must store its licence for that application.
const DialogCase kDialogs[] = {
    {"AddVendor", [](auto& list, auto&) { list.ShowVendors(0); }, nullptr, kCmdAddVendor, "vendor",
     vendor_dlg_ids::kName, "Newco", "Vendors", [](auto&) { return std::string("Name = 'Newco'"); }, NodeVendors,
     false},
    {"ModifyVendor", [](auto& list, auto&) { list.ShowVendors(0); },
     [](const QStringList& line) { return line[0] == "Zeta Soft"; }, kCmdModifyVendor, "vendor", vendor_dlg_ids::kName,
     "Zeta Works", "Vendors",
     [](auto& ids) { return "Name = 'Zeta Works' AND VendorID = " + std::to_string(ids.zeta); }, NodeVendors, false},
    {"AddApplication", [](auto& list, auto& ids) { list.ShowVendorApps("Acme", ids.acme); }, nullptr,
     kCmdAddApplication, "application", application_dlg_ids::kName, "Tool", "Apps",
     [](auto& ids) { return "Name = 'Tool' AND VendorID = " + std::to_string(ids.acme); }, NodeVendorApps, true},
    {"ModifyApplication", [](auto& list, auto& ids) { list.ShowVendorApps("Acme", ids.acme); },
     [](const QStringList& line) { return line[0] == "Viewer"; }, kCmdModifyApplication, "application",
     application_dlg_ids::kName, "Viewer Pro", "Apps",
     [](auto& ids) { return "Name = 'Viewer Pro' AND AppID = " + std::to_string(ids.viewer); }, NodeVendorApps, true},
    {"AddLicences", [](auto& list, auto& ids) { list.ShowVendorLicences("Acme", ids.acme); }, nullptr, kCmdAddLicences,
     "licence", licence_dlg_ids::kCopies, "33", "Licences", [](auto&) { return std::string("Copies = 33"); },
     NodeVendorLicences, false},
    {"ModifyLicence", [](auto& list, auto& ids) { list.ShowVendorLicences("Acme", ids.acme); },
     [](const QStringList& line) { return line[0] == "Viewer version 1.0"; }, kCmdModifyLicence, "licence",
     licence_dlg_ids::kCopies, "42", "Licences",
     [](auto& ids) { return "Copies = 42 AND LicenceID = " + std::to_string(ids.licences[3]); }, NodeVendorLicences,
     false},
    {"ModifyOption", [](auto& list, auto&) { list.ShowSettings(); },
     [](const QStringList& line) { return line[0] == "Company"; }, kCmdModifyConfigOption, "option",
     config_option_dlg_ids::kTextValue, "Trevlo Ltd", "Config",
     [](auto&) { return std::string("Name = 'Company' AND textValue = 'Trevlo Ltd'"); }, NodeSettings, true},
    {"AddLicencesForApplication", [](auto& list, auto&) { list.ShowCompliance(); },
     [](const QStringList& line) { return line[1] == "Backup"; }, kCmdAddLicencesForApplication, "licence",
     licence_dlg_ids::kCopies, "4", "Licences",
     [](auto& ids) { return "Copies = 4 AND AppID = " + std::to_string(ids.backup); }, NodeLicenceCompliance, false},
};

void PrintTo(const DialogCase& c, std::ostream* out) { *out << c.name; }

class ListDialogTest : public ListCommandsTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(ListDialogTest, CancelLeavesTheListAsItIsAndOkSavesAndShowsTheListAgain) {
  const DialogCase& c = GetParam();
  CTrevloInventoryManagerListView& list = Open();
  c.show(list, ids);
  const int mode = list.Mode();
  if (c.select) {
    ASSERT_EQ(Select(c.select), 1);
  }
  const std::vector<int> selected = list.SelectedRows();
  const std::string where = c.where(ids);
  // No row may match beforehand, so the single match after OK can only come from the dialog. Names
  // and copy numbers of new cases must therefore not occur in the filled inventory.
  ASSERT_EQ(Count(c.table, where), 0);

  {
    // Cancels the dialog. The block ends the object's life before the next one, whose action types
    // and accepts, starts its own timer.
    const ModalDialogs dialogs;
    RunListCommand(list, c.command);
    EXPECT_EQ(dialogs.opened, std::vector<std::string>{c.dialog});
  }
  // Not reloaded: the lines and their selection stay.
  EXPECT_EQ(list.Mode(), mode);
  // Besides showing that nothing was reloaded, this keeps the line selected for the second run of
  // the command.
  EXPECT_EQ(list.SelectedRows(), selected);
  EXPECT_FALSE(document->ConfigChanged());

  const int lines = list.ItemCount();
  {
    const ModalDialogs dialogs([&](QDialog& dialog) {
      Type(dialog, c.edit, c.text);
      PressOk(dialog);
    });
    RunListCommand(list, c.command);
    EXPECT_EQ(dialogs.opened, std::vector<std::string>{c.dialog});
  }
  EXPECT_EQ(Count(c.table, where), 1);
  EXPECT_EQ(list.Mode(), c.modeAfter);
  EXPECT_TRUE(list.SelectedRows().empty());                 // filled again
  // A case with select modifies a line or adds a licence to an application already listed, so the
  // number stays; without select the new row adds a line.
  EXPECT_EQ(list.ItemCount(), lines + (c.select ? 0 : 1));  // an addition shows one line more
  EXPECT_EQ(document->ConfigChanged(), c.configChanged);
}

INSTANTIATE_TEST_SUITE_P(Lines, ListDialogTest, ::testing::ValuesIn(kDialogs),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ selection

TEST_F(ListCommandsTest, CommandsOnLinesTellWhenNoneIsSelectedAndChangeNothing) {
  CTrevloInventoryManagerListView& list = Open();
  const struct {
    void (*show)(CTrevloInventoryManagerListView& list, const test::FilledInventory& ids);
    std::vector<int> commands;
  } cases[] = {
      {[](auto& list, auto&) { list.ShowDevices({}); },
       {kCmdDeviceProperties, kCmdDeleteDevices, kCmdForceInventory, kCmdRemoteControl}},
      {[](auto& list, auto&) { list.ShowSoftware({}); }, {kCmdAddFoundFileAsApplication}},
      {[](auto& list, auto&) { list.ShowCompliance(); },
       {kCmdShowLicensedDevices, kCmdAddLicencesForApplication}},
      {[](auto& list, auto&) { list.ShowSoftwareCount(); }, {kCmdShowSoftwareDevices}},
      {[](auto& list, auto&) { list.ShowVendors(0); }, {kCmdModifyVendor, kCmdDeleteVendors}},
      {[](auto& list, auto& ids) { list.ShowVendorApps("Acme", ids.acme); },
       {kCmdModifyApplication, kCmdDeleteApplications}},
      {[](auto& list, auto& ids) { list.ShowVendorLicences("Acme", ids.acme); },
       {kCmdModifyLicence, kCmdDeleteLicences}},
      {[](auto& list, auto&) { list.ShowSettings(); }, {kCmdModifyConfigOption}},
      {[](auto& list, auto&) { list.ShowOperators({}); }, {kCmdModifyOperator, kCmdDeleteOperators}},
  };
  // Row counts alone would miss a forced inventory, which changes a date and not a number of rows,
  // so the devices carrying the date 1900-01-01 are counted as well.
  const auto snapshot = [this] {
    std::vector<long> counts;
    for (const char* table :
         {"Hardware", "Vendors", "Apps", "Licences", "Operators", "Results", "AccessLogs"})
      counts.push_back(Count(table));
    counts.push_back(Count("Hardware", "LastCheckDate = '1900-01-01'"));
    return counts;
  };
  // Taken after Open(), so that whatever starting the document writes is already included and does
  // not count as a change.
  const std::vector<long> before = snapshot();
  for (const auto& c : cases) {
    c.show(list, ids);
    const int mode = list.Mode();
    const int lines = list.ItemCount();
    // The list must hold lines; otherwise the message could come from an empty list and not from
    // the missing selection.
    EXPECT_GT(lines, 0) << "mode " << mode;
    list.clearSelection();
    for (int command : c.commands) {
      SCOPED_TRACE(command);
      // Each command is judged alone, so the message of the previous one must not be counted.
      prompter.shown.clear();
      // Should a command open a dialog in spite of the empty selection, this cancels it, and the
      // test fails on opened instead of waiting for input.
      const ModalDialogs dialogs;
      RunListCommand(list, command);
      ASSERT_EQ(prompter.shown.size(), 1u);
      ExpectMessage(0, 1255, {}, MessageIcon::Information);
      EXPECT_TRUE(dialogs.opened.empty());
      EXPECT_EQ(list.Mode(), mode);
      EXPECT_EQ(list.ItemCount(), lines);
    }
  }
  EXPECT_EQ(snapshot(), before);
  // Covers kCmdRemoteControl, whose effect would be a started program and not a change in the
  // database.
  EXPECT_TRUE(launcher.started.empty());
  EXPECT_FALSE(document->ConfigChanged());
}

// ------------------------------------------------------------ access logs, inventory, remote control

TEST_F(ListCommandsTest, ClearingTheAccessLogAsksForTheDeviceOrForAllAndShowsTheEmptyLog) {
  const struct {
    const char* device;  // empty: every device's log
    int mode;
    int question;
    QStringList arguments;
    // The rows depend on their order, because both work on one database: of three entries,
    // clearing PC1's log leaves the one of LAP1, which is the 1 the second row starts with.
    long before;
    long pc1Left;
    long lap1Left;
  } cases[] = {
      {"PC1", NodeDeviceAccessLog, 1075, {"PC1"}, 3, 0, 1},
      {"", NodeAccessLogs, 1076, {}, 1, 0, 0},
  };
  CTrevloInventoryManagerListView& list = Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // An empty device name shows the log of all devices, and the expected mode differs
    // accordingly.
    list.ShowAccessLogs(c.device);
    ASSERT_EQ(list.Mode(), c.mode);
    ASSERT_GT(list.ItemCount(), 0);
    prompter.shown.clear();
    prompter.answers = {MessageAnswer::No};
    RunListCommand(list, kCmdClearAccessLog);
    ExpectMessage(0, c.question, c.arguments, MessageIcon::Question, MessageButtons::YesNo);
    EXPECT_EQ(Count("AccessLogs"), c.before);

    // The single queued No was used up by the first run, so this one is expected to be answered
    // with consent.
    RunListCommand(list, kCmdClearAccessLog);
    ExpectMessage(1, c.question, c.arguments, MessageIcon::Question, MessageButtons::YesNo);
    EXPECT_EQ(Count("AccessLogs", "MachineID = 'PC1'"), c.pc1Left);
    EXPECT_EQ(Count("AccessLogs", "MachineID = 'LAP1'"), c.lap1Left);
    EXPECT_EQ(list.Mode(), c.mode);
    EXPECT_EQ(list.ItemCount(), 0);
    // The view must still belong to the same device after the reload; falling back to the common
    // log would show in this key.
    EXPECT_EQ(document->ViewKeyText(), c.device);
  }
}

TEST_F(ListCommandsTest, ForcingInventoriesResetsTheSelectedDevicesAndShowsThemAgain) {
  CTrevloInventoryManagerListView& list = Open();
  list.ShowDevices({});
  const int lines = list.ItemCount();
  ASSERT_EQ(SelectFirstCells({"PC2", "OLD1"}), 2);
  RunListCommand(list, kCmdForceInventory);
  ExpectMessage(0, 1257, {"2"}, MessageIcon::Question, MessageButtons::YesNo);
  // Two forced devices in total, and the next line finds the same two by name, so together they
  // show that no other device was reset.
  EXPECT_EQ(Count("Hardware", "LastCheckDate = '1900-01-01'"), 2);
  EXPECT_EQ(Count("Hardware", "MachineID IN ('PC2', 'OLD1') AND LastCheckDate = '1900-01-01'"), 2);
  EXPECT_EQ(list.Mode(), NodeAllDevices);
  EXPECT_EQ(list.ItemCount(), lines);
  const auto cells = FirstCells();
  // For a missing device, find() returns the end and the difference equals the number of cells,
  // which the assertion after it catches before the line is read.
  const auto row = std::find(cells.begin(), cells.end(), "OLD1") - cells.begin();
  ASSERT_LT(row, static_cast<long>(cells.size()));
  EXPECT_EQ(Line(static_cast<int>(row)).value(13), "1/1/1900");  // stored 1900-01-01: never inventoried
}

TEST_F(ListCommandsTest, RemoteControlTakesTheAddressOfTheFirstSelectedLine) {
  Db().Execute(
      "UPDATE Config SET intValue = 1, textValue = 'viewer $IP_ADDR$' WHERE Name = 'RemoteControl';");
  // An UPDATE that matches no row succeeds without doing anything, so the option's presence is
  // checked before the test relies on its text.
  ASSERT_EQ(Count("Config", "Name = 'RemoteControl'"), 1);
  CTrevloInventoryManagerListView& list = Open(kLevelManager);
  list.ShowDevices({});
  ASSERT_EQ(SelectFirstCells({"PC2", "OLD1"}), 2);
  const std::string first = list.CellText(list.SelectedRows().front(), 0).toStdString();
  RunListCommand(list, kCmdRemoteControl);
  ASSERT_EQ(launcher.started.size(), 1u);
  // The configured text "viewer $IP_ADDR$" is expected to arrive split, with "viewer" as the
  // program and the address in place of the marker as its one argument.
  EXPECT_EQ(launcher.started[0].program, "viewer");
  EXPECT_EQ(launcher.started[0].arguments, QStringList{first == "PC2" ? "10.0.0.2" : "10.0.0.9"});
  EXPECT_TRUE(prompter.shown.empty());
}

// ------------------------------------------------------------ operators by level

TEST_F(ListCommandsTest, OperatorCommandsFollowTheLevel) {
  const struct {
    int level;
    bool identifierEditable;
    // Three is the Administrator's row plus op1 and op2, which are added below before the loop
    // starts.
    int linesAfter;  // every operator for an Administrator, else the own row
  } cases[] = {
      {kLevelAdministrator, true, 3},
      {kLevelManager, false, 1},
      {kLevelOperator, false, 1},
  };
  AddOperator("op1", kLevelOperator);
  AddOperator("op2", kLevelManager);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    // Open() creates the next document before it replaces the panes, so those of the previous pass
    // have to be gone by then.
    listView.reset();
    treeView.reset();
    CTrevloInventoryManagerListView& list = Open(c.level);
    // The list as the operators node shows it to that level.
    list.ShowOperators(c.level == kLevelAdministrator ? std::string() : "Administrator");
    const std::unique_ptr<QMenu> menu(ListContextMenu(list));
    ASSERT_NE(menu, nullptr);
    // Pairs of command and enabled state in menu order, so one comparison covers the items, their
    // order and the rights.
    std::vector<std::pair<int, bool>> items;
    for (QAction* action : menu->actions()) items.emplace_back(action->data().toInt(), action->isEnabled());
    const bool admin = c.level == kLevelAdministrator;
    EXPECT_EQ(items,
              (std::vector<std::pair<int, bool>>{
                  {kCmdAddOperator, admin}, {kCmdModifyOperator, true}, {kCmdDeleteOperators, admin}}));

    // Modify on the own row: the identifier is locked below Administrator.
    ASSERT_EQ(SelectFirstCells({"Administrator"}), 1);
    // Contains the level, so the name differs in each pass and a value saved by an earlier pass
    // cannot satisfy the check.
    const QString firstName = QString("Name%1").arg(c.level);
    // Starts with the opposite of the expected value; if the dialog never opens or lacks the
    // control, the check below fails.
    bool editable = !c.identifierEditable;
    {
      const ModalDialogs dialogs([&](QDialog& dialog) {
        if (auto* identifier = ControlOf(dialog, operator_dlg_ids::kIdentifier)) editable = identifier->isEnabled();
        Type(dialog, operator_dlg_ids::kFirstName, firstName);
        PressOk(dialog);
      });
      RunListDoubleClick(list);
      EXPECT_EQ(dialogs.opened, std::vector<std::string>{"operator"});
    }
    EXPECT_EQ(editable, c.identifierEditable);
    EXPECT_EQ(Scalar("SELECT OperatorFirstName FROM Operators WHERE OperatorID = 'Administrator';"),
              firstName.toStdString());
    EXPECT_EQ(list.Mode(), NodeOperators);
    EXPECT_EQ(list.ItemCount(), c.linesAfter);
  }
}

TEST_F(ListCommandsTest, AnAdministratorAddsAnOperatorAndSeesEveryOperator) {
  CTrevloInventoryManagerListView& list = Open();
  list.ShowOperators({});
  // The filled inventory has one operator, so the two names expected at the end are this one and
  // the new one.
  ASSERT_EQ(list.ItemCount(), 1);
  {
    const ModalDialogs dialogs([](QDialog& dialog) {
      Type(dialog, operator_dlg_ids::kIdentifier, "newop");
      Type(dialog, operator_dlg_ids::kPassword, "pw");
      // The password is typed a second time into the confirmation field before OK, and the later
      // count shows that the dialog accepted the pair.
      Type(dialog, operator_dlg_ids::kConfirmation, "pw");
      PressOk(dialog);
    });
    RunListCommand(list, kCmdAddOperator);
    EXPECT_EQ(dialogs.opened, std::vector<std::string>{"operator"});
  }
  EXPECT_EQ(Count("Operators", "OperatorID = 'newop'"), 1);
  EXPECT_EQ(list.Mode(), NodeOperators);
  EXPECT_EQ(FirstCells(), (std::vector<QString>{"Administrator", "newop"}));
}

// ------------------------------------------------------------ double-click

TEST_F(ListCommandsTest, DoubleClickRunsTheModesCommandForTheLevelsAllowed) {
  const struct {
    void (*show)(CTrevloInventoryManagerListView& list, const test::FilledInventory& ids);
    int level;
    const char* dialog;  // empty: nothing happens
  } cases[] = {
      {[](auto& list, auto&) { list.ShowSettings(); }, kLevelManager, ""},
      {[](auto& list, auto&) { list.ShowSettings(); }, kLevelAdministrator, "option"},
      {[](auto& list, auto&) { list.ShowVendors(0); }, kLevelOperator, ""},
      {[](auto& list, auto&) { list.ShowVendors(0); }, kLevelManager, "vendor"},
      {[](auto& list, auto& ids) { list.ShowVendorApps("Acme", ids.acme); }, kLevelOperator, ""},
      {[](auto& list, auto& ids) { list.ShowVendorApps("Acme", ids.acme); }, kLevelManager, "application"},
      {[](auto& list, auto& ids) { list.ShowVendorLicences("Acme", ids.acme); }, kLevelOperator, ""},
      {[](auto& list, auto& ids) { list.ShowVendorLicences("Acme", ids.acme); }, kLevelAdministrator,
       "licence"},
      {[](auto& list, auto&) { list.ShowDevices({}); }, kLevelOperator, "sheet"},
      {[](auto& list, auto&) { list.ShowCompliance(); }, kLevelOperator, "machines"},
      {[](auto& list, auto&) { list.ShowSoftwareCount(); }, kLevelOperator, "machines"},
      {[](auto& list, auto&) { list.ShowOperators("Administrator"); }, kLevelOperator, "operator"},
      {[](auto& list, auto&) { list.ShowSoftware({}); }, kLevelAdministrator, ""},
      {[](auto& list, auto&) { list.ShowAccessLogs({}); }, kLevelAdministrator, ""},
      {[](auto& list, auto&) { list.ShowDrives("PC1"); }, kLevelAdministrator, ""},
  };
  for (const auto& c : cases) {
    listView.reset();
    treeView.reset();
    CTrevloInventoryManagerListView& list = Open(c.level);
    c.show(list, ids);
    SCOPED_TRACE(testing::Message() << "mode " << list.Mode() << " level " << c.level);
    // Without a line there would be nothing to hit, and the rows that expect no dialog would pass
    // for the wrong reason.
    ASSERT_GT(list.ItemCount(), 0);
    const ModalDialogs dialogs;
    const QRect line = list.visualRect(list.model()->index(0, 0));
    ASSERT_TRUE(line.isValid());
    // The event goes to the viewport because visualRect() returns viewport coordinates. This takes
    // the route through the list's own event handling, where other tests call RunListDoubleClick
    // directly.
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, line.center());
    const std::vector<std::string> expected =
        *c.dialog ? std::vector<std::string>{c.dialog} : std::vector<std::string>{};
    // An empty expected name gives an empty vector, so a dialog opened without the right to it
    // fails here, and the line below rules out a message in its place.
    EXPECT_EQ(dialogs.opened, expected);
    EXPECT_TRUE(prompter.shown.empty());
  }
}

// ------------------------------------------------------------ context menus

TEST_F(ListCommandsTest, EachModeHasItsMenuWithTheItemsTheLevelMayUse) {
  const struct {
    int mode;
    // Order matters, since items is compared with the menu as a sequence. The two off sets name
    // the commands that stay visible but disabled, and an Administrator has none.
    std::vector<int> items;
    std::set<int> offForManager;
    std::set<int> offForOperator;
  } cases[] = {
      {NodeAllDevices,
       {kCmdDeviceProperties, kCmdAddDevice, kCmdDeleteDevices, kCmdForceInventory, kCmdRemoteControl},
       {kCmdDeleteDevices},
       {kCmdDeleteDevices, kCmdForceInventory, kCmdRemoteControl}},
      {NodeDeviceSoftware, {kCmdAddFoundFileAsApplication}, {}, {kCmdAddFoundFileAsApplication}},
      {NodeAllSoftware, {kCmdAddFoundFileAsApplication}, {}, {kCmdAddFoundFileAsApplication}},
      {NodeLicenceCompliance,
       {kCmdShowLicensedDevices, kCmdAddLicencesForApplication},
       {},
       {kCmdAddLicencesForApplication}},
      {NodeSoftwareCount, {kCmdShowSoftwareDevices}, {}, {}},
      {NodeVendors,
       {kCmdAddVendor, kCmdModifyVendor, kCmdDeleteVendors},
       {},
       {kCmdAddVendor, kCmdModifyVendor, kCmdDeleteVendors}},
      {NodeVendorApps,
       {kCmdAddApplication, kCmdModifyApplication, kCmdDeleteApplications},
       {},
       {kCmdAddApplication, kCmdModifyApplication, kCmdDeleteApplications}},
      {NodeSettings, {kCmdModifyConfigOption}, {kCmdModifyConfigOption}, {kCmdModifyConfigOption}},
      {NodeAccessLogs, {kCmdClearAccessLog}, {}, {kCmdClearAccessLog}},
      {NodeDeviceAccessLog, {kCmdClearAccessLog}, {}, {kCmdClearAccessLog}},
      {NodeOperators,
       {kCmdAddOperator, kCmdModifyOperator, kCmdDeleteOperators},
       {kCmdAddOperator, kCmdDeleteOperators},
       {kCmdAddOperator, kCmdDeleteOperators}},
      {NodeVendorLicences,
       {kCmdAddLicences, kCmdModifyLicence, kCmdDeleteLicences},
       {},
       {kCmdAddLicences, kCmdModifyLicence, kCmdDeleteLicences}},
      {NodeDeviceDrives, {}, {}, {}},
      {NodeSearch, {}, {}, {}},
      {NodeDeviceGraphics, {}, {}, {}},
      {NodeDevicePrinters, {}, {}, {}},
      {NodeDeviceNetwork, {}, {}, {}},
  };
  for (int accessLevel : {kLevelAdministrator, kLevelManager, kLevelOperator}) {
    listView.reset();
    treeView.reset();
    CTrevloInventoryManagerListView& list = Open(accessLevel);
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "mode " << c.mode << " level " << accessLevel);
      // The mode is set on the document directly, so the menu is checked without first filling the
      // matching list.
      document->SetView(c.mode);
      const std::unique_ptr<QMenu> menu(ListContextMenu(list));
      if (c.items.empty()) {
        // A mode without commands must yield no menu at all, not an empty one. The loop then
        // continues, because the checks below dereference the menu.
        EXPECT_EQ(menu, nullptr);
        continue;
      }
      ASSERT_NE(menu, nullptr);
      // The last branch is a temporary, so the whole expression yields a copy of the chosen set;
      // binding it to a const reference keeps that copy alive until the end of the pass.
      const std::set<int>& off = accessLevel == kLevelOperator  ? c.offForOperator
                                 : accessLevel == kLevelManager ? c.offForManager
                                                                : std::set<int>{};
      std::vector<int> items;
      for (QAction* action : menu->actions()) {
        items.push_back(action->data().toInt());
        // Enabled must be exactly the opposite of being in the off set, so an item wrongly enabled
        // fails just as one wrongly disabled does.
        EXPECT_EQ(action->isEnabled(), off.count(action->data().toInt()) == 0) << action->data().toInt();
        EXPECT_FALSE(action->text().isEmpty());
      }
      EXPECT_EQ(items, c.items);
    }
  }
}

TEST_F(ListCommandsTest, TheMenuOpensAtThePointerAndItsItemRunsTheCommand) {
  CTrevloInventoryManagerListView& list = Open();
  list.ShowDevices({});
  ASSERT_EQ(SelectFirstCells({"PC2", "LAP1"}), 2);
  // Kept in screen coordinates because a popup's position is given in them; the event below needs
  // the same point in both systems.
  const QPoint pointer = list.viewport()->mapToGlobal(QPoint(40, 30));
  bool shownAtPointer = false;
  // Queued before the event is sent, because the open menu blocks in its own event loop and this
  // callback runs inside it. A failed assertion in the lambda leaves just the lambda.
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    // Either condition will do, since Qt may move a menu to keep it on the screen, so its corner
    // need not be the pointer itself.
    shownAtPointer = menu->geometry().contains(pointer) || menu->pos() == pointer;
    // The item is found by the command in its data and not by its text, which depends on the
    // language. Making it active lets Return trigger it.
    for (QAction* action : menu->actions())
      if (action->data().toInt() == kCmdDeleteDevices) menu->setActiveAction(action);
    QTest::keyClick(menu, Qt::Key_Return);
  });
  prompter.answers = {MessageAnswer::No};
  QContextMenuEvent event(QContextMenuEvent::Mouse, list.viewport()->mapFromGlobal(pointer), pointer);
  // sendEvent() returns after the menu has closed, so shownAtPointer and the prompter can be read
  // directly afterwards.
  QApplication::sendEvent(list.viewport(), &event);
  EXPECT_TRUE(shownAtPointer);
  ASSERT_EQ(prompter.shown.size(), 1u);
  // The argument 2 also shows that opening the menu left both selected lines selected.
  ExpectMessage(0, 1256, {"2"}, MessageIcon::Question, MessageButtons::YesNo);
}

TEST_F(ListCommandsTest, TheSearchListHasNoMenuAndIgnoresDoubleClicks) {
  CTrevloInventoryManagerListView& list = Open();
  document->SetView(NodeSearch);
  EXPECT_EQ(ListContextMenu(list), nullptr);
  const ModalDialogs dialogs;
  // Calls the handler directly, so the test does not depend on the search list having a line to
  // click.
  RunListDoubleClick(list);
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10),
                          list.viewport()->mapToGlobal(QPoint(10, 10)));
  QApplication::sendEvent(list.viewport(), &event);
  // A menu left open would still be the active popup here.
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_TRUE(dialogs.opened.empty());
  EXPECT_TRUE(prompter.shown.empty());
}

// ------------------------------------------------------------ device properties

TEST_F(ListCommandsTest, ThePropertiesOfTheFirstSelectedDeviceEndInWhatTheirToolsAsk) {
  // Forcing comes first because the second row deletes LAP1, and both rows share one database and
  // one list.
  const struct {
    int button;
    int question;
    const char* where;  // the device's row afterwards
    long rows;
    int linesDelta;
  } cases[] = {
      {prop_page_tools_ids::kForceInventory, prop_page_tools_ids::kStringConfirmForce,
       "MachineID = 'LAP1' AND LastCheckDate = '1900-01-01'", 1, 0},  // forced, shown again
      {prop_page_tools_ids::kDelete, kStringConfirmDeleteDevice, "MachineID = 'LAP1'", 0,
       -1},  // deleted, tree refreshed
  };
  CTrevloInventoryManagerListView& list = Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    list.ShowDevices({});
    const int lines = list.ItemCount();
    // PC2 is selected too, yet the question and the database checks concern LAP1 alone, so the
    // command must take the first selected line and ignore the rest.
    ASSERT_EQ(SelectFirstCells({"PC2", "LAP1"}), 2);  // LAP1 comes first
    prompter.shown.clear();
    {
      const ModalDialogs dialogs([&](QDialog& dialog) {
        // A cast to a reference throws if some other dialog opened, instead of going on with a
        // null pointer.
        auto& sheet = dynamic_cast<CComputerPropSheet&>(dialog);
        // The page with the tools is made current before its button is looked up and clicked.
        sheet.SetCurrentPage(kDlgPageTools);
        // The click must end in the sheet closing by itself once the question is answered; if it
        // stayed open, opened would contain "left open" and the check below would fail.
        if (auto* button = ControlOf<QAbstractButton>(dialog, c.button)) button->click();
      });
      RunListCommand(list, kCmdDeviceProperties);
      EXPECT_EQ(dialogs.opened, std::vector<std::string>{"sheet"});
    }
    ExpectMessage(0, c.question, {"LAP1"}, MessageIcon::Question, MessageButtons::YesNo);
    EXPECT_EQ(Count("Hardware", c.where), c.rows);
    EXPECT_EQ(list.Mode(), NodeAllDevices);
    EXPECT_EQ(list.ItemCount(), lines + c.linesDelta);
    EXPECT_TRUE(list.SelectedRows().empty());  // filled again
  }
}

// ------------------------------------------------------------ adding

TEST_F(ListCommandsTest, ADeviceAddedWhileASubMapIsShownIsLinkedToItsDevice) {
  // NEWDEV keeps the kind offered and must be stored as type 3, while NEWHUB chooses entry 12 and
  // must be stored as 12.
  const struct {
    const char* id;
    int kind;  // chosen on the General page; -1 keeps the one offered
    const char* type;
  } cases[] = {{"NEWDEV", -1, "3"}, {"NEWHUB", 12, "12"}};
  CTrevloInventoryManagerListView& list = Open();
  ASSERT_EQ(document->FlatView(), 0);
  list.ShowDevices("HUB1");
  ASSERT_EQ(FirstCells(), std::vector<QString>{"PC1"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    // Shown again in each pass, because adding a device returns the list to the top level, and the
    // link is taken from the device whose sub-map is shown.
    list.ShowDevices("HUB1");
    ASSERT_EQ(document->ViewKeyText(), "HUB1");
    {
      const ModalDialogs dialogs([&](QDialog& sheet) {
        // A missing combo box has already been reported by ControlOf, so the null check here just
        // avoids using it.
        if (auto* kinds = ControlOf<QComboBox>(sheet, prop_page_general_ids::kKind); kinds && c.kind >= 0)
          kinds->setCurrentIndex(c.kind);
        Type(sheet, prop_page_general_ids::kIdentifier, c.id);
        auto* wizard = sheet.findChild<QWizard*>();
        ASSERT_NE(wizard, nullptr);
        // Next from General lays out the pages that follow; Finish on the last.
        int page = 0;
        // Goes on until the last page is current, but for ten steps at most. QWizard stays on a
        // page that refuses its input, and without the limit the loop would then never end.
        do wizard->next();
        while (++page < 10 && wizard->currentId() != wizard->pageIds().last());
        wizard->button(QWizard::FinishButton)->click();
      });
      RunListCommand(list, kCmdAddDevice);
      EXPECT_EQ(dialogs.opened, std::vector<std::string>{"sheet"});
    }
    // The sheet is given no parent device by the test, so the link can only come from the sub-map
    // that was shown when the command ran.
    EXPECT_EQ(Scalar("SELECT LinkedTo FROM Hardware WHERE MachineID = ?;", {CDbValue::Text(c.id)}), "HUB1");
    EXPECT_EQ(Scalar("SELECT Type FROM Hardware WHERE MachineID = ?;", {CDbValue::Text(c.id)}), c.type);
    // The tree was rebuilt and shows every top-level device again.
    EXPECT_EQ(list.Mode(), NodeAllDevices);
    EXPECT_EQ(document->ViewKeyText(), "");
  }
  list.ShowDevices("HUB1");
  // Shows that both additions reached the sub-map beside PC1, which was its one line at the start.
  EXPECT_EQ(FirstCells(), (std::vector<QString>{"NEWDEV", "NEWHUB", "PC1"}));
}

TEST_F(ListCommandsTest, FoundFilesOpenOneApplicationDialogEachAndCancelGoesOn) {
  CTrevloInventoryManagerListView& list = Open(kLevelManager);
  list.ShowSoftware({});
  // Both conditions look at lines of PC2: one matches the file name in column 5, the other a
  // column 7 that ends in 3.0. Exactly two lines must match, as two dialogs are expected.
  const int selected = Select([](const QStringList& line) {
    return line.value(0) == "PC2" && (line.value(5) == "backup.exe" || line.value(7).endsWith("3.0"));
  });
  ASSERT_EQ(selected, 2);
  const long apps = Count("Apps");
  std::vector<QString> names;
  {
    int shown = 0;
    const ModalDialogs dialogs([&](QDialog& dialog) {
      // The file name is read before the dialog is closed, to show that each dialog was filled
      // from its own line.
      if (auto* name = ControlOf(dialog, application_dlg_ids::kFileName)) names.push_back(name->text());
      // OK for the first dialog and cancel for the second, so the number of applications grows by
      // one and not by two.
      if (shown++ == 0) PressOk(dialog);
      else dialog.done(QDialog::Rejected);
    });
    RunListCommand(list, kCmdAddFoundFileAsApplication);
    EXPECT_EQ(dialogs.opened, (std::vector<std::string>{"application", "application"}));
  }
  // Sorted because the dialogs follow the order of the lines, which this test does not fix.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<QString>{"backup.exe", "edit.exe"}));
  EXPECT_EQ(Count("Apps"), apps + 1);
  EXPECT_TRUE(document->ConfigChanged());
}

TEST(ListDoubleClick, EachLevelOpensWhatItMayAndAnUnknownLevelNothing) {
  const struct {
    int mode;
    // The command expected for each level, where 0 means that a double-click does nothing. The
    // rows range from modes open to all three levels to NodeSettings, which is left to the
    // Administrator.
    int operatorCommand, managerCommand, administratorCommand;
  } cases[] = {
      {NodeAllDevices, kCmdDeviceProperties, kCmdDeviceProperties, kCmdDeviceProperties},
      {NodeOperators, kCmdModifyOperator, kCmdModifyOperator, kCmdModifyOperator},
      {NodeVendors, 0, kCmdModifyVendor, kCmdModifyVendor},
      {NodeSettings, 0, 0, kCmdModifyConfigOption},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ListDoubleClickCommand(c.mode, kLevelOperator), c.operatorCommand) << c.mode;
    EXPECT_EQ(ListDoubleClickCommand(c.mode, kLevelManager), c.managerCommand) << c.mode;
    EXPECT_EQ(ListDoubleClickCommand(c.mode, kLevelAdministrator), c.administratorCommand) << c.mode;
    // Values that match none of the three levels must get no command, even in NodeAllDevices,
    // where each known level has one.
    for (int unknown : {3, 7, -1}) EXPECT_EQ(ListDoubleClickCommand(c.mode, unknown), 0) << c.mode << " " << unknown;
  }
}

}  // namespace
}  // namespace trevlo
