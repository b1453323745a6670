// The manager's start-up and main window, as the program runs them: the
// language module of the settings loaded from the program's folder, the
// database of that folder, the menus, toolbar and status bar, the rights of
// each level on the main menu, the about box and the language choice.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <filesystem>
#include <sys/sysinfo.h>
#include <thread>

#include "manager/shell/CommandIds.h"
#include "manager/shell/MainFrame.h"
#include "manager/shell/ManagerApp.h"
#include "manager/ui/AboutDlg.h"
#include "manager/ui/AboutDlgIds.h"
#include "manager/ui/LanguageDlg.h"
#include "manager/ui/LanguageDlgIds.h"
#include "manager/ui/LoginDlgIds.h"
#include "manager/views/ListView.h"
#include "manager/views/TreeView.h"
#include "manager/views/TreeViewIds.h"
#include "tests/manager/support/ManagerFixture.h"

namespace trevlo {
namespace {

// Runs the manager's start-up inside the test process, in a folder laid out like the installed
// one. The fixture links the language modules into it and clears the per-user settings; Start then
// builds the application with the wanted login and keeps the result of InitInstance in started. A
// language must be set before Start, as it is read at start-up, and Setting reads back what the
// program stored. Messages are collected in prompter, where the tests count and compare them. The
// about box and the language dialog are opened directly with the fixture's context, without
// starting the program.
class ShellTest : public test::ManagerTest {
 protected:
  ShellTest() {
    // The installed modules beside the program, as in the installed folder.
    for (const char* module : {"TrevloLangENG.dll", "TrevloLangFRA.dll", "TrevloLangESP.dll"})
      std::filesystem::create_symlink(std::string(TREVLO_DIST_DIR) + module, folder / module);
    // This module comes from the tests' own folder, not from the shipped ones. It loads, but does
    // not tell its language, which the start-up and language dialog tests rely on.
    std::filesystem::create_symlink(std::string(TREVLO_TEST_MODULES_DIR) + "TrevloLangTST.dll",
                                    folder / "TrevloLangTST.dll");
    QSettings(kSettingsOrganisation, "Trevlo Inventory Manager").clear();
  }

  static void SetLanguage(const QString& file) {
    QSettings(kSettingsOrganisation, "Trevlo Inventory Manager").setValue("Settings/Language", file);
  }
  // Gives an invalid QVariant when the key was never written, which is how a test tells "not
  // stored" from an empty text.
  static QVariant Setting(const char* name) {
    return QSettings(kSettingsOrganisation, "Trevlo Inventory Manager").value(QString("Settings/") + name);
  }

  // Starts the manager with the operator of that level logged in; realLogin:
  // through the login dialog, as the program does.
  std::unique_ptr<CTrevloInventoryManagerApp> Start(int level = kLevelAdministrator, bool loginAccepted = true,
                                                    bool realLogin = false) {
    // AppOptions supplies a login that needs no dialog. A null login makes the program show its
    // own, and an empty optional stands for a cancelled one. The cancelled case is set last, so it
    // wins if both are asked for.
    CTrevloInventoryManagerApp::Options options = AppOptions(level);
    if (realLogin) options.login = nullptr;
    if (!loginAccepted) options.login = [](IDatabase&, QWidget*) { return std::optional<CLoginResult>(); };
    // The application is returned even when start-up fails, so that a test can look at what was
    // left of it.
    auto app = std::make_unique<CTrevloInventoryManagerApp>(options);
    started = app->InitInstance();
    return app;
  }

  static QStringList MenuTitles(QMainWindow& window) {
    QStringList titles;
    for (QAction* action : window.menuBar()->actions()) titles << action->text();
    return titles;
  }

