// The history through the CSV route: a computer whose agent wrote the CSV
// tree, imported by the import tool after each of its inventories, has the
// history the database store gives it.
#include <gtest/gtest.h>

#include <filesystem>

#include "store/CsvInteract.h"
#include "store/DaoInteract.h"
#include "store/DatabaseSetup.h"
#include "tests/support/InventoryHistory.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace trevlo {
namespace {

TEST(IngestorHistory, EachImportedInventoryRecordsWhatItChanged) {
  test::TempFolder dir;
  for (const char* folder : {"Hardware", "BIOS", "Results", "LogicalDrives", "Network", "Printers", "Graphics",
                             "AccessLogs"})
    std::filesystem::create_directory(dir / folder);
  CreateInventoryDatabase(dir / kDatabaseFileName, "Administrator", "secret");
  CNullDebugLog log;
  CSilentReporter reporter;
  CCsvInteract csv(log, reporter);
  ASSERT_TRUE(csv.Open(dir.path()));
  for (const CComputer& run : test::ThreeInventories()) {
    ASSERT_TRUE(csv.UpdateComputer(run));
    const auto result = test::RunProgram(std::string(TREVLO_DIST_DIR) + "Ingestor", {dir.path()});
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  }
  auto db = DefaultDatabaseEngine().OpenDatabase(dir / kDatabaseFileName, false, true);
  EXPECT_EQ(test::HistoryLines(*db, "WKS1"), test::ThreeInventoriesChanges());
}

}  // namespace
}  // namespace trevlo
