// The operator dialog on a real database: adding, editing, the checks of OK
// and the profile a non-administrator may change.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "manager/document/ManagerDoc.h"
#include "manager/shell/CommandIds.h"
#include "manager/ui/OperatorDlg.h"
#include "manager/ui/OperatorDlgIds.h"
#include "store/PasswordHash.h"
#include "tests/manager/support/ManagerFixture.h"

namespace trevlo {
namespace {

using namespace operator_dlg_ids;

// Runs the operator dialog against a real Operators table: an empty identifier opens it for a new
// operator, an existing one for editing, and a flag says whether an administrator is at work.
// Tests fill the controls as a user would, press OK or Cancel, and compare the dialog's result,
// the prompter's messages and the stored columns. Two triggers log inserts and updates in Writes;
// a test reads that count after its own AddOperator, which is logged too, and again at the end.
// Answers to questions must be queued in the prompter before the button is pressed.
class OperatorDlgTest : public test::ManagerTest {
 protected:
  OperatorDlgTest() {
    // Every statement that changes Operators leaves a line here, so a test
    // tells "nothing written" from "the same values written again".
    Db().Execute("CREATE TABLE Writes (n INTEGER);");
    Db().Execute("CREATE TRIGGER OnUpdate AFTER UPDATE ON Operators BEGIN INSERT INTO Writes VALUES (1); END;");
    Db().Execute("CREATE TRIGGER OnInsert AFTER INSERT ON Operators BEGIN INSERT INTO Writes VALUES (1); END;");
  }
  long Writes() { return Count("Writes"); }

  void AddOperator(const std::string& id, const std::string& password, int64_t level,
                   const std::string& comments = "") {
    Db().Execute(
        "INSERT INTO Operators (OperatorID, OperatorPassword, OperatorFirstName, OperatorLastName, "
        "OperatorAccess, OperatorComments) VALUES (?, ?, 'Jane', 'Doe', ?, ?);",
        {CDbValue::Text(id), CDbValue::Text(HashPassword(password)), CDbValue::Int(level), CDbValue::Text(comments)});
  }
  // The column name is joined into the SQL because a placeholder can stand for a value but not for
  // a name; callers pass fixed column names.
  std::string Column(const std::string& column, const std::string& id) {
    return Scalar("SELECT " + column + " FROM Operators WHERE OperatorID = ?;", {CDbValue::Text(id)});
  }