  // Result of the latest Start. Start itself expects nothing, because some tests want the start to
  // fail, so each test checks this before it uses the window.
  bool started = false;
};

TEST_F(ShellTest, StartsWithTheModuleTheSettingsName) {
  const struct {
    const char* setting;  // nothing: no value
    const char* module;
  } cases[] = {{nullptr, "TrevloLangENG.dll"},
               {"TrevloLangFRA.dll", "TrevloLangFRA.dll"},
               {"TrevloLangESP.dll", "TrevloLangESP.dll"},
               // Without GetSupportedLanguage a module still serves as the active one.
               {"TrevloLangTST.dll", "TrevloLangTST.dll"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.module);
    // The case without a setting must stay first: the later ones leave a value behind, and nothing
    // clears it between rounds.
    if (c.setting) SetLanguage(c.setting);
    // Destroyed at the end of each round, so the next module starts with no other application
    // alive.
    auto app = Start();
    ASSERT_TRUE(started);
    EXPECT_EQ(app->Module().FileName(), c.module);
    CMainFrame& frame = *app->MainFrame();
    EXPECT_TRUE(frame.isVisible());
    QStringList expected;
    // The expected titles are read from the module's own menu, so the test holds for each language
    // without repeating the translations.
    for (const CMenuItem& popup : app->Module().Menu(kResMainFrame)) expected << popup.text;
    EXPECT_EQ(MenuTitles(frame), expected);
    EXPECT_EQ(MenuTitles(frame).size(), 6);
    // 13 buttons and 6 gaps, each button with its image and tip.
    const QList<QAction*> buttons = frame.ToolBar()->actions();
    EXPECT_EQ(buttons.size(), 19);
    for (QAction* button : buttons) {
      if (button->isSeparator()) continue;
      const int id = button->data().toInt();
      EXPECT_FALSE(button->icon().isNull()) << id;
      EXPECT_EQ(button->toolTip(), CommandTip(app->Module(), id)) << id;
    }
    EXPECT_EQ(frame.Splitter()->sizes().front(), 200);
    EXPECT_EQ(frame.Printer().pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(frame.CountPane()->text(), QString("%1 item(s)").arg(frame.List()->ItemCount()));
    EXPECT_EQ(frame.statusBar()->findChildren<QLabel*>().size(), 5);
    EXPECT_TRUE(prompter.shown.empty());
    // Qt's own texts follow the module's language.
    const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    const QString file = app->Module().FileName();
    EXPECT_EQ(cancel, file == "TrevloLangFRA.dll" ? "Annuler" : file == "TrevloLangESP.dll" ? "Cancelar" : "Cancel");
  }
  // The choice is never written at start-up.
  EXPECT_EQ(Setting("Language").toString(), "TrevloLangTST.dll");
}

TEST_F(ShellTest, WithoutItsModuleTheProgramEndsWithTheBuiltInMessage) {
  // The setting has to be a bare file name found in the program's folder. A name with no file
  // there, a relative path and an absolute path must all end in the same message, even if the path
  // leads to a real module.
  for (const char* setting : {"TrevloLangXYZ.dll", "../dist/TrevloLangENG.dll", "/tmp/TrevloLangENG.dll"}) {
    SCOPED_TRACE(setting);
    SetLanguage(setting);
    // The prompter keeps its messages across rounds; without this the count of one below would
    // fail from the second round on.
    prompter.shown.clear();
    auto app = Start();
    EXPECT_FALSE(started);
    // The module is loaded before the window is made, so a failure here leaves no frame at all. A
    // cancelled login, by contrast, leaves a frame that is not shown.
    EXPECT_EQ(app->MainFrame(), nullptr);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "FATAL ERROR: Unable to load language Dll !");
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(Setting("Language").toString(), setting);
  }
}

// The operator types the identifier and password into the login dialog
// when it shows.
void TypeLogin(const QString& id, const QString& password) {
  // Must be called before Start: the timer fires once an event loop runs, and during start-up that
  // is the loop of the modal login dialog. The texts are captured by value because the caller's
  // temporary strings are gone by then.
  QTimer::singleShot(0, [id, password] {
    QWidget* login = QApplication::activeModalWidget();
    ASSERT_NE(login, nullptr);
    ASSERT_EQ(login->objectName(), "504");
    // The dialog's controls carry their numeric id as object name, so they are looked up by that
    // number written as text.
    QTest::keyClicks(login->findChild<QLineEdit*>(QString::number(login_dlg_ids::kIdentifier)), id);
    QTest::keyClicks(login->findChild<QLineEdit*>(QString::number(login_dlg_ids::kPassword)), password);
    QTest::mouseClick(login->findChild<QPushButton*>(QString::number(kOkButton)), Qt::LeftButton);
  });
}

TEST_F(ShellTest, TheAdministratorOfTheInstallationLogsInThroughTheDialog) {
  TypeLogin("Administrator", "secret");
  // The operator level is passed on purpose. Administrator is expected below, which shows that the
  // level comes from the account that logged in and not from the start options.
  auto app = Start(kLevelOperator, true, true);
  ASSERT_TRUE(started);
  EXPECT_EQ(app->Document()->OperatorId(), "Administrator");
  EXPECT_EQ(app->Document()->AccessLevel(), kLevelAdministrator);
  EXPECT_TRUE(app->MainFrame()->isVisible());
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(ShellTest, ACancelledLoginEndsTheProgram) {
  auto app = Start(kLevelAdministrator, false);
  EXPECT_FALSE(started);
  // The frame already exists when the login is asked for, so it is tested for being hidden and not
  // for being null.
  EXPECT_FALSE(app->MainFrame()->isVisible());
}

TEST_F(ShellTest, TheMainMenuFollowsTheLevelOfTheOperator) {
  // The CSV files and the re-match for Manager and Administrator; the database import and the vendor files
  // for Administrator.
  const struct {
    int level;
    bool managerCommands;
    bool administratorCommands;
  } cases[] = {{kLevelOperator, false, false}, {kLevelManager, true, false}, {kLevelAdministrator, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    auto app = Start(c.level);
    ASSERT_TRUE(started);
    CCommandActions& commands = app->MainFrame()->Commands();
    // Enabled states are worked out by this call, so it comes before they are read. For the
    // manager, for instance, the first group of three must then be enabled and the second
    // disabled.
    app->MainFrame()->UpdateCommandUI();
    for (int id : {kCmdExportConfiguration, kCmdImportResults, kCmdUpdateWithAddedSoftware})
      EXPECT_EQ(commands.Find(id)->isEnabled(), c.managerCommands) << id;
    for (int id : {kCmdImportDatabase, kCmdExportVendorFile, kCmdImportVendorFile})
      EXPECT_EQ(commands.Find(id)->isEnabled(), c.administratorCommands) << id;
    for (int id : {kCmdShowAllDevices, kCmdShowAllSoftware, kCmdShowLicenceCompliance, kCmdSearch, kCmdManageVendors,
                   kCmdManageConfigOptions, kCmdShowSoftwareCount, kCmdManageOperators, kCmdRefresh, kCmdShowAccessLogs,
                   kCmdChooseLanguage})
      EXPECT_TRUE(commands.Find(id)->isEnabled()) << id;
    // Nothing handles the edit commands; nothing is printed while the list is empty.
    for (int id : {kCmdCut, kCmdCopy, kCmdPaste}) EXPECT_FALSE(commands.Find(id)->isEnabled()) << id;
    EXPECT_EQ(commands.Find(kCmdPrint)->isEnabled(), app->MainFrame()->List()->ItemCount() > 0);
  }
}

TEST_F(ShellTest, TheViewOptionsShowTheirCheckMarksAndSurviveARestart) {
  {
    // The inner block ends the first run before the settings are read and the program is started
    // again; otherwise the second start would not be a real restart.
    auto app = Start();
    ASSERT_TRUE(started);
    CCommandActions& commands = app->MainFrame()->Commands();
    // With the settings cleared, these four are the defaults: network map instead of flat, and
    // both "if known" options on.
    EXPECT_TRUE(commands.Find(kCmdNetworkMapView)->isChecked());
    EXPECT_FALSE(commands.Find(kCmdFlatView)->isChecked());
    EXPECT_TRUE(commands.Find(kCmdBiosIfKnownView)->isChecked());
    EXPECT_TRUE(commands.Find(kCmdUserIfKnownView)->isChecked());
    // Flat and network map exclude each other, and so do owner and user if known. Triggering one
    // must therefore also take the check mark from its partner, which the four checks below
    // confirm.
    commands.Find(kCmdFlatView)->trigger();
    commands.Find(kCmdOwnerView)->trigger();
    EXPECT_TRUE(commands.Find(kCmdFlatView)->isChecked());
    EXPECT_FALSE(commands.Find(kCmdNetworkMapView)->isChecked());
    EXPECT_TRUE(commands.Find(kCmdOwnerView)->isChecked());
    EXPECT_FALSE(commands.Find(kCmdUserIfKnownView)->isChecked());
    // The tree is rebuilt at once: the devices node now says "flat".
    const QTreeWidgetItem* root = app->MainFrame()->Tree()->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->child(0)->text(0), app->Module().String(tree_view_ids::kAllDevicesFlat));
  }
  // Read after the first application is gone, so these are the stored values: 1 for the flat view,
  // and 2 for the owner choice, which shares one number with its alternatives.
  EXPECT_EQ(Setting("FlatView").toInt(), 1);
  EXPECT_EQ(Setting("User View").toInt(), 2);
  auto app = Start();
  ASSERT_TRUE(started);
  EXPECT_TRUE(app->MainFrame()->Commands().Find(kCmdFlatView)->isChecked());
  EXPECT_TRUE(app->MainFrame()->Commands().Find(kCmdOwnerView)->isChecked());
}

TEST_F(ShellTest, TheAboutBoxTellsTheTitleBuildAndThisComputer) {
  CAboutDlg about(context, QString::fromStdString(folder / "Trevlo Inventory Manager"), nullptr);
  EXPECT_EQ(about.Control<QLabel>(about_dlg_ids::kTitle)->text(), "Trevlo Inventory Manager Version 2.01");
  // A program file without a version resource (as every Linux program).
  // The day this program was built (not a date of the first release), as the module's language writes it.
  const QString build = about.Control<QLabel>(about_dlg_ids::kBuild)->text();
  ASSERT_TRUE(build.startsWith("Build N/A, ")) << build.toStdString();
  // "Build N/A, " is 11 characters long, so mid(11) leaves only the date. The format is the one
  // the English module writes, month first and without leading zeros.
  const QDate built = QDate::fromString(build.mid(11), "M/d/yyyy");
  EXPECT_TRUE(built.isValid()) << build.toStdString();
  EXPECT_GE(built.year(), 2024) << build.toStdString();
  EXPECT_LE(built, QDate::currentDate()) << build.toStdString();
  // This computer's physical memory, and what programs can still commit: never the address space.
  const auto megabytes = [&about](int id) { return about.Control<QLabel>(id)->text().chopped(3).toLongLong(); };
  struct sysinfo memory {};
  ASSERT_EQ(sysinfo(&memory), 0);
  // sysinfo counts in units of mem_unit bytes. The product is formed before the shift, which turns
  // bytes into megabytes: 2097152 units of 4096 bytes are 8589934592 bytes, or 8192 MB.
  const long long physical = static_cast<long long>(memory.totalram) * memory.mem_unit >> 20;
  const long long swap = static_cast<long long>(memory.totalswap) * memory.mem_unit >> 20;
  // The margin of 2 MB allows for rounding in the dialog and here.
  EXPECT_NEAR(megabytes(about_dlg_ids::kTotalMemory), physical, 2);
  EXPECT_GT(megabytes(about_dlg_ids::kAvailableVirtual), 0);
  // Memory that can still be committed cannot exceed physical memory and swap together, whereas a
  // 64-bit address space would be far above this bound.
  EXPECT_LE(megabytes(about_dlg_ids::kAvailableVirtual), physical + swap + 2);
  EXPECT_EQ(BuildText(QString()), "Build N/A");
  EXPECT_TRUE(about.Control<QLabel>(about_dlg_ids::kTotalMemory)->text().endsWith(" MB"));
  EXPECT_TRUE(about.Control<QLabel>(about_dlg_ids::kProcessors)
                  ->text()
                  .startsWith(QString::number(std::thread::hardware_concurrency())))
      << about.Control<QLabel>(about_dlg_ids::kProcessors)->text().toStdString();
  EXPECT_FALSE(about.Control<QLabel>(about_dlg_ids::kSystem)->text().trimmed().isEmpty());
}

TEST_F(ShellTest, TheLanguageDialogOffersTheModulesThatNameTheirLanguage) {
  // Not a library at all: left out, like the module without the export.
  test::WriteBytes(folder / "TrevloLangXYZ.dll", "not a library");
  CManagerSettings settings("Trevlo Inventory Manager");
  CLanguageDlg dialog(context, settings, QString::fromStdString(folder.path()), nullptr);
  auto* list = dialog.Control<QListWidget>(language_dlg_ids::kLanguageList);
  ASSERT_NE(list, nullptr);
  QStringList names;
  for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
  // Sorted so that the test does not depend on the order in which the modules are found in the
  // folder.
  names.sort();
  // Five module files lie in the folder and three are offered.
  EXPECT_EQ(names, QStringList({"English", "Espa\u00f1ol", "Fran\u00e7ais"}));
  EXPECT_EQ(list->currentRow(), 0);
  // The row is searched by its text, again because the order of the list is not fixed.
  for (int i = 0; i < list->count(); ++i) {
    if (list->item(i)->text() != "Fran\u00e7ais") continue;
    list->setCurrentRow(i);
  }
  // Called directly, without exec(), so no event loop is needed; result() still tells how the
  // dialog was closed.
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // The list shows the language's name, but the setting holds the module's file name, which is
  // what the next start loads.
  EXPECT_EQ(Setting("Language").toString(), "TrevloLangFRA.dll");
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, context.module.String(language_dlg_ids::kChangedAtNextStart));
  EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Information);
}

TEST_F(ShellTest, OkWithNothingToChooseLeavesTheLanguageDialogOpen) {
  test::TempFolder empty;
  CManagerSettings settings("Trevlo Inventory Manager");
  CLanguageDlg dialog(context, settings, QString::fromStdString(empty.path()), nullptr);
  // The dialog has to be shown first: one that was never shown is invisible anyway, and the check
  // after accept() could not tell a refused OK from a closed dialog.
  dialog.show();
  dialog.accept();
  EXPECT_TRUE(dialog.isVisible());
  // No value at all may be stored, not even an empty one, so that the next start still uses the
  // default module.
  EXPECT_FALSE(Setting("Language").isValid());
  EXPECT_TRUE(prompter.shown.empty());
}

}  // namespace
}  // namespace trevlo

