// The operator's first and last name in every language module: the dialog's
// label beside each edit and the operators' list headings (shown and
// printed) name the field they stand for.
#include <gtest/gtest.h>

#include <QLabel>

#include "manager/ui/LanguageModule.h"
#include "manager/ui/OperatorDlg.h"
#include "manager/ui/OperatorDlgIds.h"
#include "tests/manager/support/ManagerFixture.h"

namespace trevlo {
namespace {

using namespace operator_dlg_ids;

class OperatorNamesTest : public test::ManagerTest {};

// The label whose mnemonic leads to edit, without "&" and the colon.
QString LabelOf(const COperatorDlg& dialog, int edit) {
  for (const QLabel* label : dialog.findChildren<QLabel*>())
    if (label->buddy() && label->buddy()->objectName() == QString::number(edit))
      return label->text().remove('&').remove(':').trimmed();
  return {};
}

TEST_F(OperatorNamesTest, EachNameFieldIsLabelledAndHeadedForWhatItHolds) {
  const struct {
    const char* module;
    const char* firstName;
    const char* lastName;
  } cases[] = {{"TrevloLangENG.dll", "First name", "Last name"},
               {"TrevloLangFRA.dll", "Prénom", "Nom"},
               {"TrevloLangESP.dll", "Nombre", "Apellidos"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.module);
    const CManagerContext language{test::Module(c.module), prompter};
    COperatorDlg dialog(language, COperators(Db()), "Administrator", true, nullptr);
    EXPECT_EQ(LabelOf(dialog, kFirstName), QString::fromUtf8(c.firstName));
    EXPECT_EQ(LabelOf(dialog, kLastName), QString::fromUtf8(c.lastName));
    // The list's columns are ID, first name, last name, level, comments.
    for (const int headings : {1086, 1100}) {
      const QStringList titles = language.module.String(headings).split(',');
      ASSERT_GE(titles.size(), 3) << headings;
      EXPECT_EQ(titles[1].trimmed().toLower(), QString::fromUtf8(c.firstName).toLower()) << headings;
      EXPECT_EQ(titles[2].trimmed().toLower(), QString::fromUtf8(c.lastName).toLower()) << headings;
    }
  }
}

}  // namespace
}  // namespace trevlo
