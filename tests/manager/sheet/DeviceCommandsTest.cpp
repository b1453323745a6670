// The tree's and list's device commands end to end: the sheet opened on a
// device of the database, and what its result does to the tables.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWizard>
#include <ctime>
#include <functional>

#include "manager/sheet/DeviceCommands.h"
#include "manager/sheet/PropPage.h"
#include "manager/sheet/PropPageEnteredIds.h"
#include "manager/sheet/PropPageGeneralIds.h"
#include "manager/sheet/PropPageToolsIds.h"
#include "manager/sheet/PropSheet.h"
#include "platform/DateTime.h"
#include "store/DaoInteract.h"
#include "tests/manager/support/DocumentFixture.h"

namespace trevlo {
namespace {

namespace entered = prop_page_entered_ids;
namespace general = prop_page_general_ids;
namespace tools = prop_page_tools_ids;

using SheetAction = std::function<void(CComputerPropSheet&)>;

// Both tests that open a sheet follow one order: start the document, register what to do with
// OnSheet, then run the command, which returns once the modal sheet has closed. Only then are the
// outcome and the tables read. The constructor fills the database once per test, so the cases of a
// loop see what earlier cases wrote.
class DeviceCommandsTest : public test::DocumentTest {
 protected:
  DeviceCommandsTest() {
    SetAutoImport(0);
    CNullDebugLog log;
    CSilentReporter reporter;
    CDaoInteract dao(log, reporter);
    dao.Attach(Db());
    EXPECT_TRUE(dao.UpdateComputer(test::InventoriedComputer("PC1")));
    // A second device, written as a bare Hardware row, gives the link cases something to link to.
    Db().Execute("INSERT INTO Hardware (MachineID, Type, LastCheckDate) VALUES ('UNIX1', 8, '2024-01-02');");
  }

