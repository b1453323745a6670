// This computer inventoried by the real agent into a database that already
// holds Windows computers of an older release, and this computer recorded as
// a Windows server: the agent records it with a Linux kind, the Windows rows
// keep theirs, and the console names and draws it as a Linux computer and
// treats it as the agent's: property nodes in the tree, collected values
// read-only, a forced inventory that the agent's next run carries out.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <map>
#include <memory>

#include "manager/document/DeviceKinds.h"
#include "manager/sheet/DeviceCommands.h"
#include "manager/sheet/PropPage.h"
#include "manager/sheet/PropPageGeneralIds.h"
#include "manager/sheet/PropPageToolsIds.h"
#include "manager/sheet/PropSheet.h"
#include "manager/views/ListView.h"
#include "manager/views/TreeView.h"
#include "platform/DateTime.h"
#include "platform/linux/System.h"
#include "tests/manager/support/DocumentFixture.h"
#include "tests/support/RunProgram.h"

namespace trevlo {
namespace {

namespace fs = std::filesystem;

class LinuxComputersTest : public test::DocumentTest {
 protected:
  LinuxComputersTest() {
    SetAutoImport(0);
    // Windows computers as the agents of the first release wrote them, and a
    // Linux notebook's inventory in the CSV tree: the import carries every kind.
    for (const auto& [id, kind] :
         {std::pair{"WIN0", 0u}, std::pair{"WIN1", 1u}, std::pair{"WIN2", 2u}, std::pair{"LNX20", uint32_t{kLinuxPortable}}}) {
      CComputer pc = test::InventoriedComputer(id);
      pc.SetType(kind);
      test::WriteCsvDevice(folder.path() + "/", pc);
    }
    // This computer as an agent of the first release on Linux recorded it: a Windows server.
    CComputer mine = test::InventoriedComputer(name);
    mine.SetType(kServer);
    test::WriteCsvDevice(folder.path() + "/", mine);
    const auto ingest = test::RunProgram(std::string(TREVLO_DIST_DIR) + "Ingestor", {folder.path() + "/"});
    EXPECT_EQ(ingest.exitCode, 0) << ingest.out << ingest.err;
    for (const char* file : {"TrevloInventory", "libHostFacts.so"})
      fs::copy_file(std::string(TREVLO_DIST_DIR) + file, folder / file);
    Db().Execute("UPDATE Config SET intValue = 0 WHERE Name = 'Visible';");
    Db().Execute("UPDATE Config SET intValue = 7 WHERE Name = 'Frequency';");
    // Every folder is excluded from the file scan: the runs stay quick.
    Db().Execute("UPDATE Config SET intValue = 1, textValue = '/' WHERE Name = 'ExcludeFolder';");
  }
  // The agent's run into the database; its log.
  std::string RunAgent() {
    fs::remove(folder / (name + ".log"));
    const auto run = test::RunProgram(folder / "TrevloInventory", {"-debug"}, {"DISPLAY=", "WAYLAND_DISPLAY="}, 120);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return test::ReadBytes(folder / (name + ".log"));
  }
  uint32_t Kind(const std::string& id) {
    return static_cast<uint32_t>(std::stoul(Scalar("SELECT Type FROM Hardware WHERE MachineID = ?;", {CDbValue::Text(id)})));
  }

