// The editor of one setting on a real database.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "manager/shell/CommandIds.h"
#include "manager/ui/ConfigOptionDlg.h"
#include "manager/ui/ConfigOptionDlgIds.h"
#include "tests/manager/support/ManagerFixture.h"

namespace trevlo {
namespace {

using namespace config_option_dlg_ids;

class ConfigOptionDlgTest : public test::ManagerTest {
 protected:
  // Runs after the base constructor, whose database it needs, and before any test body, so no
  // update made by a test is missed.
  ConfigOptionDlgTest() {
    // Every update of Config leaves a line here: "nothing written" is seen.
    Db().Execute("CREATE TABLE Writes (n INTEGER);");
    Db().Execute("CREATE TRIGGER OnUpdate AFTER UPDATE ON Config BEGIN INSERT INTO Writes VALUES (1); END;");
  }
  std::string Column(const std::string& column, const std::string& name) {
    // A column name cannot be bound as a parameter, so it is joined into the statement; the
    // setting's name is bound.
    return Scalar("SELECT " + column + " FROM Config WHERE Name = ?;", {CDbValue::Text(name)});
  }
  static void Type(CConfigOptionDlg& dialog, int control, const QString& text) {
    auto* edit = dialog.Control<QLineEdit>(control);
    edit->clear();
    // Real keystrokes pass through the edit's validator, which setText would skip, so refused
    // characters are seen to be refused.
    QTest::keyClicks(edit, text);
  }
  static void PressOK(CConfigOptionDlg& dialog) {
    QTest::mouseClick(dialog.Control<QPushButton>(kOkButton), Qt::LeftButton);
  }
};

TEST_F(ConfigOptionDlgTest, ShowsTheSettingAndSavesTheTwoValues) {
  // The name is given in lower case but shown as "Frequency": the setting is found without regard
  // to case and appears as stored.
  CConfigOptionDlg dialog(context, CConfigSettings(Db()), "frequency", nullptr);
  dialog.open();
  EXPECT_EQ(dialog.Control<QLineEdit>(kName)->text(), "Frequency");
  EXPECT_TRUE(dialog.Control<QLineEdit>(kName)->isReadOnly());
  EXPECT_EQ(dialog.Control<QLineEdit>(kIntValue)->text(), "1");
  EXPECT_EQ(dialog.Control<QPlainTextEdit>(kNotes)->toPlainText().toStdString(), Column("Notes", "Frequency"));
  EXPECT_TRUE(dialog.Control<QPlainTextEdit>(kNotes)->isReadOnly());
  Type(dialog, kIntValue, "14");
  Type(dialog, kTextValue, "every \"two\" weeks");
  PressOK(dialog);

  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(Column("intValue", "Frequency"), "14");
  // Double quotes were typed and single ones are stored; saving replaces them.
  EXPECT_EQ(Column("textValue", "Frequency"), "every 'two' weeks");
  // Both values go out in one update; two separate ones would have left two lines in Writes.
  EXPECT_EQ(Count("Writes"), 1);
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(ConfigOptionDlgTest, EveryLanguageEditsTheSetting) {
  // Carried from one language to the next on the same database: the dialogs save 2, 3 and 4, and
  // each must first show what the one before it saved.
  int value = 1;
  for (const char* file : {"TrevloLangENG.dll", "TrevloLangFRA.dll", "TrevloLangESP.dll"}) {
    const CManagerContext language{test::Module(file), prompter};
    CConfigOptionDlg dialog(language, CConfigSettings(Db()), "Frequency", nullptr);
    dialog.open();
    ASSERT_TRUE(dialog.HasTemplate()) << file;
    EXPECT_EQ(dialog.Control<QLineEdit>(kName)->text(), "Frequency") << file;
    EXPECT_TRUE(dialog.Control<QLineEdit>(kName)->isReadOnly()) << file;
    EXPECT_TRUE(dialog.Control<QPlainTextEdit>(kNotes)->isReadOnly()) << file;
    EXPECT_NE(dialog.Control<QLineEdit>(kTextValue), nullptr) << file;
    EXPECT_TRUE(dialog.Control<QPushButton>(kOkButton)->isDefault()) << file;
    EXPECT_EQ(dialog.Control<QLineEdit>(kIntValue)->text(), QString::number(value)) << file;
    Type(dialog, kIntValue, QString::number(++value));
    PressOK(dialog);
    EXPECT_EQ(Column("intValue", "Frequency"), std::to_string(value)) << file;
  }
}

TEST_F(ConfigOptionDlgTest, TheIntegerIsShownAndTypedAsAnUnsigned32BitNumber) {
  Db().Execute("UPDATE Config SET intValue = -1 WHERE Name = 'Frequency';");
  // The update just above fired the trigger itself, so its line is removed before the count of
  // zero is checked.
  Db().Execute("DELETE FROM Writes;");
  {
    // Unchanged, the large number is not saved back.
    CConfigOptionDlg dialog(context, CConfigSettings(Db()), "Frequency", nullptr);
    dialog.open();
    EXPECT_EQ(dialog.Control<QLineEdit>(kIntValue)->text(), "4294967295");
    PressOK(dialog);
    // OK without a change closes the dialog as if cancelled, so a caller sees Accepted only when
    // something was saved.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(Count("Writes"), 0);
  }
  // Values above 2147483647 are stored as the signed number with the same 32 bits: 3000000000 -
  // 4294967296 = -1294967296. Characters that don't fit are dropped as they are typed, so "-5"
  // leaves 5 and "1e3" leaves 13. An empty edit is stored as 0.
  const struct {
    const char* typed;
    const char* shown;  // what the edit accepted
    const char* stored;
  } cases[] = {
      {"4294967295", "4294967295", "-1"},
      {"3000000000", "3000000000", "-1294967296"},
      {"2147483647", "2147483647", "2147483647"},
      {"42949672950", "4294967295", "-1"},  // a digit too many is refused
      {"-5", "5", "5"},
      {"1e3", "13", "13"},
      {"", "", "0"},
  };
  for (const auto& c : cases) {
    CConfigOptionDlg dialog(context, CConfigSettings(Db()), "Frequency", nullptr);
    dialog.open();
    // The first row types the very number already stored and is still accepted, so editing the
    // field counts as a change even if the value ends up the same.
    Type(dialog, kIntValue, c.typed);
    EXPECT_EQ(dialog.Control<QLineEdit>(kIntValue)->text(), c.shown) << c.typed;
    PressOK(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.typed;
    EXPECT_EQ(Column("intValue", "Frequency"), c.stored) << c.typed;
  }
}

TEST_F(ConfigOptionDlgTest, TheTextValueHoldsAtMost255Characters) {
  CConfigOptionDlg dialog(context, CConfigSettings(Db()), "Company", nullptr);
  dialog.open();
  // The keys beyond the 255th have no effect, so the stored text is the first 255 characters and
  // not an error.
  Type(dialog, kTextValue, QString(300, 'x'));
  PressOK(dialog);
  EXPECT_EQ(Column("textValue", "Company"), std::string(255, 'x'));
}

TEST_F(ConfigOptionDlgTest, CancelAfterAChangeAsks) {
  CConfigOptionDlg dialog(context, CConfigSettings(Db()), "Company", nullptr);
  dialog.open();
  Type(dialog, kTextValue, "Other");
  // Used up in order: the No to the first question keeps the dialog open, the Yes to the second
  // lets it close.
  prompter.answers = {MessageAnswer::No, MessageAnswer::Yes};
  QTest::mouseClick(dialog.Control<QPushButton>(kCancelButton), Qt::LeftButton);
  EXPECT_TRUE(dialog.isVisible());
  QTest::mouseClick(dialog.Control<QPushButton>(kCancelButton), Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  ASSERT_EQ(prompter.shown.size(), 2u);
  EXPECT_EQ(prompter.shown[0].text, context.module.String(kStringCancelChanges));
  EXPECT_EQ(prompter.shown[0].buttons, MessageButtons::YesNo);
  // Still the original text, so what was typed has been dropped.
  EXPECT_EQ(Column("textValue", "Company"), "Trevlo Inventory");
}

TEST_F(ConfigOptionDlgTest, DatabaseErrors) {
  {
    // A failed save is reported and the dialog stays open for another try.
    CConfigOptionDlg dialog(context, CConfigSettings(Db()), "Company", nullptr);
    dialog.open();
    Type(dialog, kTextValue, "Other");
    // Created only after the dialog has read its setting, so the loading succeeds and just the
    // save fails.
    Db().Execute("CREATE TRIGGER Refuse BEFORE UPDATE ON Config BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    PressOK(dialog);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Error);
    EXPECT_TRUE(prompter.shown[0].text.contains("refused"));
  }
  prompter.shown.clear();
  // Now the reading itself fails, which happens in the constructor: the error is shown there and
  // IsReady turns false.
  Db().Execute("DROP TABLE Config;");
  CConfigOptionDlg dialog(context, CConfigSettings(Db()), "Company", nullptr);
  EXPECT_FALSE(dialog.IsReady());
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Error);
  // A dialog that is not ready has to return from exec() at once; if it were shown, the test would
  // hang waiting for someone to close it.
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
}

}  // namespace
}  // namespace trevlo
