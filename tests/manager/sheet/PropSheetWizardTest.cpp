// The add-device wizard: General first, then the pages of the kind chosen,
// and the identifier and link it refuses.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWizard>
#include <ctime>
#include <functional>

#include "manager/sheet/PropPage.h"
#include "manager/sheet/PropPageCollectedIds.h"
#include "manager/sheet/PropPageEnteredIds.h"
#include "manager/sheet/PropPageGeneralIds.h"
#include "manager/sheet/PropPageIds.h"
#include "manager/sheet/PropSheet.h"
#include "platform/DateTime.h"
#include "store/Computer.h"
#include "tests/manager/support/DocumentFixture.h"

namespace trevlo {
namespace {

namespace collected = prop_page_collected_ids;
namespace entered = prop_page_entered_ids;
namespace every_page = prop_page_ids;
namespace general = prop_page_general_ids;

using Pages = std::vector<int>;

// Runs the same dialog class as PropSheetTest, but set up for a new device, over an empty record
// that the test owns. Until Next is pressed on General the wizard has that one page; leaving it
// checks the identifier and the link and then adds the pages for the kind picked. RunWizard blocks
// while the action clicks through the steps. Afterwards the tests compare its result, the fields
// written into the record and the texts the prompter collected.
class PropSheetWizardTest : public test::ManagerTest {
 protected:
  // PC1 and PC10 share their start, so matching by prefix instead of the whole identifier would
  // show. In the link list the root entry is 0 and these devices follow as 1 to 3.
  PropSheetWizardTest() {
    for (const char* id : {"PC1", "PC10", "SWITCH1"})
      Db().Execute("INSERT INTO Hardware (MachineID, Type) VALUES (?, 13);", {CDbValue::Text(id)});
  }

  // Runs the wizard over device with action done inside; a wizard still open afterwards ends with -1.
  int RunWizard(CComputer& device, const std::function<void(CComputerPropSheet&)>& action,
                int accessLevel = 2) {
    // The dialog is gone when this returns, while device belongs to the test and keeps what the
    // pages wrote into it.
    CComputerPropSheet sheet(context, launcher);
    sheet.InitForNewDevice(Db(), device, accessLevel);
    QTimer::singleShot(0, &sheet, [&sheet, action] {
      action(sheet);
      // Finish has already hidden the wizard and set its result; closing it again would replace
      // kSheetFinish with -1.
      if (sheet.isVisible()) sheet.done(-1);
    });
    const int result = sheet.Run();
    return result;
  }

  static QWizard& Wizard(CComputerPropSheet& sheet) { return *sheet.findChild<QWizard*>(); }
  static void Click(CComputerPropSheet& sheet, QWizard::WizardButton which) {
    QTest::mouseClick(Wizard(sheet).button(which), Qt::LeftButton);
  }
  // The buttons shown: B(ack), N(ext), F(inish).
  static std::string Shown(CComputerPropSheet& sheet) {
    // Letters come in the order of the table, so the first page reads "N", a middle one "BN" and
    // the last "BF".
    std::string shown;
    for (const auto& [button, letter] : {std::pair{QWizard::BackButton, 'B'}, std::pair{QWizard::NextButton, 'N'},
                                         std::pair{QWizard::FinishButton, 'F'}})
      if (Wizard(sheet).button(button)->isVisible()) shown += letter;
    return shown;
  }
  static int Current(CComputerPropSheet& sheet) { return sheet.CurrentPage()->TemplateId(); }
  // Adds to the field without clearing it, which suits the empty fields of a new device. Keys sent
  // to a read-only field change nothing.
  static void Type(CComputerPropSheet& sheet, int page, int control, const QString& text) {
    QWidget* edit = sheet.Page(page)->Control(control);
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    QTest::keyClicks(edit, text);
  }
  static QComboBox& List(CComputerPropSheet& sheet, int control) {
    return *sheet.Page(kDlgPageGeneral)->Control<QComboBox>(control);
  }

