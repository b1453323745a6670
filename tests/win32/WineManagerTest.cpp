// The Windows agent inventories the Wine prefix into a database that this
// build's manager then opens: the computer, its drives and its kind as a
// Windows workstation in the console's list and tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "manager/views/ListView.h"
#include "manager/views/TreeView.h"
#include "tests/manager/support/DocumentFixture.h"
#include "tests/win32/WineFixture.h"

namespace trevlo {
namespace {

namespace fs = std::filesystem;

// Lets the Windows agent record the Wine prefix in the fixture's database, then checks those
// records by query, in the manager's list and in its tree. The agent reaches the test's folder
// through a symbolic link on the prefix's drive C:, so both builds work on the same files under
// different paths. Programs and link must be in place before the agent runs, and the agent must
// have finished before the document is opened.
class WineManagerTest : public test::DocumentTest {
 protected:
  void SetUp() override {
    // A skip returns from SetUp and passes over the test body, but TearDown still runs and copes
    // with a link that was never made.
    TREVLO_NEED_WINE();
    for (const char* file : {"TrevloInventory.exe", "HostFacts.dll"})
      fs::copy_file(test::kWindowsDist + file, folder / file);
    Db().Execute("UPDATE Config SET intValue = 0 WHERE Name = 'Visible';");
    // The test's folder, seen from the prefix's drive C:.
    fs::create_directories(test::kWinePrefix + "/drive_c/trevlo-tests");
    // A link left by an interrupted run would make the creation below throw.
    fs::remove(m_link);
    fs::create_directory_symlink(folder.path(), m_link);
  }
  void TearDown() override {
    std::error_code ignored;
    // Removes the link alone; the folder it points to stays.
    fs::remove(m_link, ignored);
  }

  // Must stay declared before m_link, whose initializer reads it.
  const std::string m_name = "WineManagerTest";
  const std::string m_link = test::kWinePrefix + "/drive_c/trevlo-tests/" + m_name;
};

TEST_F(WineManagerTest, TheConsoleOpensWhatTheWindowsAgentRecorded) {
  const auto run = test::RunWindowsProgram("C:\\trevlo-tests\\" + m_name + "\\TrevloInventory.exe", {"-debug"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The agent records this form of the name: a host called "build-server-number-7" appears as
  // "BUILD-SERVER-NU".
  const std::string name = test::WineComputerName();
  const std::string log = test::ReadBytes(folder / (name + ".log"));
  ASSERT_NE(log.find("Inventory successfully finished."), std::string::npos) << log;
  EXPECT_EQ(Count("Hardware", "MachineID = ?", {CDbValue::Text(name)}), 1);
  EXPECT_EQ(Count("LogicalDrives", "MachineID = ? AND DriveLetter LIKE 'C:%'", {CDbValue::Text(name)}), 1);

  settings.SetFlatView(1);
  CTrevloInventoryManagerDoc* doc = Started();
  ASSERT_NE(doc, nullptr);
  CTrevloInventoryManagerListView list(*doc, nullptr);
  list.SetDatabase(doc->Database());
  list.ShowDevices("");
  std::map<QString, QString> kinds;
  for (int row = 0; row < list.ItemCount(); ++row) kinds[list.CellText(row, 0)] = list.CellText(row, 1);
  // Comparing the whole map also fails on a device that should not be listed.
  EXPECT_EQ(kinds, (std::map<QString, QString>{{QString::fromStdString(name), "Windows Workstation"}}));

  CTrevloInventoryManagerTreeView tree(*doc, nullptr);
  tree.SetDatabase(doc->Database());
  tree.Rebuild();
  // The devices hang two levels down, under the first child of the first top item; child() gives
  // null when there is none.
  QTreeWidgetItem* devices = tree.topLevelItem(0)->child(0);
  ASSERT_NE(devices, nullptr);
  ASSERT_EQ(devices->childCount(), 1);
  EXPECT_EQ(devices->child(0)->text(0), QString::fromStdString(name));
  EXPECT_EQ(devices->child(0)->childCount(), 6);
}

}  // namespace
}  // namespace trevlo