  // Acts on the sheet once it is up; a sheet still open afterwards is cancelled.
  static void OnSheet(SheetAction action) {
    // Must be called before the command, which blocks while the sheet is up. The action is
    // captured by value because it runs after OnSheet has returned. The final reject lets the
    // command return even when the action left the sheet open.
    test::WhenModalDialogOpens<CComputerPropSheet>([action](CComputerPropSheet& sheet) {
      action(sheet);
      if (sheet.isVisible()) sheet.reject();
    });
  }
  static void Press(CComputerPropSheet& sheet, QDialogButtonBox::StandardButton which) {
    QTest::mouseClick(sheet.findChild<QDialogButtonBox*>()->button(which), Qt::LeftButton);
  }
  // The page is turned to first, since a control on a hidden page cannot take the focus.
  static void Type(CComputerPropSheet& sheet, int page, int control, const QString& text) {
    sheet.SetCurrentPage(page);
    QWidget* edit = sheet.Page(page)->Control(control);
    edit->setFocus();
    QTest::keyClicks(edit, text);
  }
};

TEST_F(DeviceCommandsTest, TheSheetsResultSavesDeletesOrForces) {
  const auto ok = [](CComputerPropSheet& s) { Press(s, QDialogButtonBox::Ok); };
  // The order of the cases matters, as they share PC1: the view-only case still expects the check
  // date 2024-03-01, so it comes before the forced one, and the deletion comes last.
  const struct {
    const char* name;
    int level;
    SheetAction action;
    DeviceCommandOutcome outcome;
    const char* query;  // what the tables hold afterwards
    const char* expected;
  } cases[] = {
      {"comments saved", kLevelManager,
       [&](CComputerPropSheet& s) { Type(s, kDlgPageComments, entered::kLocation, "Hall"), ok(s); },
       DeviceCommandOutcome::DevicesChanged, "SELECT Location FROM Comments WHERE MachineID = 'PC1';", "Hall"},
      {"link saved", kLevelManager,
       [&](CComputerPropSheet& s) {
         // The device is picked by its position in the box; the query then confirms that this
         // entry was UNIX1.
         s.Page(kDlgPageGeneral)->Control<QComboBox>(general::kLink)->setCurrentIndex(2);  // UNIX1
         ok(s);
       },
       DeviceCommandOutcome::TreeChanged, "SELECT LinkedTo FROM Hardware WHERE MachineID = 'PC1';", "UNIX1"},
      {"edit cancelled", kLevelAdministrator,
       [&](CComputerPropSheet& s) {
         Type(s, kDlgPageManufacturer, entered::kManufacturer, "Acme"), Press(s, QDialogButtonBox::Cancel);
       },
       DeviceCommandOutcome::Nothing, "SELECT Manufacturer FROM Hardware WHERE MachineID = 'PC1';", ""},
      {"nothing changed", kLevelAdministrator, ok, DeviceCommandOutcome::Nothing,
       "SELECT Description FROM Hardware WHERE MachineID = 'PC1';", "Build server"},
      {"view-only close", kLevelOperator, [&](CComputerPropSheet& s) { Press(s, QDialogButtonBox::Close); },
       DeviceCommandOutcome::Nothing, "SELECT LastCheckDate FROM Hardware WHERE MachineID = 'PC1';", "2024-03-01"},
      {"forced", kLevelManager,
       [&](CComputerPropSheet& s) {
         // No Ok follows: the click alone has to bring about the outcome, because OnSheet cancels
         // a sheet that is still open.
         s.SetCurrentPage(kDlgPageTools);
         QTest::mouseClick(s.Page(kDlgPageTools)->Control<QPushButton>(tools::kForceInventory), Qt::LeftButton);
       },
       DeviceCommandOutcome::DevicesChanged,
       "SELECT LastCheckDate <> '2024-03-01' FROM Hardware WHERE MachineID = 'PC1';", "1"},
      {"deleted", kLevelAdministrator,
       [&](CComputerPropSheet& s) {
         s.SetCurrentPage(kDlgPageTools);
         QTest::mouseClick(s.Page(kDlgPageTools)->Control<QPushButton>(tools::kDelete), Qt::LeftButton);
       },
       DeviceCommandOutcome::TreeChanged, "SELECT COUNT(*) FROM Hardware WHERE MachineID = 'PC1';", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before Started(), and the document is dropped at the end of each round, so that every
    // case gets a document started at its own level.
    level = c.level;
    ASSERT_NE(Started(), nullptr);
    prompter.shown.clear();
    OnSheet(c.action);
    EXPECT_EQ(RunDeviceProperties(*document, "PC1", &mainWindow), c.outcome);
    EXPECT_EQ(Scalar(c.query), c.expected);
    // Questions may be asked on the way, or nothing at all, but any other kind of message fails
    // the case.
    for (const test::ShownMessage& shown : prompter.shown) EXPECT_EQ(shown.icon, MessageIcon::Question);
    document.reset();
  }
}

TEST_F(DeviceCommandsTest, ADeviceThatCannotBeLoadedOpensNoSheet) {
  ASSERT_NE(Started(), nullptr);
  // No OnSheet here: the command has to return by itself, with a single error message in place of
  // the sheet.
  EXPECT_EQ(RunDeviceProperties(*document, "GONE", &mainWindow), DeviceCommandOutcome::Nothing);
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Error);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(DeviceCommandsTest, TheWizardAddsTheDeviceUnderThePresetLink) {
  const std::string today = FormatDate(LocalDate(std::time(nullptr)));
  const struct {
    const char* linkedTo;
    bool finished;
  } cases[] = {{"", true}, {"UNIX1", true}, {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.linkedTo << (c.finished ? " finished" : " cancelled"));
    // Each case adds the same identifier, so the rows of the case before go first; otherwise the
    // cancelled case would find the device the second one added.
    Db().Execute("DELETE FROM Hardware WHERE MachineID = 'HUB9';");
    Db().Execute("DELETE FROM BIOS WHERE MachineID = 'HUB9';");
    Db().Execute("DELETE FROM Comments WHERE MachineID = 'HUB9';");
    ASSERT_NE(Started(), nullptr);
    OnSheet([&](CComputerPropSheet& s) {
      auto& wizard = *s.findChild<QWizard*>();
      // The index chosen here is the Type expected in the new row, 12.
      s.Page(kDlgPageGeneral)->Control<QComboBox>(general::kKind)->setCurrentIndex(12);
      QWidget* identifier = s.Page(kDlgPageGeneral)->Control(general::kIdentifier);
      identifier->setFocus();
      // Typed in lower case, while the queries below look for HUB9.
      QTest::keyClicks(identifier, "hub9");
      QTest::mouseClick(wizard.button(QWizard::NextButton), Qt::LeftButton);
      // QWizard hides Next on its last page, which ends the loop. Each page in between has to
      // accept its values as they stand, or the loop would not end.
      while (wizard.button(QWizard::NextButton)->isVisible())
        QTest::mouseClick(wizard.button(QWizard::NextButton), Qt::LeftButton);
      // Without this click the wizard stays open and OnSheet rejects it, which makes the cancelled
      // case.
      if (c.finished) QTest::mouseClick(wizard.button(QWizard::FinishButton), Qt::LeftButton);
    });
    EXPECT_EQ(RunAddDevice(*document, c.linkedTo, &mainWindow),
              c.finished ? DeviceCommandOutcome::TreeChanged : DeviceCommandOutcome::Nothing);
    if (c.finished) {
      // One string checks four columns: for the second case it is 12|UNIX1|00:00:00| followed by
      // today's date. IFNULL is needed because joining a NULL with || makes the whole result NULL.
      // The action never touches the link box, so LinkedTo comes from the argument of
      // RunAddDevice.
      EXPECT_EQ(Scalar("SELECT Type || '|' || IFNULL(LinkedTo, '') || '|' || ExecutionTime || '|' || LastCheckDate "
                       "FROM Hardware WHERE MachineID = 'HUB9';"),
                std::string("12|") + c.linkedTo + "|00:00:00|" + today);
      EXPECT_EQ(Count("BIOS", "MachineID = 'HUB9'"), 1);
      EXPECT_EQ(Scalar("SELECT BuyDate FROM Comments WHERE MachineID = 'HUB9';"), today);
    } else {
      EXPECT_EQ(Count("Hardware", "MachineID = 'HUB9'"), 0);
    }
    EXPECT_TRUE(prompter.shown.empty());
    document.reset();
  }
}

}  // namespace
}  // namespace trevlo
