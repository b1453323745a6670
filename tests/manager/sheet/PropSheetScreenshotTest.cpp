// Pictures of the device sheet's pages and of the add-device wizard in each
// language, made with the sheet's own grab. Runs only when
// TREVLO_SCREENSHOT_DIR names the folder to write them to.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QTranslator>
#include <QTest>
#include <QTimer>
#include <QWizard>
#include <cstdlib>
#include <filesystem>

#include "manager/sheet/PropPage.h"
#include "manager/sheet/PropPageGeneralIds.h"
#include "manager/sheet/PropSheet.h"
#include "store/DaoInteract.h"
#include "tests/manager/support/DocumentFixture.h"

namespace trevlo {
namespace {

// Drives the real sheet and wizard over a computer stored through the DAO and saves a PNG of what
// they show, once per language module. Run() blocks until the dialog closes, so the steps for each
// dialog are queued on a zero timer beforehand and finish with reject(); without that the test
// would never return. Beyond the setup and the saving of the files nothing is asserted, so the
// pictures are for a person to look at.
class PropSheetScreenshotTest : public test::DocumentTest {};

TEST_F(PropSheetScreenshotTest, TheSheetAndTheWizardInEachLanguage) {
  const char* target = std::getenv("TREVLO_SCREENSHOT_DIR");
  if (!target) GTEST_SKIP() << "set TREVLO_SCREENSHOT_DIR to make the pictures";
  SetAutoImport(0);
  CComputer pc = test::InventoriedComputer("ACCOUNTS-PC");
  pc.LogicalDrives.push_back({"D:\\", "CD-ROM", -1, -1, "", "", -1});
  CNullDebugLog log;
  CSilentReporter reporter;
  CDaoInteract dao(log, reporter);
  dao.Attach(Db());
  ASSERT_TRUE(dao.UpdateComputer(pc));
  ASSERT_NE(Started(), nullptr);

  for (const char* code : {"ENG", "FRA", "ESP"}) {
    // Qt's own button texts in the module's language, as the program loads them.
    const CManagerContext local{test::Module(QString("TrevloLang%1.dll").arg(code).toUtf8().constData()), prompter};
    // A failed load is let pass: the buttons then keep Qt's built-in English. The locale name is
    // cut at the underscore, so fr_FR would ask for qtbase_fr.
    QTranslator qtTexts;
    (void)qtTexts.load("qtbase_" + local.module.LocaleName().section('_', 0, 0),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    QCoreApplication::installTranslator(&qtTexts);
    const auto save = [&](QWidget& widget, const std::string& name) {
      EXPECT_TRUE(widget.grab().save(QString::fromStdString(std::string(target) + "/" + name + "-" + code + ".png")));
    };
    auto device = document->LoadDevice("ACCOUNTS-PC");
    ASSERT_NE(device, nullptr);
    CComputerPropSheet sheet(local, launcher);
    sheet.InitForDevice(Db(), *device, kLevelAdministrator);
    QTimer::singleShot(0, &sheet, [&] {
      for (int page : sheet.PageTemplates()) {
        sheet.SetCurrentPage(page);
        // File names carry the template number and the language, which keeps the three rounds from
        // overwriting each other.
        save(sheet, "sheet-" + std::to_string(page));
      }
      sheet.reject();
    });
    sheet.Run();

    CComputer added;
    CComputerPropSheet wizard(local, launcher);
    wizard.InitForNewDevice(Db(), added, kLevelAdministrator);
    QTimer::singleShot(0, &wizard, [&] {
      auto& steps = *wizard.findChild<QWizard*>();
      save(wizard, "wizard-512");
      QTest::keyClicks(wizard.Page(kDlgPageGeneral)->Control(prop_page_general_ids::kIdentifier), "printer-2f");
      wizard.Page(kDlgPageGeneral)->Control<QComboBox>(prop_page_general_ids::kKind)->setCurrentIndex(11);
      QTest::mouseClick(steps.button(QWizard::NextButton), Qt::LeftButton);
      save(wizard, "wizard-520");
      // Next is hidden on the last page, where Finish takes its place, so the loop needs no page
      // count for the kind.
      while (steps.button(QWizard::NextButton)->isVisible())
        QTest::mouseClick(steps.button(QWizard::NextButton), Qt::LeftButton);
      save(wizard, "wizard-522");
      wizard.reject();
    });
    wizard.Run();
    // The translator lives for one round and has to come out before the next language goes in.
    QCoreApplication::removeTranslator(&qtTexts);
  }
}

}  // namespace
}  // namespace trevlo
