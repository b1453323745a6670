// The vendor dialog on a real database: the similar-vendor test and its
// question, adding, editing, and what OK and Cancel do when nothing or
// something changed.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "manager/catalog/VendorDlg.h"
#include "manager/catalog/VendorDlgIds.h"
#include "manager/shell/CommandIds.h"
#include "tests/manager/support/ManagerFixture.h"

namespace trevlo {
namespace {

using namespace vendor_dlg_ids;

// Drives CVendorDlg through its controls and checks the similar-vendor search, the questions asked
// and the rows written to Vendors. The constructor replaces the vendors with five known names and
// then sets triggers that log each later change to Writes. Tests build the dialog from a vendor id
// and a preset name, where id 0 adds and another id edits, and work it with Type and Press. They
// then compare result(), Name(), the messages in prompter.shown and the table. Answers to
// questions must be set before the press that raises them.
class VendorDlgTest : public test::ManagerTest {
 protected:
  VendorDlgTest() {
    // The search looks through the stored vendors, so any others in the database could change
    // which name it finds.
    Db().Execute("DELETE FROM Vendors;");
    // Deliberately not in name order: Acme goes in last but sorts first, which tells a search in
    // name order from one in row order.
    for (const char* name : {"Borland", "Acme Software", "Zeta: Systems", "müller gmbh", "Acme"})
      Db().Execute("INSERT INTO Vendors (Name, Comments) VALUES (?, 'old');", {CDbValue::Text(name)});
    // Every statement that changes Vendors leaves a line here.
    Db().Execute("CREATE TABLE Writes (n INTEGER);");
    // Set after the five vendors are in, so Writes starts at 0 and tests need not clear it.
    Db().Execute("CREATE TRIGGER OnUpdate AFTER UPDATE ON Vendors BEGIN INSERT INTO Writes VALUES (1); END;");
    Db().Execute("CREATE TRIGGER OnInsert AFTER INSERT ON Vendors BEGIN INSERT INTO Writes VALUES (1); END;");
  }
  long Writes() { return Count("Writes"); }
  // COLLATE BINARY asks for the exact spelling, whatever collation the column has.
  long IdOf(const std::string& name) {
    return std::stol(Scalar("SELECT VendorID FROM Vendors WHERE Name = ? COLLATE BINARY;", {CDbValue::Text(name)}));
  }

