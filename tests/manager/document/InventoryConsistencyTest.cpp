// A database the way it is filled in use: the agent inventories this computer
// into it, the CSV import tool brings in three more devices, and the manager
// deletes a device and an application and points found files to an application
// added since. The copies that licence compliance and software count give each
// application are then exactly the lines its machines dialog lists.
#include <gtest/gtest.h>

#include <QTreeWidget>
#include <filesystem>
#include <map>

#include "manager/catalog/AppMachinesDlg.h"
#include "manager/catalog/AppMachinesDlgIds.h"
#include "manager/views/ListView.h"
#include "store/DbValue.h"
#include "tests/manager/support/DocumentFixture.h"
#include "tests/support/RunProgram.h"
#include "tests/support/ThisSystem.h"

namespace trevlo {
namespace {

namespace fs = std::filesystem;

class InventoryConsistencyTest : public test::DocumentTest {
 protected:
  long AddApp(const std::string& name, const std::string& file, long size) {
    Db().Execute("INSERT INTO Apps (VendorID, Name, Version, Filename, Filesize, CheckForThisApp) "
                 "VALUES (?, ?, '1.0', ?, ?, 1);",
                 {CDbValue::Int(vendor), CDbValue::Text(name), CDbValue::Text(file), CDbValue::Int(size)});
    return std::stol(Scalar("SELECT MAX(AppID) FROM Apps;"));
  }
  void AddLicence(long app, long copies, bool required) {
    Db().Execute("INSERT INTO Licences (AppID, Copies, Required) VALUES (?, ?, ?);",
                 {CDbValue::Int(app), CDbValue::Int(copies), CDbValue::Bool(required)});
  }
  // The catalog's entry for the operating system this computer reports (the
  // starter catalog's, else one added), so that the agent's inventory holds
  // one found application.
  long CatalogThisSystem() {
    const auto [name, version] = test::ThisSystem();
    const std::string known =
        Scalar("SELECT AppID FROM Apps WHERE Name = ? AND Version = ? AND Filename = '' ORDER BY AppID LIMIT 1;",
               {CDbValue::Text(name), CDbValue::Text(version)});
    if (!known.empty()) return std::stol(known);
    Db().Execute("INSERT INTO Apps (VendorID, Name, Version, Filename, Filesize, CheckForThisApp) "
                 "VALUES (?, ?, ?, '', 0, 1);",
                 {CDbValue::Int(vendor), CDbValue::Text(name), CDbValue::Text(version)});
    return std::stol(Scalar("SELECT MAX(AppID) FROM Apps;"));
  }
  void RunAgent() {
    for (const char* file : {"TrevloInventory", "libHostFacts.so"})
      fs::copy_file(std::string(TREVLO_DIST_DIR) + file, folder / file);
    // No installed package of this computer either: the found files are the test's.
    Db().Execute("UPDATE Config SET intValue = 0 WHERE Name IN ('Frequency', 'Visible', 'CheckPackages');");
    // Every folder is excluded from the file scan: the run stays quick.
    Db().Execute("UPDATE Config SET intValue = 1, textValue = '/' WHERE Name = 'ExcludeFolder';");
    const auto run = test::RunProgram(folder / "TrevloInventory", {"-debug"}, {"DISPLAY=", "WAYLAND_DISPLAY="}, 120);
    ASSERT_EQ(run.exitCode, 0) << run.err;
  }
  void ImportCsvDevice(const std::string& id, const std::vector<std::pair<long, std::string>>& found) {
    CComputer computer = test::InventoriedComputer(id);
    for (const auto& [app, file] : found) {
      CAppResult result;
      result.Set(app, "/opt/" + id + "/", file, 10, "1.0");
      computer.Results.push_back(result);
    }
    test::WriteCsvDevice(csvFolder, computer);
  }
  // Application id -> copies, from the list shown in column column.
  std::map<long, long> Copies(CTrevloInventoryManagerListView& view, int column) {
    std::map<long, long> copies;
    for (int row = 0; row < view.ItemCount(); ++row)
      copies[view.KeysOf(row).applicationId] = view.CellText(row, column).toLong();
    return copies;
  }
  long MachinesLines(long app) {
    CAppMachinesDlg dialog(context, CCatalogData(*document->Database()), app, nullptr);
    auto* list = dialog.findChild<QTreeWidget*>(QString::number(app_machines_dlg_ids::kList));
    return list ? list->topLevelItemCount() : -1;
  }

  long vendor = 0;
  // The import tool reads the CSV tree beside the database it fills.
  std::string csvFolder = folder.path() + "/";
};

TEST_F(InventoryConsistencyTest, CopiesFoundAreTheLinesOfTheMachinesDialog) {
  Db().Execute("INSERT INTO Vendors (Name, Comments) VALUES ('Acme Software', '');");
  vendor = std::stol(Scalar("SELECT MAX(VendorID) FROM Vendors;"));
  const long system = CatalogThisSystem();
  const long editor = AddApp("Editor", "edit.bin", 10);
  const long viewer = AddApp("Viewer", "view.bin", 10);
  const long dropped = AddApp("Dropped", "drop.bin", 10);
  AddLicence(system, 5, true);
  AddLicence(editor, 1, true);
  AddLicence(editor, 2, true);
  AddLicence(viewer, 9, false);
  AddLicence(dropped, 3, true);

  RunAgent();
  ASSERT_EQ(Count("Results", "AppID = ?", {CDbValue::Int(system)}), 1) << "the agent found its own system";

  ImportCsvDevice("PC1", {{editor, "edit.bin"}, {editor, "edit.bin"}, {viewer, "view.bin"}, {dropped, "drop.bin"}});
  ImportCsvDevice("PC2", {{editor, "edit.bin"}, {system, ""}, {dropped, "drop.bin"}});
  ImportCsvDevice("PC3", {{viewer, "view.bin"}, {1, "late.bin"}});
  const auto ingest = test::RunProgram(std::string(TREVLO_DIST_DIR) + "Ingestor", {csvFolder});
  ASSERT_EQ(ingest.exitCode, 0) << ingest.out << ingest.err;
  ASSERT_EQ(Count("Hardware"), 4);

  // The manager: a device and an application go, a file found before its
  // application was catalogued is pointed to it.
  CTrevloInventoryManagerDoc* doc = Started();
  ASSERT_NE(doc, nullptr);
  CTrevloInventoryManagerListView view(*doc, nullptr);
  view.SetDatabase(doc->Database());
  ASSERT_TRUE(doc->DeleteDevice("PC2"));
  ASSERT_TRUE(doc->DeleteApplication(dropped));
  const long late = AddApp("Late", "late.bin", 10);
  AddLicence(late, 1, true);
  ASSERT_TRUE(doc->UpdateDatabaseWithAddedSoftware());

  view.ShowCompliance();
  const std::map<long, long> compliance = Copies(view, 4);
  EXPECT_EQ(compliance, (std::map<long, long>{{system, 1}, {editor, 2}, {late, 1}}));
  view.ShowSoftwareCount();
  const std::map<long, long> counted = Copies(view, 3);
  EXPECT_EQ(counted, (std::map<long, long>{{system, 1}, {editor, 2}, {viewer, 2}, {late, 1}}));
  for (const auto& [app, copies] : counted) EXPECT_EQ(MachinesLines(app), copies) << "application " << app;
  EXPECT_EQ(Count("Results", "AppID = ?", {CDbValue::Int(dropped)}), 0);
  EXPECT_EQ(Count("Results", "MachineID = 'PC2'"), 0);
}

}  // namespace
}  // namespace trevlo
