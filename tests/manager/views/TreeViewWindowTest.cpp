// The tree in the running manager's main window: the network map from the
// database, and each node filling the real list beside it.
#include <gtest/gtest.h>

#include <QSettings>
#include <filesystem>
#include <string>
#include <vector>

#include "manager/shell/CommandIds.h"
#include "manager/views/ListView.h"
#include "manager/shell/MainFrame.h"
#include "manager/shell/ManagerApp.h"
#include "manager/document/ManagerDoc.h"
#include "manager/views/TreeView.h"
#include "manager/views/TreeViewIds.h"
#include "tests/manager/support/ManagerFixture.h"

namespace trevlo {
namespace {

// The constructor seeds the database before a test calls Start(), so the manager finds the
// devices, logs and apps in place at start-up.
class TreeViewWindowTest : public test::ManagerTest {
 protected:
  TreeViewWindowTest() {
    std::filesystem::create_symlink(std::string(TREVLO_DIST_DIR) + "TrevloLangENG.dll",
                                    folder / "TrevloLangENG.dll");
    // QSettings outlive a run, so they are emptied to keep an earlier run's stored values out of
    // this start-up.
    QSettings(kSettingsOrganisation, "Trevlo Inventory Manager").clear();
    // HUB has no link and is top-level; DESK1 and DESK2 hang under it, the second through a
    // lower-case "hub", so links must match regardless of case. LOST names a device that is not in
    // the table, and RING1 and RING2 name each other, so no path from a top-level device reaches
    // them.
    const struct {
      const char* id;
      int type;
      const char* linkedTo;
    } devices[] = {{"HUB", 12, ""}, {"DESK1", 0, "HUB"}, {"DESK2", 1, "hub"}, {"LOST", 0, "GONE"},
                   {"RING1", 0, "RING2"}, {"RING2", 0, "RING1"}};
    for (const auto& d : devices)
      Db().Execute("INSERT INTO Hardware (MachineID, Type, LinkedTo) VALUES (?, ?, ?);",
                   {CDbValue::Text(d.id), CDbValue::Int(d.type), CDbValue::Text(d.linkedTo)});
    for (const char* device : {"DESK1", "DESK2"})
      Db().Execute("INSERT INTO AccessLogs (MachineID, UserID, LogonDate) VALUES (?, 'bob', '2024-03-01');",
                   {CDbValue::Text(device)});
    // The insert into Apps makes one row per vendor, so with Acme alone in the table there is
    // exactly one Rocket.
    Db().Execute("DELETE FROM Vendors;");
    Db().Execute("INSERT INTO Vendors (Name) VALUES ('Acme');");
    Db().Execute("INSERT INTO Apps (VendorID, Name, Version, Filename, Filesize, CheckForThisApp) "
                 "SELECT VendorID, 'Rocket', '1.0', 'rocket.exe', 10, 1 FROM Vendors;");
  }

  std::unique_ptr<CTrevloInventoryManagerApp> Start() {
    auto app = std::make_unique<CTrevloInventoryManagerApp>(AppOptions(kLevelAdministrator));
    // The result is stored, not asserted, because ASSERT macros work only in functions that return
    // void; the test asserts it.
    started = app->InitInstance();
    return app;
  }

  static QTreeWidgetItem* Child(QTreeWidgetItem* parent, const QString& text) {
    // A null parent ends the loop at once and gives null, so lookups can be nested without a check
    // at each level.
    for (int i = 0; parent && i < parent->childCount(); ++i)
      if (parent->child(i)->text(0) == text) return parent->child(i);
    return nullptr;
  }
  // Finds a child of the root by its node kind, not its caption, so the lookup does not depend on
  // the language module's text.
  static QTreeWidgetItem* Category(CTrevloInventoryManagerTreeView& tree, int kind) {
    QTreeWidgetItem* root = tree.topLevelItem(0);
    for (int i = 0; root && i < root->childCount(); ++i)
      if (CTrevloInventoryManagerTreeView::KindOf(root->child(i)) == kind) return root->child(i);
    return nullptr;
  }
  // The first column of every line of the list.
  static std::vector<std::string> FirstColumn(CTrevloInventoryManagerListView& list) {
    std::vector<std::string> texts;
    for (int row = 0; row < list.ItemCount(); ++row) texts.push_back(list.CellText(row, 0).toStdString());
    return texts;
  }