  // Clears the control and types the text key by key, as a user would. A control that is not a
  // QLineEdit is taken to be the comments box.
  static void Type(CVendorDlg& dialog, int control, const QString& text) {
    if (auto* edit = dialog.Control<QLineEdit>(control)) {
      edit->clear();
      QTest::keyClicks(edit, text);
    } else {
      auto* comments = dialog.Control<QPlainTextEdit>(control);
      comments->clear();
      QTest::keyClicks(comments, text);
    }
  }
  // Button 1 is OK and button 2 is Cancel.
  static void Press(CVendorDlg& dialog, int button) {
    QTest::mouseClick(dialog.Control<QPushButton>(button), Qt::LeftButton);
  }
};

TEST_F(VendorDlgTest, FindSimilarVendorComparesUpperCasedNamesWithoutPunctuation) {
  // Two names are similar when, upper-cased and without punctuation, either contains the other.
  // For example Z.e,t;a: s.y.s becomes ZETA SYS, which is part of ZETA SYSTEMS. Blanks count, so
  // Zeta Systems with two blanks finds nothing.
  const struct {
    std::string name;
    std::optional<std::string> similar;
  } cases[] = {
      {"Acme Software, Inc.", "Acme"},      // contains two vendors: the first in name order
      {"Bor;land Int'l", "Borland"},        // the new name contains an existing one
      {"orla", "Borland"},                  // a part of an existing name
      {"ZETA SYSTEMS", "Zeta: Systems"},    // case and a colon
      {"Z.e,t;a: s.y.s", "Zeta: Systems"},  // every removed character
      {"MÜLLER", "müller gmbh"},            // letters beyond ASCII change case too
      {"Zeta  Systems", std::nullopt},      // blanks stay
      {"Delta", std::nullopt},
      {"", "Acme"},  // an empty name is in every name
  };
  for (const auto& c : cases) EXPECT_EQ(CVendorDlg::FindSimilarVendor(Catalog(), c.name), c.similar) << c.name;
}

TEST_F(VendorDlgTest, AddingALikeVendorAsksFirstAndNoCancels) {
  const struct {
    MessageAnswer answer;
    int result;
    long added;
  } cases[] = {{MessageAnswer::No, QDialog::Rejected, 0}, {MessageAnswer::Yes, QDialog::Accepted, 1}};
  // No comes first and adds nothing, so the second pass starts from the same five vendors.
  for (const auto& c : cases) {
    prompter.shown.clear();
    prompter.answers = {c.answer};
    CVendorDlg dialog(context, Catalog(), 0, "", nullptr);
    dialog.open();
    EXPECT_EQ(dialog.Control<QGroupBox>(kGroup)->title(), context.module.String(kStringAddCaption));
    EXPECT_FALSE(dialog.IsModified());
    // Contains both Acme and Acme Software, so the question has to name Acme, the first in name
    // order. The double quotes are already single ones in the question, as they are in the saved
    // row.
    Type(dialog, kName, "Acme Software, \"Inc.\"");
    Type(dialog, kComments, "new");
    Press(dialog, 1);

    // No does not lead back to the input: the dialog closes as Rejected.
    EXPECT_EQ(dialog.result(), c.result);
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(prompter.shown.size(), 1u);
    // The existing vendor is the first argument and the new name the second.
    EXPECT_EQ(prompter.shown[0].text, context.module.Format(kStringSimilarVendor, {"Acme", "Acme Software, 'Inc.'"}));
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Question);
    EXPECT_EQ(prompter.shown[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(Count("Vendors", "Name = ? AND Comments = 'new'", {CDbValue::Text("Acme Software, 'Inc.'")}), c.added);
    // Name() stays empty unless the vendor was saved.
    EXPECT_EQ(dialog.Name(), c.added ? "Acme Software, 'Inc.'" : "");
  }
}

TEST_F(VendorDlgTest, AddsANewVendorWithoutAQuestion) {
  CVendorDlg dialog(context, Catalog(), 0, "", nullptr);
  dialog.open();
  // Neither contains nor is part of one of the five names, so no question may come up.
  Type(dialog, kName, "Delta \"Tools\"");
  Type(dialog, kComments, "the \"best\"");
  Press(dialog, 1);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_EQ(dialog.Name(), "Delta 'Tools'");
  // The doubled quotes are SQL's way of writing one quote inside a string; the stored name is
  // Delta 'Tools'.
  EXPECT_EQ(Scalar("SELECT Comments FROM Vendors WHERE Name = 'Delta ''Tools''';"), "the 'best'");
}

TEST_F(VendorDlgTest, APresetNameIsSavedByOKAsItStands) {
  CVendorDlg dialog(context, Catalog(), 0, "Quill Press", nullptr);
  dialog.open();
  EXPECT_EQ(dialog.Control<QLineEdit>(kName)->text(), "Quill Press");
  // A preset name counts as a change from the start. Otherwise OK without typing would close the
  // dialog and save nothing.
  EXPECT_TRUE(dialog.IsModified());
  Press(dialog, 1);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Name(), "Quill Press");
  EXPECT_EQ(Count("Vendors", "Name = 'Quill Press'"), 1);
}

TEST_F(VendorDlgTest, EditShowsTheVendorAndUpdatesItWithoutTheSimilarityTest) {
  const long id = IdOf("Borland");
  // With a vendor id the preset name has no effect; the stored name is shown.
  CVendorDlg dialog(context, Catalog(), id, "ignored", nullptr);
  dialog.open();
  EXPECT_EQ(dialog.Control<QGroupBox>(kGroup)->title(), context.module.String(kStringEditCaption));
  EXPECT_EQ(dialog.Control<QLineEdit>(kName)->text(), "Borland");
  EXPECT_EQ(dialog.Control<QPlainTextEdit>(kComments)->toPlainText(), "old");
  EXPECT_FALSE(dialog.IsModified());
  // Contains Acme, which would raise the question when adding. Editing skips that test, so the
  // prompter must stay empty.
  Type(dialog, kName, "Acme Borland");
  Type(dialog, kComments, "renamed");
  Press(dialog, 1);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_EQ(dialog.Name(), "Acme Borland");
  EXPECT_EQ(Scalar("SELECT Name || '/' || Comments FROM Vendors WHERE VendorID = ?;", {CDbValue::Int(id)}),
            "Acme Borland/renamed");
  // Name and comments are saved by one UPDATE.
  EXPECT_EQ(Writes(), 1);
}

TEST_F(VendorDlgTest, OKWithoutAChangeWritesNothing) {
  // Covers an empty new vendor and an existing one. The empty name would count as similar to Acme,
  // so OK must notice that nothing changed before it asks.
  for (long id : {0L, IdOf("Acme")}) {
    CVendorDlg dialog(context, Catalog(), id, "", nullptr);
    dialog.open();
    Press(dialog, 1);
    EXPECT_EQ(dialog.result(), QDialog::Rejected) << id;
  }
  EXPECT_EQ(Writes(), 0);
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(VendorDlgTest, CancelAsksOnlyAfterAChangeAndNoKeepsTheDialog) {
  CVendorDlg unchanged(context, Catalog(), IdOf("Acme"), "", nullptr);
  unchanged.open();
  Press(unchanged, 2);
  EXPECT_EQ(unchanged.result(), QDialog::Rejected);
  EXPECT_TRUE(prompter.shown.empty());

  CVendorDlg dialog(context, Catalog(), IdOf("Acme"), "", nullptr);
  dialog.open();
  Type(dialog, kComments, "changed");
  // No answers the Cancel button and Yes answers the Escape key further down.
  prompter.answers = {MessageAnswer::No, MessageAnswer::Yes};
  Press(dialog, 2);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.Control<QPlainTextEdit>(kComments)->toPlainText(), "changed");
  // Escape takes the same way as Cancel: it asks because there are changes, and the Yes closes the
  // dialog.
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  // One question for each attempt to leave; the unchanged dialog above added none.
  ASSERT_EQ(prompter.shown.size(), 2u);
  EXPECT_EQ(prompter.shown[1].text, context.module.String(kStringCancelChanges));
  EXPECT_EQ(prompter.shown[1].icon, MessageIcon::Question);
  EXPECT_EQ(Writes(), 0);
}

TEST_F(VendorDlgTest, ADatabaseErrorOnOKIsReportedAndTheDialogStaysOpen) {
  // Refuses the INSERT with a text that can be recognised in the message.
  Db().Execute("CREATE TRIGGER Refuse BEFORE INSERT ON Vendors BEGIN SELECT RAISE(ABORT, 'vendors are frozen'); END;");
  CVendorDlg dialog(context, Catalog(), 0, "", nullptr);
  dialog.open();
  Type(dialog, kName, "Delta");
  Press(dialog, 1);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.Control<QLineEdit>(kName)->text(), "Delta");
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Error);
  EXPECT_TRUE(prompter.shown[0].text.contains("vendors are frozen")) << prompter.shown[0].text.toStdString();

