// Pictures of the main window in each language for the documentation, made
// with the window's own grab. Runs only when TREVLO_SCREENSHOT_DIR names the
// folder to write them to.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSettings>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "manager/views/ListView.h"
#include "manager/shell/MainFrame.h"
#include "manager/shell/ManagerApp.h"
#include "manager/document/ManagerDoc.h"
#include "manager/sheet/PropPage.h"
#include "manager/sheet/PropSheet.h"
#include "manager/views/TreeView.h"
#include "store/Computer.h"
#include "tests/manager/support/InventoryFiller.h"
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
  // The manager started in the language of code, logged in as an Administrator.
  std::unique_ptr<CTrevloInventoryManagerApp> Start(const char* code) {
    QSettings(kSettingsOrganisation, "Trevlo Inventory Manager")
        .setValue("Settings/Language", QString("TrevloLang%1.dll").arg(code));
    auto app = std::make_unique<CTrevloInventoryManagerApp>(AppOptions(kLevelAdministrator));
    if (!app->InitInstance()) return nullptr;
    app->MainFrame()->showNormal();
    app->MainFrame()->resize(960, 600);
    return app;
  }
};

TEST_F(ScreenshotTest, TheMainWindowInEachLanguage) {
  const char* target = std::getenv("TREVLO_SCREENSHOT_DIR");
  if (!target) GTEST_SKIP() << "set TREVLO_SCREENSHOT_DIR to make the pictures";
  for (const char* code : {"ENG", "FRA", "ESP"}) {
    auto app = Start(code);
    ASSERT_TRUE(app);
    CMainFrame& frame = *app->MainFrame();
    QTreeWidgetItem* devices = frame.Tree()->topLevelItem(0)->child(0);
    for (QTreeWidgetItemIterator it(devices); *it && (*it == devices || (*it)->parent() != frame.Tree()->topLevelItem(0)); ++it)
      (*it)->setExpanded(true);
    ASSERT_TRUE(frame.grab().save(QString("%1/manager-%2.png").arg(target, code)));
  }
}

// The lists of an inventory that agents filled, and the property sheet of one
// of its devices.
TEST_F(ScreenshotTest, TheListsAndTheDeviceSheet) {
  const char* target = std::getenv("TREVLO_SCREENSHOT_DIR");
  if (!target) GTEST_SKIP() << "set TREVLO_SCREENSHOT_DIR to make the pictures";
  test::FillInventory(Db());
  auto app = Start("ENG");
  ASSERT_TRUE(app);
  CMainFrame& frame = *app->MainFrame();
  frame.resize(1180, 600);
  const struct {
    int node;
    const char* file;
  } lists[] = {{NodeAllDevices, "devices"}, {NodeAllSoftware, "software"},
               {NodeLicenceCompliance, "compliance"}, {NodeSoftwareCount, "software-count"}};
  for (const auto& list : lists) {
    frame.Tree()->SelectKind(list.node);
    QCoreApplication::processEvents();
    EXPECT_GT(frame.List()->ItemCount(), 0) << list.file;
    ASSERT_TRUE(frame.grab().save(QString("%1/manager-list-%2.png").arg(target, list.file)));
  }
  CTrevloInventoryManagerDoc& document = *app->Document();
  std::unique_ptr<CComputer> device = document.LoadDevice("PC1");
  ASSERT_TRUE(device);
  CComputerPropSheet sheet(context, document.Launcher(), &frame);
  ASSERT_TRUE(sheet.InitForDevice(*document.Database(), *device, kLevelAdministrator));
  const struct {
    int page;
    const char* file;
  } pages[] = {{kDlgPageGeneral, "general"}, {kDlgPageDrives, "drives"}};
  // The pages are read as the running sheet shows them.
  QTimer::singleShot(0, &sheet, [&] {
    for (const auto& page : pages) {
      sheet.SetCurrentPage(page.page);
      EXPECT_TRUE(sheet.grab().save(QString("%1/manager-sheet-%2.png").arg(target, page.file)));
    }
    sheet.reject();
  });
  sheet.Run();
}

}  // namespace
}  // namespace trevlo
