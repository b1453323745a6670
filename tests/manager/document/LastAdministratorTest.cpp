// The installation keeps an Administrator: the last one can be neither
// deleted (alone or with others, from the list) nor given a lower level (in
// the operator dialog), and each module says why; with another
// Administrator left, both go through.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

#include "manager/document/Operators.h"
#include "manager/shell/CommandIds.h"
#include "manager/ui/OperatorDlg.h"
#include "manager/ui/OperatorDlgIds.h"
#include "tests/manager/support/DocumentFixture.h"

namespace trevlo {
namespace {

// The same string number is looked up in every language module, and both the list and the dialog
// show it.
constexpr int kStringLastAdministrator = 1290;

class LastAdministratorTest : public test::DocumentTest {
 protected:
  // Writes straight to the table, past COperators, so that a test can set up any mix of levels
  // without its checks.
  void AddOperator(const std::string& id, int level) {
    Db().Execute("INSERT INTO Operators (OperatorID, OperatorAccess) VALUES (?, ?);",
                 {CDbValue::Text(id), CDbValue::Int(level)});
  }
  // The level is given as the stored number rather than the constant, so the test also holds the
  // database value in place.
  long Administrators() { return Count("Operators", "OperatorAccess = 2"); }
};

// The cases run in order on one table and build on each other. Three operators stay three after
// the refused first case, become two without carol, stay two when Administrator is refused, and
// end as one without bob.
TEST_F(LastAdministratorTest, TheListKeepsTheLastAdministrator) {
  AddOperator("bob", kLevelOperator);
  AddOperator("carol", kLevelAdministrator);
  CTrevloInventoryManagerDoc* doc = Started();
  ASSERT_NE(doc, nullptr);
  const struct {
    std::vector<std::string> selection;
    bool deleted;
  } cases[] = {
      // Every Administrator at once (identifiers without regard to case): none goes, bob neither.
      {{"bob", "ADMINISTRATOR", "carol"}, false},
      {{"carol"}, true},
      {{"Administrator"}, false},
      {{"bob"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selection.front() + ", " + std::to_string(c.selection.size()) + " selected");
    const long before = Count("Operators");
    prompter.shown.clear();
    EXPECT_EQ(doc->DeleteOperators(c.selection), c.deleted);
    // A refused selection is refused whole: the count stays the same even though bob alone could
    // have been deleted.
    EXPECT_EQ(Count("Operators"), c.deleted ? before - static_cast<long>(c.selection.size()) : before);
    ASSERT_EQ(prompter.shown.size(), c.deleted ? 0u : 1u);
    if (!c.deleted) {
      EXPECT_EQ(prompter.shown[0].text, context.module.String(kStringLastAdministrator));
    }
  }
  EXPECT_EQ(Administrators(), 1);
}

TEST_F(LastAdministratorTest, TheDialogKeepsTheLastAdministratorsLevel) {
  using namespace operator_dlg_ids;
  for (const char* file : {"TrevloLangENG.dll", "TrevloLangFRA.dll", "TrevloLangESP.dll"}) {
    SCOPED_TRACE(file);
    const CManagerContext language{test::Module(file), prompter};
    const QString message = language.module.String(kStringLastAdministrator);
    // Without this check, a module lacking the string would pass, as an empty message would equal
    // an empty expectation.
    EXPECT_FALSE(message.isEmpty());
    for (const bool another : {false, true}) {
      SCOPED_TRACE(another ? "another Administrator" : "the only Administrator");
      if (another) AddOperator("carol", kLevelAdministrator);
      prompter.shown.clear();
      COperatorDlg dialog(language, COperators(Db()), "Administrator", true, nullptr);
      // open() shows the dialog without waiting for it to close, so the test can work its controls
      // from here.
      dialog.open();
      // The level constant serves as the row index, which relies on the combo box listing the
      // levels in the order of their numbers.
      dialog.Control<QComboBox>(kLevel)->setCurrentIndex(kLevelManager);
      dialog.Control<QPushButton>(kOkButton)->click();
      // Rejected is also the result of a dialog that has not finished, so the visibility check
      // below is what tells a refused change from a cancelled dialog.
      EXPECT_EQ(dialog.result(), another ? QDialog::Accepted : QDialog::Rejected);
      EXPECT_EQ(dialog.isVisible(), !another);  // the refused change stays to be corrected
      EXPECT_EQ(Scalar("SELECT OperatorAccess FROM Operators WHERE OperatorID = 'Administrator';"),
                another ? "1" : "2");
      ASSERT_EQ(prompter.shown.size(), another ? 0u : 1u);
      if (!another) {
        EXPECT_EQ(prompter.shown[0].text, message);
      }
      dialog.close();
      Db().Execute("DELETE FROM Operators WHERE OperatorID = 'carol';");
      // The accepted change lowered Administrator to 1. Both rows are put back so that the next
      // module again starts with a single Administrator.
      Db().Execute("UPDATE Operators SET OperatorAccess = 2 WHERE OperatorID = 'Administrator';");
    }
  }
}

// The rule is tested on COperators itself, without the list or the dialog: it throws and leaves
// the table as it was, and showing a message is up to the callers.
TEST_F(LastAdministratorTest, TheOperatorsTableRefusesToLoseItsLastAdministrator) {
  COperators operators(Db());
  AddOperator("bob", kLevelOperator);
  EXPECT_THROW(operators.Delete({"Administrator"}), CLastAdministratorError);
  COperatorProfile lowered{"Administrator", "", "", kLevelOperator, ""};
  EXPECT_THROW(operators.Update("Administrator", lowered, std::nullopt), CLastAdministratorError);
  EXPECT_EQ(Administrators(), 1);
  // Renamed, still an Administrator; another operator's change is free.
  COperatorProfile renamed{"root", "", "", kLevelAdministrator, ""};
  // The first argument finds the row by its old identifier and the profile carries the new one.
  // The level stays at Administrator, so the number of Administrators never drops to zero.
  operators.Update("Administrator", renamed, std::nullopt);
  operators.Update("bob", COperatorProfile{"bob", "Bob", "", kLevelManager, ""}, std::nullopt);
  operators.Delete({"bob"});
  EXPECT_EQ(Count("Operators", "OperatorID = 'root' AND OperatorAccess = 2"), 1);
  EXPECT_EQ(Count("Operators"), 1);
}

}  // namespace
}  // namespace trevlo