  // Once the database takes it, OK saves what was typed.
  Db().Execute("DROP TRIGGER Refuse;");
  // The same dialog is used again. The failed OK must leave it marked as changed, or this press
  // would close it as Rejected.
  Press(dialog, 1);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(Count("Vendors", "Name = 'Delta'"), 1);
}

TEST_F(VendorDlgTest, EveryLanguageHasTheControlsAndCaptions) {
  for (const char* file : {"TrevloLangENG.dll", "TrevloLangFRA.dll", "TrevloLangESP.dll"}) {
    const CManagerContext language{test::Module(file), prompter};
    // Id 0 takes the caption for adding and an empty name; the id of Acme takes the caption for
    // editing and the stored name.
    for (long id : {0L, IdOf("Acme")}) {
      CVendorDlg dialog(language, Catalog(), id, "", nullptr);
      // Stops the test if the template is missing, since the checks below dereference its
      // controls.
      ASSERT_TRUE(dialog.HasTemplate()) << file;
      EXPECT_EQ(dialog.windowTitle(), language.module.String(kStringAppTitle)) << file;
      EXPECT_EQ(dialog.Control<QGroupBox>(kGroup)->title(),
                language.module.String(id ? kStringEditCaption : kStringAddCaption))
          << file;
      // The limit of 50 characters must hold in all three languages.
      EXPECT_EQ(dialog.Control<QLineEdit>(kName)->maxLength(), 50) << file;
      EXPECT_EQ(dialog.Control<QLineEdit>(kName)->text(), id ? "Acme" : "") << file;
      EXPECT_NE(dialog.Control<QPlainTextEdit>(kComments), nullptr) << file;
    }
  }
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(VendorDlgTest, AVendorThatCannotBeReadClosesTheDialog) {
  // Makes reading the vendor fail. The id passed below only has to be other than 0, so that the
  // dialog tries to read at all.
  Db().Execute("DROP TABLE Vendors;");
  CVendorDlg dialog(context, Catalog(), 3, "", nullptr);
  EXPECT_FALSE(dialog.IsReady());
  // Must return without input; a dialog that was shown would leave the test waiting here.
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Error);
}

}  // namespace
}  // namespace trevlo