  // Control gives null when the control is not of the requested class, which sends the comments to
  // the plain text branch. Clearing first makes the text replace a loaded value, and an empty text
  // just blanks the control.
  static void Type(COperatorDlg& dialog, int control, const QString& text) {
    if (auto* edit = dialog.Control<QLineEdit>(control)) {
      edit->clear();
      QTest::keyClicks(edit, text);
    } else {
      auto* comments = dialog.Control<QPlainTextEdit>(control);
      comments->clear();
      QTest::keyClicks(comments, text);
    }
  }
  static void PressOK(COperatorDlg& dialog) {
    QTest::mouseClick(dialog.Control<QPushButton>(kOkButton), Qt::LeftButton);
  }
  static void PressCancel(COperatorDlg& dialog) {
    QTest::mouseClick(dialog.Control<QPushButton>(kCancelButton), Qt::LeftButton);
  }
  // Chooses a level with the keyboard, as from the closed list.
  static void ChooseLevel(COperatorDlg& dialog, int level) {
    // Index and level are the same number for the three known levels. A level outside them sits at
    // index 3, so choosing level 0 from there takes three Up presses.
    auto* list = dialog.Control<QComboBox>(kLevel);
    while (list->currentIndex() < level) QTest::keyClick(list, Qt::Key_Down);
    while (list->currentIndex() > level) QTest::keyClick(list, Qt::Key_Up);
  }
  QString Text(int id) const { return context.module.String(id); }
};

TEST_F(OperatorDlgTest, AddsAnOperatorWithAHashedPassword) {
  COperatorDlg dialog(context, COperators(Db()), "", true, nullptr);
  dialog.open();
  EXPECT_EQ(dialog.Control<QGroupBox>(kGroup)->title(), Text(kStringAddCaption));
  EXPECT_EQ(dialog.Control<QComboBox>(kLevel)->currentIndex(), 0);
  EXPECT_EQ(dialog.Control<QComboBox>(kLevel)->count(), 3);
  EXPECT_EQ(dialog.Control<QLineEdit>(kPassword)->echoMode(), QLineEdit::Password);
  // Double quotes are typed into the identifier, last name, password and comments and are stored
  // as apostrophes, so the row is looked up below as j'doe.
  Type(dialog, kIdentifier, "j\"doe");
  Type(dialog, kFirstName, "John");
  Type(dialog, kLastName, "D\"oe");
  Type(dialog, kPassword, "pa\"ss");
  Type(dialog, kConfirmation, "pa\"ss");
  ChooseLevel(dialog, kLevelManager);
  Type(dialog, kComments, "night \"shift\"");
  PressOK(dialog);

  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_EQ(Column("OperatorFirstName", "j'doe"), "John");
  EXPECT_EQ(Column("OperatorLastName", "j'doe"), "D'oe");
  EXPECT_EQ(Column("OperatorAccess", "j'doe"), "1");
  EXPECT_EQ(Column("OperatorComments", "j'doe"), "night 'shift'");
  const std::string stored = Column("OperatorPassword", "j'doe");
  EXPECT_TRUE(IsPasswordHash(stored)) << stored;
  // The quotes are replaced before hashing, so the hash belongs to pa'ss and not to the typed
  // pa"ss.
  EXPECT_TRUE(VerifyPassword("pa'ss", stored));
}

TEST_F(OperatorDlgTest, EditShowsTheProfileButNeverThePassword) {
  AddOperator("jdoe", "pw", 2, "first shift");
  COperatorDlg dialog(context, COperators(Db()), "jdoe", true, nullptr);
  dialog.open();
  EXPECT_EQ(dialog.Control<QGroupBox>(kGroup)->title(), Text(kStringEditCaption));
  EXPECT_EQ(dialog.Control<QLineEdit>(kIdentifier)->text(), "jdoe");
  EXPECT_EQ(dialog.Control<QLineEdit>(kFirstName)->text(), "Jane");
  EXPECT_EQ(dialog.Control<QLineEdit>(kLastName)->text(), "Doe");
  EXPECT_EQ(dialog.Control<QPlainTextEdit>(kComments)->toPlainText(), "first shift");
  EXPECT_EQ(dialog.Control<QComboBox>(kLevel)->currentIndex(), 2);
  // The row does hold a hash; two empty edits stand for "keep the password".
  EXPECT_TRUE(dialog.Control<QLineEdit>(kPassword)->text().isEmpty());
  EXPECT_TRUE(dialog.Control<QLineEdit>(kConfirmation)->text().isEmpty());
  EXPECT_TRUE(dialog.Control(kIdentifier)->isEnabled());
  EXPECT_TRUE(dialog.Control(kLevel)->isEnabled());
  // Filling the controls from the row must not count as a change, or Cancel would ask about edits
  // nobody made.
  EXPECT_FALSE(dialog.IsModified());
}

TEST_F(OperatorDlgTest, EveryLanguageOffersTheSameControlsAndLevels) {
  const QStringList levels = {"Operator (View only)", "Manager (All except manage Operators, Settings, Delete Device)",
                              "Administrator"};
  for (const char* file : {"TrevloLangENG.dll", "TrevloLangFRA.dll", "TrevloLangESP.dll"}) {
    const CManagerContext language{test::Module(file), prompter};
    COperatorDlg dialog(language, COperators(Db()), "Administrator", true, nullptr);
    // Stops here when the module has no dialog template, because the lines below use the controls
    // without a null check.
    ASSERT_TRUE(dialog.HasTemplate()) << file;
    EXPECT_EQ(dialog.Control<QGroupBox>(kGroup)->title(), language.module.String(kStringEditCaption)) << file;
    for (int id : {kIdentifier, kFirstName, kLastName, kPassword, kConfirmation})
      EXPECT_NE(dialog.Control<QLineEdit>(id), nullptr) << id;
    EXPECT_NE(dialog.Control<QPlainTextEdit>(kComments), nullptr) << file;
    QStringList entries;
    for (int i = 0; i < dialog.Control<QComboBox>(kLevel)->count(); ++i)
      entries << dialog.Control<QComboBox>(kLevel)->itemText(i);
    // The entries are the same English texts in the three modules, in the order of the level
    // numbers 0 to 2.
    EXPECT_EQ(entries, levels) << file;
    EXPECT_TRUE(dialog.Control<QPushButton>(kOkButton)->isDefault()) << file;
    EXPECT_NE(dialog.Control<QPushButton>(kCancelButton), nullptr) << file;
  }
}

TEST_F(OperatorDlgTest, AnEditKeepsThePasswordUnlessANewPairIsTyped) {
  AddOperator("jdoe", "pw", 1);
  // Kept as the stored text, so that the rename can be shown to carry over the very same hash and
  // not a new hash of the same password.
  const std::string before = Column("OperatorPassword", "jdoe");
  {
    COperatorDlg dialog(context, COperators(Db()), "jdoe", true, nullptr);
    dialog.open();
    Type(dialog, kLastName, "Smith");
    Type(dialog, kIdentifier, "jsmith");
    PressOK(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  // Changing the identifier renames the row instead of adding one: the old identifier is gone, and
  // the untouched first name and level are found under jsmith.
  EXPECT_EQ(Count("Operators", "OperatorID = 'jdoe'"), 0);
  EXPECT_EQ(Column("OperatorLastName", "jsmith"), "Smith");
  EXPECT_EQ(Column("OperatorFirstName", "jsmith"), "Jane");
  EXPECT_EQ(Column("OperatorAccess", "jsmith"), "1");
  EXPECT_EQ(Column("OperatorPassword", "jsmith"), before);
  {
    COperatorDlg dialog(context, COperators(Db()), "jsmith", true, nullptr);
    dialog.open();
    Type(dialog, kPassword, "New");
    Type(dialog, kConfirmation, "New");
    PressOK(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  const std::string after = Column("OperatorPassword", "jsmith");
  EXPECT_TRUE(VerifyPassword("New", after));
  EXPECT_FALSE(VerifyPassword("pw", after));
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(OperatorDlgTest, OKWithoutAChangeWritesNothing) {
  AddOperator("jdoe", "pw", 1);
  const long writes = Writes();
  COperatorDlg dialog(context, COperators(Db()), "jdoe", true, nullptr);
  dialog.open();
  PressOK(dialog);
  // OK with nothing changed ends like Cancel. The count below would catch even an update that
  // wrote equal values, since the trigger logs that as well.
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(Writes(), writes);
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(OperatorDlgTest, OKRefusesAnIncompleteProfile) {
  AddOperator("jdoe", "pw", 1);
  // Null and empty identifiers differ: for jdoe, null leaves the loaded identifier in place, while
  // an empty text blanks it and brings up the identifier message. When editing, two blank password
  // edits are accepted, but filling just one of them is refused.
  const struct {
    const char* editing;  // empty: a new operator
    bool administrator;
    const char* id;  // typed when not null
    const char* password;
    const char* confirmation;
    int message;
    int focus;
  } cases[] = {
      {"", true, "", "pw", "pw", kStringIdentifierRequired, kIdentifier},
      {"", true, "new", "", "", kStringPasswordRequired, kPassword},
      {"", true, "new", "pw", "PW", kStringConfirmationWrong, kPassword},  // the confirmation is exact
      {"", true, "new", "pw", "", kStringConfirmationWrong, kPassword},
      {"jdoe", true, "", "", "", kStringIdentifierRequired, kIdentifier},
      {"jdoe", true, nullptr, "", "pw", kStringPasswordRequired, kPassword},
      {"jdoe", true, nullptr, "pw", "", kStringConfirmationWrong, kPassword},
      // A non-administrator cannot type an identifier, so he cannot add anyone.
      {"", false, nullptr, "pw", "pw", kStringIdentifierRequired, kIdentifier},
  };
  const long writes = Writes();
  for (const auto& c : cases) {
    prompter.shown.clear();
    COperatorDlg dialog(context, COperators(Db()), c.editing, c.administrator, nullptr);
    dialog.open();
    // Makes sure the profile counts as changed; an untouched one would be closed by OK without
    // reaching the checks.
    Type(dialog, kFirstName, "Ann");
    if (c.id) Type(dialog, kIdentifier, c.id);
    Type(dialog, kPassword, c.password);
    Type(dialog, kConfirmation, c.confirmation);
    PressOK(dialog);
    const std::string what =
        std::string(c.editing) + "/" + (c.id ? c.id : "-") + "/" + c.password + "/" + c.confirmation;
    EXPECT_EQ(prompter.Texts(), std::vector<QString>{Text(c.message)}) << what;
    EXPECT_EQ(prompter.shown.front().icon, MessageIcon::Warning) << what;
    // A disabled control cannot take the focus. That is the last case, where the identifier is
    // closed to a non-administrator and the focus is left unchecked.
    if (dialog.Control(c.focus)->isEnabled()) {
      EXPECT_EQ(dialog.focusWidget(), dialog.Control(c.focus)) << what;
    }
    EXPECT_TRUE(dialog.isVisible()) << what;
  }
  EXPECT_EQ(Writes(), writes);
}

TEST_F(OperatorDlgTest, ADuplicateIdentifierIsReportedAndTheDialogStaysOpen) {
  COperatorDlg dialog(context, COperators(Db()), "", true, nullptr);
  dialog.open();
  Type(dialog, kIdentifier, "ADMINISTRATOR");  // identifiers are unique without regard to case
  Type(dialog, kPassword, "pw");
  Type(dialog, kConfirmation, "pw");
  PressOK(dialog);
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Error);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(Count("Operators"), 1);

  // Retyping the identifier alone is enough, so the password pair must survive the failed OK.
  Type(dialog, kIdentifier, "Deputy");
  PressOK(dialog);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(Count("Operators"), 2);
}

TEST_F(OperatorDlgTest, ANonAdministratorEditsHisProfileButNotHisIdentifierOrLevel) {
  AddOperator("jdoe", "pw", 1);
  // With the flag false the identifier and the level are disabled, while the comments and the
  // password can still be changed and saved.
  COperatorDlg dialog(context, COperators(Db()), "jdoe", false, nullptr);
  dialog.open();
  EXPECT_FALSE(dialog.Control(kIdentifier)->isEnabled());
  EXPECT_FALSE(dialog.Control(kLevel)->isEnabled());
  EXPECT_EQ(dialog.Control<QComboBox>(kLevel)->currentIndex(), 1);
  Type(dialog, kComments, "on call");
  Type(dialog, kPassword, "mine");
  Type(dialog, kConfirmation, "mine");
  PressOK(dialog);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(Column("OperatorComments", "jdoe"), "on call");
  EXPECT_EQ(Column("OperatorAccess", "jdoe"), "1");
  EXPECT_TRUE(VerifyPassword("mine", Column("OperatorPassword", "jdoe")));
}

TEST_F(OperatorDlgTest, AnUnknownLevelShowsAsStoredAndIsKeptUntilAnAdministratorChoosesOne) {
  for (const int64_t stored : {int64_t{7}, int64_t{3}, int64_t{-1}, int64_t{4294967297}}) {  // the last is 1 in 32 bits
    const std::string id = "odd" + std::to_string(stored);
    AddOperator(id, "pw", stored);
    {
      COperatorDlg dialog(context, COperators(Db()), id, true, nullptr);
      dialog.open();
      auto* list = dialog.Control<QComboBox>(kLevel);
      // The three known levels plus one entry for the stored number. Its text is the full 64-bit
      // value: 4294967297 is neither cut to 1 nor matched to the manager level.
      EXPECT_EQ(list->count(), 4) << stored;
      EXPECT_EQ(list->currentIndex(), 3) << stored;
      EXPECT_EQ(list->currentText(), QString::number(stored));
      Type(dialog, kComments, "x");
      PressOK(dialog);
      EXPECT_EQ(dialog.result(), QDialog::Accepted);
      // The odd entry sits at index 3, and saving the index would turn 7 into 3. The stored level
      // 3 alone could not show that.
      EXPECT_EQ(Column("OperatorAccess", id), std::to_string(stored)) << "saving the profile keeps the level";
    }
    COperatorDlg dialog(context, COperators(Db()), id, true, nullptr);
    dialog.open();
    ChooseLevel(dialog, kLevelOperator);
    PressOK(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Column("OperatorAccess", id), "0") << stored;
  }
}

TEST_F(OperatorDlgTest, CancelAsksOnlyWhenSomethingChanged) {
  AddOperator("jdoe", "pw", 1);
  {
    COperatorDlg dialog(context, COperators(Db()), "jdoe", true, nullptr);
    dialog.open();
    PressCancel(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(prompter.shown.empty());
  }
  COperatorDlg dialog(context, COperators(Db()), "jdoe", true, nullptr);
  dialog.open();
  ChooseLevel(dialog, kLevelAdministrator);
  EXPECT_TRUE(dialog.IsModified());
  // Answers are used in order: No to the question from the Cancel button, which keeps the dialog
  // open, then Yes to the one from Escape, which closes it.
  prompter.answers = {MessageAnswer::No, MessageAnswer::Yes};
  PressCancel(dialog);
  EXPECT_TRUE(dialog.isVisible());
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  ASSERT_EQ(prompter.shown.size(), 2u);
  EXPECT_EQ(prompter.shown[0].text, Text(kStringCancelChanges));
  EXPECT_EQ(prompter.shown[0].buttons, MessageButtons::YesNo);
  EXPECT_EQ(Column("OperatorAccess", "jdoe"), "1");
}

TEST_F(OperatorDlgTest, AReadErrorEndsTheDialogAsCancelled) {
  Db().Execute("DROP TABLE Operators;");
  COperatorDlg dialog(context, COperators(Db()), "jdoe", true, nullptr);
  // The row is read in the constructor, so the error is shown before the dialog runs.
  EXPECT_FALSE(dialog.IsReady());
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Error);
  // Nothing here presses a button, so exec has to return at once; a dialog that really opened
  // would leave the test waiting.
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
}  // namespace trevlo