  const std::string name = *CLinuxSystem().ComputerName();
};

TEST_F(LinuxComputersTest, TheAgentWritesALinuxKindAndTheConsoleTreatsItAsTheAgents) {
  ASSERT_EQ(Kind(name), kServer);
  ASSERT_NE(RunAgent().find("Inventory successfully finished."), std::string::npos);
  const uint32_t kind = Kind(name);
  EXPECT_TRUE(kind == kKindLinuxWorkstation || kind == kKindLinuxServer || kind == kKindLinuxNotebook) << kind;
  for (const auto& [id, imported] :
       {std::pair{"WIN0", 0u}, std::pair{"WIN1", 1u}, std::pair{"WIN2", 2u}, std::pair{"LNX20", 20u}})
    EXPECT_EQ(Kind(id), imported) << id;

  level = kLevelManager;
  settings.SetFlatView(1);
  CTrevloInventoryManagerDoc* doc = Started();
  ASSERT_NE(doc, nullptr);

  // The list names the kinds.
  CTrevloInventoryManagerListView list(*doc, nullptr);
  list.SetDatabase(doc->Database());
  list.ShowDevices("");
  std::map<QString, QString> kinds;
  for (int row = 0; row < list.ItemCount(); ++row) kinds[list.CellText(row, 0)] = list.CellText(row, 1);
  EXPECT_EQ(kinds, (std::map<QString, QString>{{QString::fromStdString(name), DeviceKindName(kind)},
                                               {"WIN0", "Windows Workstation"},
                                               {"WIN1", "Windows Server"},
                                               {"WIN2", "Windows Notebook"},
                                               {"LNX20", "Linux Notebook"}}));
  EXPECT_TRUE(kinds[QString::fromStdString(name)].startsWith("Linux "));

  // The tree draws it with its own image and gives it the six property nodes.
  CTrevloInventoryManagerTreeView tree(*doc, nullptr);
  tree.SetDatabase(doc->Database());
  tree.Rebuild();
  QTreeWidgetItem* devices = tree.topLevelItem(0)->child(0);
  ASSERT_NE(devices, nullptr);
  std::map<QString, QTreeWidgetItem*> nodes;
  for (int i = 0; i < devices->childCount(); ++i) nodes[devices->child(i)->text(0)] = devices->child(i);
  QTreeWidgetItem* node = nodes[QString::fromStdString(name)];
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(CTrevloInventoryManagerTreeView::KindOf(node), static_cast<int>(39 + kind - kKindLinuxWorkstation));
  EXPECT_EQ(node->childCount(), 6);
  EXPECT_EQ(CTrevloInventoryManagerTreeView::KindOf(node->child(0)), NodeDeviceDrives);
  const QImage drawn = node->icon(0).pixmap(16, 16).toImage();
  EXPECT_FALSE(drawn.isNull());
  for (const char* windows : {"WIN0", "WIN1", "WIN2"}) {
    ASSERT_NE(nodes[windows], nullptr) << windows;
    EXPECT_EQ(nodes[windows]->childCount(), 6) << windows;
    EXPECT_NE(nodes[windows]->icon(0).pixmap(16, 16).toImage(), drawn) << windows;
  }
  ASSERT_NE(nodes["LNX20"], nullptr);
  EXPECT_EQ(CTrevloInventoryManagerTreeView::KindOf(nodes["LNX20"]), 41);

  // Its sheet: collected values read-only, a forced inventory offered and carried out.
  prompter.answers = {MessageAnswer::Yes};
  bool checked = false;
  test::WhenModalDialogOpens<CComputerPropSheet>([&](CComputerPropSheet& sheet) {
    sheet.SetCurrentPage(kDlgPageGeneral);
    auto* description = sheet.CurrentPage()->Control<QLineEdit>(prop_page_general_ids::kDescription);
    EXPECT_TRUE(description && description->isReadOnly());
    sheet.SetCurrentPage(kDlgPageTools);
    auto* force = sheet.CurrentPage()->Control<QPushButton>(prop_page_tools_ids::kForceInventory);
    checked = force && force->isEnabled();
    if (!checked) return sheet.done(-1);
    QTest::mouseClick(force, Qt::LeftButton);
  });
  EXPECT_EQ(RunDeviceProperties(*doc, name, nullptr), DeviceCommandOutcome::DevicesChanged);
  EXPECT_TRUE(checked) << "force inventory offered";
  EXPECT_EQ(Scalar("SELECT LastCheckDate FROM Hardware WHERE MachineID = ?;", {CDbValue::Text(name)}), FormatDate(kNeverDate));
  // Within the week the agent's next run is an inventory only because it was forced.
  EXPECT_NE(RunAgent().find("Inventory needed.\n"), std::string::npos);
  EXPECT_EQ(Kind(name), kind);
  EXPECT_NE(RunAgent().find("Inventory not needed.\n"), std::string::npos);
}

}  // namespace
}  // namespace trevlo