namespace trevlo {
namespace {

TEST_F(ShellTest, TheFilterBoxAboveTheListFiltersItInTheModulesLanguage) {
  for (const char* module : {"TrevloLangENG.dll", "TrevloLangFRA.dll", "TrevloLangESP.dll"}) {
    SCOPED_TRACE(module);
    SetLanguage(module);
    auto app = Start();
    ASSERT_TRUE(started);
    CMainFrame& frame = *app->MainFrame();
    QLineEdit* filter = frame.FilterBox();
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->parentWidget(), frame.List()->parentWidget());
    EXPECT_TRUE(filter->isVisible());
    EXPECT_EQ(filter->placeholderText(), app->Module().String(kStringListFilter));
    EXPECT_FALSE(filter->placeholderText().isEmpty());
    // Gives a list of known content, the single Administrator line, so the counts below are exact:
    // 1, then 0 for "nobody", then 1 again.
    frame.List()->ShowOperators("");
    ASSERT_EQ(frame.List()->ItemCount(), 1);
    QTest::keyClicks(filter, "nobody");
    // The count is read after Return, so the test does not depend on whether typing alone already
    // filters.
    QTest::keyClick(filter, Qt::Key_Return);
    EXPECT_EQ(frame.List()->ItemCount(), 0);
    EXPECT_TRUE(frame.CountPane()->text().startsWith("0 ")) << frame.CountPane()->text().toStdString();
    // Without clearing, the next keys would be added to the old text, and "nobodyADMIN" would
    // match nothing.
    filter->clear();
    QTest::keyClicks(filter, "ADMIN");
    QTest::keyClick(filter, Qt::Key_Return);
    EXPECT_EQ(frame.List()->ItemCount(), 1);  // case ignored
  }
}

}  // namespace
}  // namespace trevlo