  test::RecordingLauncher launcher;
};

// Goes through the whole wizard for a computer, a printer and a workgroup, and checks the page
// list before and after the kind is settled.
TEST_F(PropSheetWizardTest, TheKindChosenDecidesThePagesThatFollow) {
  const struct {
    int kind;
    Pages pages;
  } cases[] = {
      {3,
       {kDlgPageGeneral, kDlgPageBios, kDlgPageHardware, kDlgPageOs, kDlgPageManufacturer, kDlgPageWarranty,
        kDlgPageComments}},
      {11, {kDlgPageGeneral, kDlgPageBios, kDlgPageHardware, kDlgPageManufacturer, kDlgPageWarranty, kDlgPageComments}},
      {17, {kDlgPageGeneral, kDlgPageComments}}};
  const std::string today = FormatDate(LocalDate(std::time(nullptr)));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    CComputer device;
    const int result = RunWizard(device, [&](CComputerPropSheet& s) {
      // The kind is not settled yet, so the pages to follow are unknown and only General exists.
      EXPECT_EQ(s.PageTemplates(), Pages{kDlgPageGeneral});
      EXPECT_EQ(s.Page(kDlgPageGeneral)->Control<QGroupBox>(every_page::kGroup)->title(),
                "General Properties of the New Device...");
      EXPECT_EQ(s.Page(kDlgPageGeneral)->Control<QLineEdit>(general::kIdentifier)->text(), "");
      EXPECT_EQ(List(s, general::kKind).currentText(), "Novell Netware Server");
      // Only the kinds entered by hand: the Linux kinds are the agent's.
      EXPECT_EQ(List(s, general::kKind).count(), 18);
      EXPECT_EQ(Shown(s), "N");
      List(s, general::kKind).setCurrentIndex(c.kind);
      Type(s, kDlgPageGeneral, general::kIdentifier, "new-device");
      Click(s, QWizard::NextButton);
      EXPECT_EQ(s.PageTemplates(), c.pages);
      // Starts at 1 because Next has already left General. For kind 17 there are two pages, so the
      // body runs once, clicks nothing, and the wizard is at its end.
      for (size_t i = 1; i < c.pages.size(); ++i) {
        SCOPED_TRACE(c.pages[i]);
        EXPECT_EQ(Current(s), c.pages[i]);
        if (i + 1 < c.pages.size()) {
          EXPECT_EQ(Shown(s), "BN");
          Click(s, QWizard::NextButton);
        }
      }
      EXPECT_EQ(Shown(s), "BF");
      // Comments comes last in all three lists, so the page on show at this point has the location
      // field.
      Type(s, kDlgPageComments, entered::kLocation, "Hall");
      Click(s, QWizard::FinishButton);
    });
    EXPECT_EQ(result, kSheetFinish);
    // Typed in small letters and stored in capitals.
    EXPECT_EQ(device.MachineID, "NEW-DEVICE");
    EXPECT_EQ(device.Type, static_cast<uint32_t>(c.kind));
    EXPECT_EQ(device.LastCheckDate, today);
    EXPECT_EQ(device.LinkedTo, "");
    EXPECT_EQ(device.Comments.Location, "Hall");
    // Never shown, the warranty keeps the reset record's purchase date.
    EXPECT_EQ(device.Comments.BuyDateText(), today);
  }
  EXPECT_TRUE(prompter.shown.empty());
}

// A change of kind after going back empties the record, so values typed for the former kind cannot
// end up in the new device.
TEST_F(PropSheetWizardTest, GoingBackToAnotherKindStartsTheDeviceOver) {
  CComputer device;
  const int result = RunWizard(device, [&](CComputerPropSheet& s) {
    Type(s, kDlgPageGeneral, general::kIdentifier, "box");
    Click(s, QWizard::NextButton);  // Novell: seven pages
    ASSERT_EQ(Current(s), kDlgPageBios);
    Type(s, kDlgPageBios, collected::kSystemManufacturer, "Maker");
    Click(s, QWizard::BackButton);
    EXPECT_EQ(device.BIOS.SystemManufacturer, "Maker");  // Back keeps what was typed

    List(s, general::kKind).setCurrentIndex(12);
    // The record is emptied as soon as the list changes, before Next is pressed.
    EXPECT_EQ(device.BIOS.SystemManufacturer, "");
    Click(s, QWizard::NextButton);
    EXPECT_EQ(s.PageTemplates(), (Pages{kDlgPageGeneral, kDlgPageBios, kDlgPageHardware, kDlgPageManufacturer,
                                        kDlgPageWarranty, kDlgPageComments}));
    // read again from the new record
    EXPECT_EQ(s.Page(kDlgPageBios)->Control<QLineEdit>(collected::kSystemManufacturer)->text(), "");
    Click(s, QWizard::BackButton);
    List(s, general::kKind).setCurrentIndex(17);
    // For a workgroup Next leads straight to Comments, the last page, so Finish can follow at
    // once.
    Click(s, QWizard::NextButton);
    EXPECT_EQ(s.PageTemplates(), (Pages{kDlgPageGeneral, kDlgPageComments}));
    Click(s, QWizard::FinishButton);
  });
  EXPECT_EQ(result, kSheetFinish);
  // The identifier was typed once, before both changes of kind, and still reaches the finished
  // record.
  EXPECT_EQ(device.MachineID, "BOX");
  EXPECT_EQ(device.Type, 17u);
  EXPECT_EQ(device.BIOS.SystemManufacturer, "");
}

TEST_F(PropSheetWizardTest, GeneralRefusesAMissingOrTakenIdentifierAndAMissingLink) {
  const QString missing = test::Module().String(general::kStringIdentifierRequired);
  const QString taken = test::Module().String(general::kStringIdentifierExists);
  // This text follows each refusal: after the message about the identifier, or alone when only the
  // link is at fault.
  const QString unsaved = test::Module().String(1004);
  // Identifiers are compared whole and in any letter case. The name of the root entry counts as
  // taken too, since a device called that could not be told from it in the link list.
  const struct {
    const char* typed;
    const char* linkedTo;  // preset by the caller
    int accessLevel;
    std::vector<QString> messages;  // none: General moves on
  } cases[] = {
      {"", "", 2, {missing, unsaved}},
      {"pc1", "", 2, {taken, unsaved}},
      {"Switch1", "", 2, {taken, unsaved}},
      {"network map (root node)", "", 2, {taken, unsaved}},
      {"PC", "", 2, {}},                  // only the start of a device's identifier
      {"NEW", "pc10", 2, {}},             // the preset link found in any letter case
      {"NEW", "GONE", 2, {unsaved}},      // a preset link that matches no entry
      {"NEW", "", 0, {missing, unsaved}},  // a view-only operator types nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.typed << " / " << c.linkedTo << " level " << c.accessLevel);
    prompter.shown.clear();
    CComputer device;
    device.LinkedTo = c.linkedTo;
    RunWizard(
        device,
        [&](CComputerPropSheet& s) {
          Type(s, kDlgPageGeneral, general::kIdentifier, c.typed);
          Click(s, QWizard::NextButton);
          EXPECT_EQ(prompter.Texts(), c.messages);
          // The kind is left at its default, whose second page is BIOS; a refusal keeps the wizard
          // on General.
          EXPECT_EQ(Current(s), c.messages.empty() ? kDlgPageBios : kDlgPageGeneral);
          // Two messages mean that the identifier was refused, and the focus must return to its
          // field. A refused link gives one message, and the focus is not checked.
          if (c.messages.size() == 2) {  // back to the identifier
            EXPECT_EQ(s.focusWidget(), s.Page(kDlgPageGeneral)->Control(general::kIdentifier));
          }
        },
        c.accessLevel);
    if (c.messages.empty()) {
      // The link takes the spelling of the list entry, so the preset pc10 is stored as PC10.
      EXPECT_EQ(device.LinkedTo, std::string(c.linkedTo).empty() ? "" : "PC10");
    }
  }
}

// An unmatched link blocks only as long as nothing is picked; the same wizard then goes on to its
// end.
TEST_F(PropSheetWizardTest, APickedLinkLetsAnUnmatchedPresetThrough) {
  CComputer device;
  device.LinkedTo = "GONE";
  const int result = RunWizard(device, [&](CComputerPropSheet& s) {
    EXPECT_EQ(List(s, general::kLink).currentIndex(), -1);
    Type(s, kDlgPageGeneral, general::kIdentifier, "NEW");
    Click(s, QWizard::NextButton);
    EXPECT_EQ(Current(s), kDlgPageGeneral);
    // Entry 3 is SWITCH1, after the root entry, PC1 and PC10.
    List(s, general::kLink).setCurrentIndex(3);
    Click(s, QWizard::NextButton);
    EXPECT_EQ(Current(s), kDlgPageBios);
    while (Wizard(s).button(QWizard::NextButton)->isVisible()) Click(s, QWizard::NextButton);
    Click(s, QWizard::FinishButton);
  });
  EXPECT_EQ(result, kSheetFinish);
  EXPECT_EQ(device.LinkedTo, "SWITCH1");
  // One message in all: the first Next was refused, and the second passed without a word.
  EXPECT_EQ(prompter.Texts(), std::vector<QString>{test::Module().String(1004)});
}

}  // namespace
}  // namespace trevlo
