// The main window as an operator reaches it: every toolbar button in sight
// on a narrow screen, and print preview and direct print in the File menu
// of every language module.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QPrintPreviewDialog>
#include <QSettings>
#include <QToolBar>
#include <filesystem>

#include "manager/shell/CommandIds.h"
#include "manager/shell/MainFrame.h"
#include "manager/shell/ManagerApp.h"
#include "manager/views/ListView.h"
#include "tests/manager/support/DocumentFixture.h"

namespace trevlo {
namespace {

// Starts the whole program with a chosen language module and checks its main window from the
// outside. Each test calls Start, which writes the language setting first and then runs
// InitInstance, so that start-up finds the module it should load. One test narrows the window step
// by step and looks at the toolbar's buttons; the other finds the two print commands in the File
// menu and triggers them. The settings are per user and outlive a program object, so the fixture
// clears them before and after each test.
class MainWindowCommandsTest : public test::ManagerTest {
 protected:
  MainWindowCommandsTest() {
    for (const char* module : {"TrevloLangENG.dll", "TrevloLangFRA.dll", "TrevloLangESP.dll"})
      std::filesystem::create_symlink(std::string(TREVLO_DIST_DIR) + module, folder / module);
    QSettings(kSettingsOrganisation, "Trevlo Inventory Manager").clear();
  }
  ~MainWindowCommandsTest() override { QSettings(kSettingsOrganisation, "Trevlo Inventory Manager").clear(); }

  std::unique_ptr<CTrevloInventoryManagerApp> Start(const char* module) {
    QSettings(kSettingsOrganisation, "Trevlo Inventory Manager").setValue("Settings/Language", module);
    auto app = std::make_unique<CTrevloInventoryManagerApp>(AppOptions());
    EXPECT_TRUE(app->InitInstance());
    return app;
  }
};

TEST_F(MainWindowCommandsTest, EveryToolbarButtonStaysInSightOnANarrowWindow) {
  auto app = Start("TrevloLangENG.dll");
  CMainFrame& frame = *app->MainFrame();
  for (const int width : {1200, 900, 800, 640}) {
    SCOPED_TRACE(testing::Message() << width << " px");
    frame.resize(width, 600);
    // Resizing only queues the new layout; the events must run before the buttons' places are
    // read.
    QApplication::processEvents();
    QToolBar& bar = *frame.ToolBar();
    for (QAction* action : bar.actions()) {
      if (action->isSeparator()) continue;
      QWidget* button = bar.widgetForAction(action);
      ASSERT_NE(button, nullptr);
      // QToolBar hides the buttons that do not fit behind its extension button, so a hidden button
      // means the bar was too short.
      EXPECT_TRUE(button->isVisible()) << action->data().toInt();
      // QRect::right() is the last pixel column inside the button: 639 for one that ends flush
      // with a bar 640 wide.
      EXPECT_LE(button->geometry().right(), bar.width()) << action->data().toInt();
    }
  }
}

TEST_F(MainWindowCommandsTest, TheFileMenuOffersPrintPreviewAndDirectPrintInEveryModule) {
  for (const char* module : {"TrevloLangENG.dll", "TrevloLangFRA.dll", "TrevloLangESP.dll"}) {
    SCOPED_TRACE(module);
    auto app = Start(module);
    CMainFrame& frame = *app->MainFrame();
    // Taken by position, because the menu's title differs from module to module.
    QMenu* file = frame.menuBar()->actions().front()->menu();
    ASSERT_NE(file, nullptr);
    QAction* direct = nullptr;
    QAction* preview = nullptr;
    for (QAction* action : file->actions()) {
      if (action->data().toInt() == kCmdPrintDirect) direct = action;
      if (action->data().toInt() == kCmdPrintPreview) preview = action;
    }
    ASSERT_NE(direct, nullptr);
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(direct->text().isEmpty());
    EXPECT_NE(direct->text(), preview->text());

    // Nothing to print in an empty list; the operators' list has the Administrator.
    frame.UpdateCommandUI();
    EXPECT_EQ(direct->isEnabled(), frame.List()->ItemCount() > 0);
    frame.OnCommand(kCmdManageOperators);
    ASSERT_GT(frame.List()->ItemCount(), 0);
    // UpdateCommandUI is not called again here: running the command must itself bring the state of
    // the print actions up to date.
    EXPECT_TRUE(direct->isEnabled());
    EXPECT_TRUE(preview->isEnabled());

    bool previewed = false;
    // Set up before the trigger, because the modal dialog holds up trigger() until it is closed.
    // The flag shows that the dialog really opened.
    test::WhenModalDialogOpens<QPrintPreviewDialog>([&](QPrintPreviewDialog& dialog) {
      previewed = true;
      dialog.reject();
    });
    preview->trigger();
    EXPECT_TRUE(previewed);

    const std::string pdf = folder / "direct.pdf";
    // Output to a PDF file needs no printer and leaves something to check.
    frame.Printer().setOutputFormat(QPrinter::PdfFormat);
    frame.Printer().setOutputFileName(QString::fromStdString(pdf));
    direct->trigger();
    EXPECT_TRUE(std::filesystem::exists(pdf));
    // Removed so that the next module's round cannot pass on the file of this one.
    std::filesystem::remove(pdf);
  }
}

}  // namespace
}  // namespace trevlo
