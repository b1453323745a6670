// The login dialog on a real database, typed into as an operator would.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "manager/shell/CommandIds.h"
#include "manager/ui/LoginDlg.h"
#include "manager/ui/LoginDlgIds.h"
#include "manager/ui/ReportException.h"
#include "store/PasswordHash.h"
#include "tests/support/StoreEngines.h"
#include "tests/manager/support/ManagerFixture.h"

namespace trevlo {
namespace {

// Drives the login dialog with key and mouse clicks against a database of the engine given as the
// test parameter, then checks the dialog's result, the messages recorded by the prompter and the
// stored password. Tests put rows straight into Operators, open the dialog without blocking, and
// let Attempt type and press OK. Failures are counted within one dialog, so a test that needs a
// clean count makes a new one. The Administrator account with the password "secret" is expected to
// be there already.
class LoginDlgTest : public test::ManagerTest, public ::testing::WithParamInterface<test::Engine> {
 protected:
  LoginDlgTest() : ManagerTest(GetParam()) {}

 protected:
  // Writes the row directly, past COperators. The password is a CDbValue so that a test can store
  // a hash, clear text or NULL, and the level has 64 bits so that 4294967297 arrives uncut.
  void AddOperator(const std::string& id, const CDbValue& password, int64_t level) {
    Db().Execute("INSERT INTO Operators (OperatorID, OperatorPassword, OperatorAccess) VALUES (?, ?, ?);",
                 {CDbValue::Text(id), password, CDbValue::Int(level)});
  }
  std::string StoredPassword(const std::string& id) {
    return Scalar("SELECT OperatorPassword FROM Operators WHERE OperatorID = ?;", {CDbValue::Text(id)});
  }
  // Clears both edits before typing, because one dialog takes several attempts and leftover text
  // would run into the new one. An empty string leaves the edit empty.
  static void Attempt(CLoginDlg& dialog, const QString& id, const QString& password) {
    for (const auto& [control, text] :
         {std::pair{login_dlg_ids::kIdentifier, id}, std::pair{login_dlg_ids::kPassword, password}}) {
      auto* edit = dialog.Control<QLineEdit>(control);
      edit->clear();
      QTest::keyClicks(edit, text);
    }
    QTest::mouseClick(dialog.Control<QPushButton>(kOkButton), Qt::LeftButton);
  }
  QString Text(int id) const { return context.module.String(id); }
};

TEST_P(LoginDlgTest, ThreeWrongAttemptsWarnTwiceThenRefuseAccess) {
  CLoginDlg dialog(context, COperators(Db()), nullptr);
  dialog.open();
  EXPECT_TRUE(dialog.Control<QLineEdit>(login_dlg_ids::kPassword)->echoMode() == QLineEdit::Password);
  // None of the three equals "secret". The last one differs by a trailing space alone, so the
  // password must not be trimmed before it is compared.
  for (const char* password : {"wrong", "Wrong", "secret "}) Attempt(dialog, "Administrator", password);

  ASSERT_EQ(prompter.shown.size(), 3u);
  EXPECT_EQ(prompter.Texts(),
            (std::vector<QString>{Text(login_dlg_ids::kStringWrongLogin), Text(login_dlg_ids::kStringWrongLogin),
                                  Text(login_dlg_ids::kStringAccessRefused)}));
  EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Warning);
  EXPECT_EQ(prompter.shown[2].icon, MessageIcon::Error);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(dialog.Result().accessLevel, -1);
}

TEST_P(LoginDlgTest, AcceptsTheRightPasswordOnly) {
  AddOperator("O'Brien", CDbValue::Text(HashPassword("it's")), 1);
  AddOperator("Keeper", CDbValue::Text(HashPassword("")), 0);
  // A NULL password differs from the hash of an empty one: Keeper logs in with nothing typed,
  // while Nobody is refused with the same empty password.
  AddOperator("Nobody", CDbValue::Null(), 1);
  AddOperator("Odd", CDbValue::Text(HashPassword("x")), 7);
  const struct {
    const char* id;
    const char* password;
    int level;        // -1: refused
    const char* who;  // the identifier the login gives
  } cases[] = {
      {"Administrator", "secret", 2, "Administrator"},
      {"administrator", "secret", 2, "administrator"},  // the identifier ignores case
      {"Administrator", "Secret", -1, ""},              // the password does not
      {"O\"Brien", "it\"s", 1, "O'Brien"},              // typed quotes match stored apostrophes
      {"O'Brien", "it's", 1, "O'Brien"},
      {"Keeper", "", 0, "Keeper"},
      {"Nobody", "", -1, ""},  // a row without a password never logs in
      {"Ghost", "secret", -1, ""},
      {"", "", -1, ""},
  };
  for (const auto& c : cases) {
    prompter.shown.clear();
    // A new dialog per case means a new count. Nobody, Ghost and the empty pair fail one after
    // another, and a shared count would turn the third warning into the access refusal.
    CLoginDlg dialog(context, COperators(Db()), nullptr);
    dialog.open();
    Attempt(dialog, QString::fromUtf8(c.id), QString::fromUtf8(c.password));
    EXPECT_EQ(dialog.Result().accessLevel, c.level) << c.id << " / " << c.password;
    if (c.level >= 0) {
      EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.id;
      // The identifier follows the typing, not the row: "administrator" comes back in lower case,
      // while the double quote in O"Brien comes back as an apostrophe.
      EXPECT_EQ(dialog.Result().operatorId, c.who);
      EXPECT_TRUE(prompter.shown.empty()) << c.id;
    } else {
      EXPECT_TRUE(dialog.isVisible()) << c.id;
      EXPECT_EQ(prompter.Texts(), std::vector<QString>{Text(login_dlg_ids::kStringWrongLogin)}) << c.id;
      EXPECT_EQ(dialog.focusWidget(), dialog.Control(login_dlg_ids::kIdentifier)) << c.id;
    }
  }
}

TEST_P(LoginDlgTest, AnUnknownLevelIsRefusedWithAMessageThatSaysSo) {
  // 4294967297 is 1 once cut to 32 bits.
  for (const long stored : {3L, 7L, -1L, 4294967297L}) {
    const std::string id = "odd" + std::to_string(stored);
    AddOperator(id, CDbValue::Text(HashPassword("x")), stored);
    AddOperator(id + "clear", CDbValue::Text("Clear"), stored);
    for (const std::string& who : {id, id + "clear"}) {
      const std::string before = StoredPassword(who);
      prompter.shown.clear();
      CLoginDlg dialog(context, COperators(Db()), nullptr);
      dialog.open();
      Attempt(dialog, QString::fromStdString(who), who == id ? "x" : "Clear");
      EXPECT_EQ(dialog.Result().accessLevel, -1) << who;
      EXPECT_TRUE(dialog.isVisible()) << who;
      ASSERT_EQ(prompter.shown.size(), 1u) << who;
      EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Error);
      EXPECT_EQ(prompter.shown[0].text, context.module.Format(login_dlg_ids::kStringUnknownLevel,
                                                              {QString::fromStdString(who), QString::number(stored)}));
      EXPECT_TRUE(prompter.shown[0].text.startsWith(QString::fromStdString(
          "The operator <" + who + "> has the access level " + std::to_string(stored) + ", which gives no rights")))
          << prompter.shown[0].text.toStdString();
      // A successful login replaces a clear password with its hash, so this matters most for the
      // clear row: the refusal must leave it unconverted.
      EXPECT_EQ(StoredPassword(who), before) << "a refused login writes nothing";
      // The last attempt ends in the refusal as a wrong password does.
      Attempt(dialog, QString::fromStdString(who), "wrong");
      // The unknown level was attempt one and the wrong password attempt two, so this is the
      // third: although the password is right, the text is now the access refusal and not the
      // level message.
      Attempt(dialog, QString::fromStdString(who), who == id ? "x" : "Clear");
      EXPECT_EQ(prompter.shown.back().text, Text(login_dlg_ids::kStringAccessRefused));
      EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
  }
}

TEST_P(LoginDlgTest, AClearPasswordIsAcceptedOnceInAnyCaseAndThenAsItWasStored) {
  AddOperator("Legacy", CDbValue::Text("Pass'word"), 1);
  // Logs in through a new dialog, so failures do not add up between calls, and gives the access
  // level or -1. Without a database argument the fixture's connection is used.
  const auto login = [this](const char* id, const char* password, IDatabase* database = nullptr) {
    CLoginDlg dialog(context, COperators(database ? *database : Db()), nullptr);
    dialog.open();
    Attempt(dialog, id, password);
    return dialog.Result().accessLevel;
  };
  // A wrong password leaves the row as it is.
  EXPECT_EQ(login("Legacy", "Password"), -1);
  EXPECT_EQ(StoredPassword("Legacy"), "Pass'word");

  // A password kept as stored by an older version compares without regard
  // to case, once: the hash is made of the password as it was stored, not
  // as it was typed.
  EXPECT_EQ(login("legacy", "PASS\"WORD"), 1);
  const std::string stored = StoredPassword("Legacy");
  EXPECT_TRUE(IsPasswordHash(stored)) << stored;
  // PASS"WORD was typed, yet the hash matches Pass'word. Hashing the typed text would have changed
  // the letter case of the password for good.
  EXPECT_TRUE(VerifyPassword("Pass'word", stored));
  EXPECT_FALSE(VerifyPassword("PASS'WORD", stored));

  // The file itself holds the hash: a new connection finds the stored
  // password logging in, with its letter case only.
  const auto fresh = DefaultDatabaseEngine().OpenDatabase(StoreLocationOf(folder.path()));
  EXPECT_EQ(login("Legacy", "Pass\"word", fresh.get()), 1);
  // The upper-case spelling accepted above now fails, since the row holds a hash and a hash
  // compares exactly.
  EXPECT_EQ(login("Legacy", "PASS\"WORD", fresh.get()), -1);
  fresh->Close();
  EXPECT_EQ(StoredPassword("Legacy"), stored);
}

TEST_P(LoginDlgTest, ADatabaseErrorIsReportedAndCountsAsAFailedAttempt) {
  CLoginDlg dialog(context, COperators(Db()), nullptr);
  dialog.open();
  // Dropped after the dialog is open, so the error comes from the attempt itself.
  Db().Execute("DROP TABLE Operators;");
  Attempt(dialog, "Administrator", "secret");
  // One attempt gives two boxes: the database error first, then the usual wrong-login text.
  ASSERT_EQ(prompter.shown.size(), 2u);
  EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Error);
  EXPECT_TRUE(prompter.shown[0].text.contains("Operators")) << prompter.shown[0].text.toStdString();
  EXPECT_EQ(prompter.shown[1].text, Text(login_dlg_ids::kStringWrongLogin));
  // The password is right in these attempts too, so the limit of three is reached by database
  // errors alone.
  Attempt(dialog, "Administrator", "secret");
  Attempt(dialog, "Administrator", "secret");
  EXPECT_EQ(prompter.shown.back().text, Text(login_dlg_ids::kStringAccessRefused));
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_P(LoginDlgTest, EveryLanguageLogsIn) {
  for (const char* file : {"TrevloLangENG.dll", "TrevloLangFRA.dll", "TrevloLangESP.dll"}) {
    prompter.shown.clear();
    const CManagerContext language{test::Module(file), prompter};
    CLoginDlg dialog(language, COperators(Db()), nullptr);
    dialog.open();
    EXPECT_EQ(dialog.windowTitle(), language.module.String(kStringAppTitle)) << file;
    EXPECT_TRUE(dialog.Control<QPushButton>(kOkButton)->isDefault()) << file;
    Attempt(dialog, "Administrator", "wrong");
    ASSERT_EQ(prompter.shown.size(), 1u) << file;
    EXPECT_EQ(prompter.shown[0].text, language.module.String(login_dlg_ids::kStringWrongLogin)) << file;
    // Without this check an absent string would pass, because the comparison above would set empty
    // against empty.
    EXPECT_FALSE(prompter.shown[0].text.isEmpty()) << file;
    Attempt(dialog, "Administrator", "secret");
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << file;
  }
}

TEST_P(LoginDlgTest, RunLoginDialogGivesWhoLoggedInOrNothing) {
  // Has to be called before RunLoginDialog, which blocks until the dialog ends. The zero timer
  // fires inside the dialog's event loop and finds the dialog as the active modal widget.
  const auto typeWhenShown = [](const char* password, bool cancel) {
    QTimer::singleShot(0, [=] {
      auto* dialog = qobject_cast<CTemplateDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      if (cancel) return QTest::mouseClick(dialog->Control<QPushButton>(kCancelButton), Qt::LeftButton);
      QTest::keyClicks(dialog->Control<QLineEdit>(login_dlg_ids::kIdentifier), "Administrator");
      QTest::keyClicks(dialog->Control<QLineEdit>(login_dlg_ids::kPassword), password);
      // Return is pressed in the password edit instead of clicking OK, which relies on OK being
      // the default button.
      QTest::keyClick(dialog->Control<QLineEdit>(login_dlg_ids::kPassword), Qt::Key_Return);
    });
  };
  typeWhenShown("secret", false);
  const std::optional<CLoginResult> login = RunLoginDialog(context, COperators(Db()), nullptr);
  ASSERT_TRUE(login.has_value());
  EXPECT_EQ(login->operatorId, "Administrator");
  EXPECT_EQ(login->accessLevel, kLevelAdministrator);

  typeWhenShown("", true);
  EXPECT_FALSE(RunLoginDialog(context, COperators(Db()), nullptr).has_value());
  EXPECT_TRUE(prompter.shown.empty());
}

TREVLO_ON_BOTH_ENGINES(LoginDlgTest);

}  // namespace
}  // namespace trevlo
