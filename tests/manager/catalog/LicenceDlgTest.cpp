// The licence dialog on a real database: whose licence it is, adding and
// editing, a vendor without applications, and OK and Cancel.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "manager/catalog/LicenceDlg.h"
#include "manager/catalog/LicenceDlgIds.h"
#include "manager/shell/CommandIds.h"
#include "tests/manager/support/ManagerFixture.h"

namespace trevlo {
namespace {

using namespace licence_dlg_ids;

// Drives CLicenceDlg through its Qt controls and checks what the user sees, which messages come up
// and which row ends up in Licences. The constructor seeds a vendor with three applications and
// one with none, then sets triggers that log to Writes. A test builds the dialog from a vendor,
// application and licence id, where licence 0 adds and another id edits, and works it with Type
// and Press. It then reads result(), the messages in prompter.shown and the database. Answers have
// to be put into the prompter before the press that asks.
class LicenceDlgTest : public test::ManagerTest {
 protected:
  LicenceDlgTest() {
    // The double quotes must come through unchanged in the group caption, unlike those typed into
    // the comments, which are stored as single quotes.
    Db().Execute("INSERT INTO Vendors (Name) VALUES ('Acme \"Soft\"');");
    // Read before the next INSERT, which replaces the last id.
    acme = static_cast<long>(Db().LastInsertId());
    Db().Execute("INSERT INTO Vendors (Name) VALUES ('Empty Inc');");
    empty = static_cast<long>(Db().LastInsertId());
    writer = AddApp("Writer", "1.0");
    // Added in another order than the dialog has to list them: Draw 2.0 goes in before Draw 1.5,
    // and Writer before both.
    draw2 = AddApp("Draw", "2.0");
    draw15 = AddApp("Draw", "1.5");
    Db().Execute("CREATE TABLE Writes (n INTEGER);");
    // SQLite fires this for every updated row even when the new values equal the old ones, so a
    // needless UPDATE shows up as well.
    Db().Execute("CREATE TRIGGER OnUpdate AFTER UPDATE ON Licences BEGIN INSERT INTO Writes VALUES (1); END;");
    Db().Execute("CREATE TRIGGER OnInsert AFTER INSERT ON Licences BEGIN INSERT INTO Writes VALUES (1); END;");
  }
  // Adds the application to acme, so acme must have its id before the first call.
  long AddApp(const std::string& name, const std::string& version) {
    Db().Execute("INSERT INTO Apps (VendorID, Name, Version, Filename) VALUES (?, ?, ?, 'x.exe');",
                 {CDbValue::Int(acme), CDbValue::Text(name), CDbValue::Text(version)});
    return static_cast<long>(Db().LastInsertId());
  }
  long Writes() { return Count("Writes"); }
  // AppID, BuyDate, Copies, Required and Comments of the one licence.
  std::string OnlyLicence() {
    // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile in a
    // function that returns one.
    EXPECT_EQ(Count("Licences"), 1);
    // Joining NULL with || makes the whole text NULL, so a missing BuyDate is turned into the word
    // null. The other columns have no such guard and must hold a value. A full result looks like
    // AppID|2022-12-31|7|1|old.
    return Scalar(
        "SELECT AppID || '|' || ifnull(BuyDate, 'null') || '|' || Copies || '|' || Required || '|' || Comments "
        "FROM Licences;");
  }
  static QStringList Entries(const CLicenceDlg& dialog) {
    QStringList entries;
    const auto* list = dialog.Control<QComboBox>(kApplications);
    for (int i = 0; i < list->count(); ++i) entries << list->itemText(i);
    return entries;
  }
  static QString Selected(const CLicenceDlg& dialog) { return dialog.Control<QComboBox>(kApplications)->currentText(); }
  // Replaces the content of a control. The lookup as QLineEdit fails for the comments, which are
  // then taken as a QPlainTextEdit. Keys are sent one by one so that input filtering applies as it
  // does for a user; setText() would bypass a validator.
  static void Type(CLicenceDlg& dialog, int id, const QString& text) {
    if (auto* edit = dialog.Control<QLineEdit>(id)) {
      edit->clear();
      QTest::keyClicks(edit, text);
    } else {
      auto* comments = dialog.Control<QPlainTextEdit>(id);
      comments->clear();
      QTest::keyClicks(comments, text);
    }
  }
  // Button 1 is OK and button 2 is Cancel.
  static void Press(CLicenceDlg& dialog, int button) {
    QTest::mouseClick(dialog.Control<QPushButton>(button), Qt::LeftButton);
  }

