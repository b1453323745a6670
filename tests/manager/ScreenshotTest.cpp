// Pictures of the main window in each language for the documentation, made
// with the window's own grab. Runs only when TREVLO_SCREENSHOT_DIR names the
// folder to write them to.
#include <gtest/gtest.h>

#include <QSettings>
#include <cstdlib>
#include <filesystem>

#include "manager/MainFrame.h"
#include "manager/ManagerApp.h"
#include "manager/TreeView.h"
#include "tests/manager/support/ManagerFixture.h"

namespace trevlo {
namespace {

class ScreenshotTest : public test::ManagerTest {
 protected:
  ScreenshotTest() {
    for (const char* module : {"TrevloLangENG.dll", "TrevloLangFRA.dll", "TrevloLangESP.dll"})
      std::filesystem::create_symlink(std::string(TREVLO_DIST_DIR) + module, folder / module);
    // A small network: two Windows machines, a Unix server, a switch and a
    // printer linked to it.
    const struct {
      const char* id;
      int type;
      const char* linkedTo;
    } devices[] = {{"ACCOUNTS-PC", 0, "SWITCH-2F"}, {"FILESERVER", 1, ""},      {"BUILD-01", 8, "SWITCH-2F"},
                   {"SWITCH-2F", 13, ""},          {"PRINTER-2F", 11, "SWITCH-2F"}, {"LAPTOP-07", 2, ""}};
    for (const auto& device : devices)
      Db().Execute("INSERT INTO Hardware (MachineID, Type, LinkedTo) VALUES (?, ?, ?);",
                   {CDbValue::Text(device.id), CDbValue::Int(device.type), CDbValue::Text(device.linkedTo)});
  }
};

TEST_F(ScreenshotTest, TheMainWindowInEachLanguage) {
  const char* target = std::getenv("TREVLO_SCREENSHOT_DIR");
  if (!target) GTEST_SKIP() << "set TREVLO_SCREENSHOT_DIR to make the pictures";
  for (const char* code : {"ENG", "FRA", "ESP"}) {
    QSettings(kSettingsOrganisation, "Trevlo Inventory Manager")
        .setValue("Settings/Language", QString("TrevloLang%1.dll").arg(code));
    CTrevloInventoryManagerApp::Options options;
    options.programPath = QString::fromStdString(folder / "Trevlo Inventory Manager");
    options.prompter = &prompter;
    options.login = [](IDatabase&, QWidget*) { return std::optional<CLoginResult>({"Administrator", 2}); };
    CTrevloInventoryManagerApp app(options);
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& frame = *app.MainFrame();
    frame.showNormal();
    frame.resize(960, 600);
    QTreeWidgetItem* devices = frame.Tree()->topLevelItem(0)->child(0);
    for (QTreeWidgetItemIterator it(devices); *it && (*it == devices || (*it)->parent() != frame.Tree()->topLevelItem(0)); ++it)
      (*it)->setExpanded(true);
    ASSERT_TRUE(frame.grab().save(QString("%1/manager-%2.png").arg(target, code)));
  }
}

}  // namespace
}  // namespace trevlo