  bool started = false;
};

// One running manager serves all the steps; the commands that delete rows come last because
// earlier checks count on those rows.
TEST_F(TreeViewWindowTest, TheMapsNodesFillTheListBesideIt) {
  auto app = Start();
  ASSERT_TRUE(started);
  CTrevloInventoryManagerTreeView& tree = *app->MainFrame()->Tree();
  CTrevloInventoryManagerListView& list = *app->MainFrame()->List();
  CTrevloInventoryManagerDoc& document = *app->Document();

  // Start-up shows the top-level devices; a device lost or in a ring is on neither.
  QTreeWidgetItem* devices = Category(tree, NodeAllDevices);
  ASSERT_NE(devices, nullptr);
  EXPECT_EQ(tree.CurrentNodeKind(), NodeAllDevices);
  ASSERT_EQ(devices->childCount(), 1);
  QTreeWidgetItem* hub = Child(devices, "HUB");
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(hub->childCount(), 2);
  EXPECT_EQ(FirstColumn(list), std::vector<std::string>{"HUB"});

  // The list is read straight after the selection, with no event loop run between, so it must be
  // filled within this call.
  tree.setCurrentItem(hub);
  EXPECT_EQ(FirstColumn(list), (std::vector<std::string>{"DESK1", "DESK2"}));
  EXPECT_EQ(document.ViewKeyText(), "HUB");

  QTreeWidgetItem* acme = Child(Category(tree, NodeVendors), "Acme");
  ASSERT_NE(acme, nullptr);
  tree.setCurrentItem(acme->child(0));
  EXPECT_EQ(FirstColumn(list), std::vector<std::string>{"Rocket"});
  // The selected node is a child of Acme, yet the document's key is the vendor's name and number.
  EXPECT_EQ(document.ViewKeyText(), "Acme");
  EXPECT_EQ(document.ViewKeyNumber(), CTrevloInventoryManagerTreeView::ValueOf(acme));

  tree.setCurrentItem(tree.topLevelItem(0));
  EXPECT_EQ(list.ItemCount(), 0);
  EXPECT_EQ(document.Title(), app->Module().String(tree_view_ids::kRootTitle));
  EXPECT_TRUE(app->MainFrame()->windowTitle().contains(app->Module().String(tree_view_ids::kRootTitle)));
  EXPECT_TRUE(prompter.shown.empty());

  // Cleared, the access log of every device is shown empty.
  QTreeWidgetItem* logs = Category(tree, NodeAccessLogs);
  tree.setCurrentItem(logs);
  EXPECT_EQ(list.ItemCount(), 2);
  tree.OnCommand(kCmdClearAccessLog);
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, app->Module().String(kStringConfirmClearAllLogs));
  EXPECT_EQ(Count("AccessLogs"), 0);
  // The list is empty at the root too, so the mode is what shows that the logs are still the
  // current view.
  EXPECT_EQ(list.Mode(), NodeAccessLogs);
  EXPECT_EQ(list.ItemCount(), 0);

  // A deleted device leaves the map and the list.
  tree.setCurrentItem(Child(Child(Category(tree, NodeAllDevices), "HUB"), "DESK1"));
  tree.OnCommand(kCmdDeleteDevices);
  EXPECT_EQ(Count("Hardware", "MachineID = 'DESK1'"), 0);
  // The item is looked up afresh, as the old pointer may not outlive a refresh of the map.
  hub = Child(Category(tree, NodeAllDevices), "HUB");
  ASSERT_NE(hub, nullptr);
  ASSERT_EQ(hub->childCount(), 1);
  EXPECT_EQ(hub->child(0)->text(0), "DESK2");
  // The selection falls back to the category, so the list shows HUB and not DESK2, the device left
  // under it.
  EXPECT_EQ(tree.CurrentNodeKind(), NodeAllDevices);
  EXPECT_EQ(FirstColumn(list), std::vector<std::string>{"HUB"});
}

}  // namespace
}  // namespace trevlo