  long acme = 0, empty = 0, writer = 0, draw2 = 0, draw15 = 0;
};

TEST_F(LicenceDlgTest, AddOffersTheVendorsApplicationsAndSavesTheLicence) {
  // Vendor 0 leaves it to the application to tell the vendor. Application 0 leaves the first entry
  // of the list selected, which is Draw 1.5.
  const struct {
    const char* caller;
    long vendor, app;
    QString selected;
  } callers[] = {
      {"add licences", acme, 0, "Draw version 1.5"},
      {"add licences for an application", 0, writer, "Writer version 1.0"},
      {"both given", acme, draw2, "Draw version 2.0"},
  };
  for (const auto& c : callers) {
    // OnlyLicence() expects exactly one row, and each pass adds one.
    Db().Execute("DELETE FROM Licences;");
    CLicenceDlg dialog(context, Catalog(), c.vendor, c.app, 0, nullptr);
    ASSERT_TRUE(dialog.IsReady()) << c.caller;
    // open() returns at once, whereas exec() would block before the test could type or click.
    dialog.open();
    EXPECT_EQ(dialog.Control<QGroupBox>(kGroup)->title(), context.module.Format(kStringAddCaption, {"Acme \"Soft\""}))
        << c.caller;
    // Ordered by name and then version, not by the order of insertion.
    EXPECT_EQ(Entries(dialog), QStringList({"Draw version 1.5", "Draw version 2.0", "Writer version 1.0"}));
    EXPECT_EQ(Selected(dialog), c.selected) << c.caller;
    EXPECT_EQ(dialog.Control<QDateEdit>(kBuyDate)->date(), QDate::currentDate());
    EXPECT_TRUE(dialog.Control<QCheckBox>(kRequired)->isChecked());
    // The defaults filled in for a new licence do not count as a change.
    EXPECT_FALSE(dialog.IsModified());

    Type(dialog, kCopies, "1x2-5");  // digits only
    EXPECT_EQ(dialog.Control<QLineEdit>(kCopies)->text(), "125");
    // Double quotes are saved as single ones, so the row must read site 'A'.
    Type(dialog, kComments, "site \"A\"");
    Press(dialog, 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.caller;
    // Without a given application, OK must save the preselected one.
    const long app = c.app ? c.app : draw15;
    EXPECT_EQ(OnlyLicence(), std::to_string(app) + "|" + QDate::currentDate().toString("yyyy-MM-dd").toStdString() +
                                 "|125|1|site 'A'");
  }
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(LicenceDlgTest, EditShowsTheLicenceAndUpdatesIt) {
  Db().Execute(
      "INSERT INTO Licences (AppID, BuyDate, Copies, Required, Comments) VALUES (?, '2021-03-04', 7, 0, 'old');",
      {CDbValue::Int(draw2)});
  const long id = static_cast<long>(Db().LastInsertId());
  // The INSERT above has fired OnInsert; without this, Writes() would be 2 after the dialog's
  // single update.
  Db().Execute("DELETE FROM Writes;");
  CLicenceDlg dialog(context, Catalog(), acme, draw2, id, nullptr);
  dialog.open();
  EXPECT_EQ(dialog.Control<QGroupBox>(kGroup)->title(), context.module.Format(kStringEditCaption, {"Acme \"Soft\""}));
  EXPECT_EQ(Selected(dialog), "Draw version 2.0");
  EXPECT_EQ(dialog.Control<QDateEdit>(kBuyDate)->date(), QDate(2021, 3, 4));
  EXPECT_EQ(dialog.Control<QLineEdit>(kCopies)->text(), "7");
  EXPECT_FALSE(dialog.Control<QCheckBox>(kRequired)->isChecked());
  EXPECT_EQ(dialog.Control<QPlainTextEdit>(kComments)->toPlainText(), "old");
  EXPECT_FALSE(dialog.IsModified());

  // Another reference application and date; the licence is now required.
  QTest::keyClick(dialog.Control<QComboBox>(kApplications), Qt::Key_Down);
  // A date set from code must be saved like one the user picks.
  dialog.Control<QDateEdit>(kBuyDate)->setDate(QDate(2022, 12, 31));
  QTest::keyClick(dialog.Control<QCheckBox>(kRequired), Qt::Key_Space);
  Press(dialog, 1);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // Key_Down moved the selection one entry on, from Draw 2.0 to Writer. The 7 copies and the
  // comment were not touched and must survive the update.
  EXPECT_EQ(OnlyLicence(), std::to_string(writer) + "|2022-12-31|7|1|old");
  // The three changes go to the database in one UPDATE.
  EXPECT_EQ(Writes(), 1);
}

TEST_F(LicenceDlgTest, EditShowsWhatIsStoredAndSavesItBackWhenChanged) {
  // Each row is loaded, shown and saved back with a new comment. In the last one all three values
  // are NULL: the box is unticked, the copies are empty and the date is blank. Saving turns Copies
  // and Required into 0 but leaves BuyDate NULL, so the row reads AppID|null|0|0|y.
  const struct {
    const char* required;
    bool ticked;
    const char* copies;
    const char* bought;  // null: the picker is blank and the licence stays without a date
  } stored[] = {{"1", true, "12", "1999-12-31"}, {"0", false, "0", "1999-12-31"}, {"NULL", false, "", "null"}};
  for (const auto& s : stored) {
    Db().Execute("DELETE FROM Licences;");
    // An empty copies string stands for NULL here. Copies and Required are written into the
    // statement as text, while the application and the date are bound.
    Db().Execute(std::string("INSERT INTO Licences (AppID, BuyDate, Copies, Required, Comments) VALUES (?, ?, ") +
                     (*s.copies ? s.copies : "NULL") + ", " + s.required + ", 'x');",
                 {CDbValue::Int(writer), s.bought == std::string("null") ? CDbValue::Null() : CDbValue::Date(s.bought)});
    const long id = static_cast<long>(Db().LastInsertId());
    // The application alone tells whose licence it is.
    CLicenceDlg dialog(context, Catalog(), 0, writer, id, nullptr);
    dialog.open();
    EXPECT_EQ(dialog.windowTitle(), context.module.String(kStringAppTitle));
    EXPECT_EQ(Selected(dialog), "Writer version 1.0");
    EXPECT_EQ(dialog.Control<QCheckBox>(kRequired)->isChecked(), s.ticked) << s.required;
    EXPECT_EQ(dialog.Control<QLineEdit>(kCopies)->text(), s.copies) << s.required;
    const auto* date = dialog.Control<QDateEdit>(kBuyDate);
    // A blank picker shows a single space. Otherwise the date is formatted with the picker's own
    // display format, so the check does not depend on the locale.
    EXPECT_EQ(date->text(), s.bought == std::string("null") ? " " : date->date().toString(date->displayFormat()));
    if (s.bought != std::string("null")) {
      EXPECT_EQ(date->date(), QDate(1999, 12, 31));
    }
    // Some change is needed, since OK on an unchanged dialog saves nothing.
    Type(dialog, kComments, "y");
    Press(dialog, 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(OnlyLicence(), std::to_string(writer) + "|" + s.bought + "|" + (*s.copies ? s.copies : "0") + "|" +
                                 (s.ticked ? "1" : "0") + "|y");
    // The id must stay the same: the licence is updated in place, not deleted and added again.
    EXPECT_EQ(Scalar("SELECT LicenceID FROM Licences;"), std::to_string(id));
  }
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(LicenceDlgTest, ALicenceNotRequiredIsStoredSo) {
  CLicenceDlg dialog(context, Catalog(), acme, 0, 0, nullptr);
  dialog.open();
  Type(dialog, kCopies, "40");
  // The box starts ticked for a new licence, so one Space clears it.
  QTest::keyClick(dialog.Control<QCheckBox>(kRequired), Qt::Key_Space);
  Press(dialog, 1);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // Nothing after the last bar means the untouched comments are stored as an empty string; a NULL
  // would have made the whole joined text NULL.
  EXPECT_EQ(OnlyLicence(), std::to_string(draw15) + "|" + QDate::currentDate().toString("yyyy-MM-dd").toStdString() +
                               "|40|0|");
}

TEST_F(LicenceDlgTest, AVendorWithoutApplicationsCannotHaveALicence) {
  CLicenceDlg dialog(context, Catalog(), empty, 0, 0, nullptr);
  EXPECT_FALSE(dialog.IsReady());
  // Must return on its own with Rejected; if the dialog were shown, exec() would wait for input
  // that this test never sends.
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, context.module.Format(kStringNoApplication, {"Empty Inc"}));
  EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Warning);
  EXPECT_EQ(Count("Licences"), 0);
}

TEST_F(LicenceDlgTest, AVendorThatCannotBeFoundIsAGeneralFailure) {
  // An unknown vendor, an unknown application, and neither given. The first two rely on 999 being
  // an id that no row has.
  const struct {
    long vendor, app;
  } cases[] = {{999, 0}, {0, 999}, {0, 0}};
  for (const auto& c : cases) {
    // The prompter is shared by the passes, so it is emptied to let the size check count one
    // message per dialog.
    prompter.shown.clear();
    CLicenceDlg dialog(context, Catalog(), c.vendor, c.app, 0, nullptr);
    EXPECT_FALSE(dialog.IsReady());
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(prompter.shown[0].text, context.module.Format(1223, {"The vendor of the licence cannot be found."}));
  }
}

TEST_F(LicenceDlgTest, OKWithoutAChangeWritesNothingAndCancelAsksOnlyAfterOne) {
  Db().Execute("INSERT INTO Licences (AppID, Copies, Required) VALUES (?, 3, 1);", {CDbValue::Int(writer)});
  const long id = static_cast<long>(Db().LastInsertId());
  Db().Execute("DELETE FROM Writes;");
  // Licence 0 covers adding and id covers editing; both must behave the same while nothing is
  // changed.
  for (long licence : {0L, id}) {
    CLicenceDlg dialog(context, Catalog(), acme, 0, licence, nullptr);
    dialog.open();
    Press(dialog, 1);
    // OK without a change ends as Rejected, so a caller that goes by the result does not take it
    // for a save.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    CLicenceDlg cancelled(context, Catalog(), acme, 0, licence, nullptr);
    cancelled.open();
    Press(cancelled, 2);
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
  }
  EXPECT_TRUE(prompter.shown.empty());

  CLicenceDlg dialog(context, Catalog(), acme, writer, id, nullptr);
  dialog.open();
  Type(dialog, kCopies, "4");
  // Used up in order: No at the first Cancel keeps the dialog open, Yes at the second closes it
  // and drops the 4 copies.
  prompter.answers = {MessageAnswer::No, MessageAnswer::Yes};
  Press(dialog, 2);
  EXPECT_TRUE(dialog.isVisible());
  Press(dialog, 2);
  EXPECT_FALSE(dialog.isVisible());
  ASSERT_EQ(prompter.shown.size(), 2u);
  EXPECT_EQ(prompter.shown[0].text, context.module.String(kStringCancelChanges));
  EXPECT_EQ(Writes(), 0);
}

TEST_F(LicenceDlgTest, EveryLanguageHasTheControlsAndCaptions) {
  Db().Execute("INSERT INTO Licences (AppID, Copies, Required) VALUES (?, 3, 1);", {CDbValue::Int(writer)});
  const long id = static_cast<long>(Db().LastInsertId());
  for (const char* file : {"TrevloLangENG.dll", "TrevloLangFRA.dll", "TrevloLangESP.dll"}) {
    // The language module changes but the prompter is the fixture's, so the final check covers the
    // messages of every dialog built here.
    const CManagerContext language{test::Module(file), prompter};
    for (long licence : {0L, id}) {
      CLicenceDlg dialog(language, Catalog(), acme, writer, licence, nullptr);
      // ASSERT stops the test here, because the lines below dereference the controls without a
      // check.
      ASSERT_TRUE(dialog.HasTemplate()) << file;
      EXPECT_EQ(dialog.windowTitle(), language.module.String(kStringAppTitle)) << file;
      EXPECT_EQ(dialog.Control<QGroupBox>(kGroup)->title(),
                language.module.Format(licence ? kStringEditCaption : kStringAddCaption, {"Acme \"Soft\""}))
          << file;
      EXPECT_EQ(Selected(dialog), "Writer version 1.0") << file;
      for (int control : {int{kBuyDate}, int{kCopies}, int{kRequired}, int{kComments}})
        EXPECT_NE(dialog.Control(control), nullptr) << file << " " << control;
    }
  }
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(LicenceDlgTest, ADatabaseErrorOnOKIsReportedAndTheDialogStaysOpen) {
  // Makes SQLite refuse the INSERT and undo the statement. The text given to RAISE becomes the
  // error message that the dialog has to pass on.
  Db().Execute("CREATE TRIGGER Refuse BEFORE INSERT ON Licences BEGIN SELECT RAISE(ABORT, 'no more licences'); END;");
  CLicenceDlg dialog(context, Catalog(), acme, 0, 0, nullptr);
  dialog.open();
  // Without a change OK would never reach the database, and the trigger would not fire.
  Type(dialog, kCopies, "9");
  Press(dialog, 1);
  EXPECT_TRUE(dialog.isVisible());
  // The input is still there after the failure, so the user can try again.
  EXPECT_EQ(dialog.Control<QLineEdit>(kCopies)->text(), "9");
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_TRUE(prompter.shown[0].text.contains("no more licences")) << prompter.shown[0].text.toStdString();
  EXPECT_EQ(Count("Licences"), 0);
}

}  // namespace
}  // namespace trevlo
