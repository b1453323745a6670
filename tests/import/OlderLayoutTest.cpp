// The import from databases of older layouts: one without a BIOS table opens
// as a source (never as a store), its devices come in through the older
// layout, dates and times in the stores' forms, and an INTEGER search flag
// keeps its meaning.
#include <gtest/gtest.h>

#include "import/DatabaseImport.h"
#include "import/ImportSource.h"
#include "store/DatabaseSetup.h"
#include "store/SqliteDatabase.h"
#include "tests/import/OlderLayoutSource.h"
#include "tests/support/TempFolder.h"

namespace trevlo {
namespace {

// Runs the database import from source files built in a temporary folder and checks what reaches a
// fresh target store. The fixture creates and opens the target, a test writes a source beside it,
// and RunDatabaseImport gets both along with a report that records its callbacks. The callbacks
// append to one list, so the expected events fix their order as well as their numbers. The rows of
// the target are flattened to text, so that a whole query compares as one string.
class CRecordedReport final : public IImportReport {
 public:
  void Working(int id) override { events.push_back("working " + std::to_string(id)); }
  void Warning(int id, const std::vector<std::string>&) override { events.push_back("warning " + std::to_string(id)); }
  // The error may be null; "?" then stands for its text.
  void Failure(const std::exception* error) override {
    events.push_back(std::string("failure ") + (error ? error->what() : "?"));
  }
  std::vector<std::string> events;
};

std::string Rows(IDatabase& db, const std::string& sql) {
  std::string all;
  const auto rows = db.OpenRecordset(sql);
  for (; !rows->IsEOF(); rows->MoveNext()) {
    for (size_t i = 0; i < rows->FieldCount(); ++i) {
      const CDbValue value = rows->GetField(i);
      // A date is taken as its raw text, so the assertions see the form the store holds rather
      // than one made for display. Fields are joined by "|" and a row ends in a newline, as in
      // "Editor|TRUE\n"; no rows give an empty string.
      all += (i ? "|" : "") + (value.type == CDbValue::Type::Date ? value.text : FieldToText(value));
    }
    all += "\n";
  }
  return all;
}

class OlderLayout : public ::testing::Test {
 protected:
  OlderLayout() {
    CreateInventoryDatabase(dir / "TrevloInventory.mdb", "Administrator", "secret");
    target = DefaultDatabaseEngine().OpenDatabase(dir / "TrevloInventory.mdb", false, false);
  }
  // Declared before target, so it is destroyed after it: the database object is gone before the
  // folder object is.
  test::TempFolder dir;
  std::unique_ptr<IDatabase> target;
  CRecordedReport report;
  bool configChanged = false;
};

TEST_F(OlderLayout, ASourceWithoutBiosTableIsImportedThroughTheOlderLayout) {
  const std::string source = dir / "old.mdb";
  test::MakeOlderLayoutSource(source);
  // The store itself must be whole; a source need not be.
  EXPECT_THROW(DefaultDatabaseEngine().OpenDatabase(source, false, false), CDaoException);

  ASSERT_TRUE(RunDatabaseImport(report, source, kImportEverything, *target, configChanged));
  EXPECT_EQ(report.events, (std::vector<std::string>{"working 1225", "working 1226", "working 1227", "working 1228",
                                                     "warning 1127", "working 1229", "warning 1131", "working 1230"}));
  EXPECT_TRUE(configChanged);
  // The source holds 1 for Editor and 0 for Viewer. The name filter keeps other rows of the
  // target's catalog out of the comparison.
  EXPECT_EQ(Rows(*target, "SELECT Name, CheckForThisApp FROM Apps WHERE Name IN ('Editor', 'Viewer') ORDER BY Name;"),
            "Editor|TRUE\nViewer|FALSE\n");
  EXPECT_EQ(Rows(*target, "SELECT MachineID, OSName, LastCheckDate, UserName FROM Hardware;"),
            "PC-OLD|Windows 98|2003-05-01|ann\n");
  EXPECT_EQ(Rows(*target, "SELECT AdapterDesc, Chipset, Memory FROM Graphics;"), "Rage Pro|ATI|8\n");
  EXPECT_EQ(Rows(*target, "SELECT BuyDate, Location FROM Comments;"), "1999-02-03|Hall\n");
  // The administrator stays: the source had no operator.
  EXPECT_EQ(Rows(*target, "SELECT OperatorID FROM Operators;"), "Administrator\n");
}

TEST_F(OlderLayout, TimesAndDatesOfTheCurrentLayoutTakeTheStoresForms) {
  const std::string source = dir / "current.mdb";
  {
    // The block ends the life of db before the import opens the same file.
    const auto db = CSqliteEngine().CreateDatabase(source, InventorySchemaSql());
    db->Execute(
        "INSERT INTO Hardware (MachineID, ExecutionTime, LastCheckDate, Type) VALUES "
        "('PC-A', '1899-12-30 00:05:12', '2003-05-01 00:00:00', 0), ('PC-B', '7:03:09', '2004-6-7', 0), "
        "('PC-C', 'N/A', '', 0);");
  }
  ASSERT_TRUE(RunDatabaseImport(report, source, kImportDevices, *target, configChanged));
  EXPECT_EQ(report.events, (std::vector<std::string>{"working 1225", "working 1229"}));
  // The day 1899-12-30 is the zero date of Jet, so PC-A's value is a bare time and loses it.
  // PC-B's time and date are padded with zeros, and PC-C's "N/A" and empty date pass through
  // unchanged.
  EXPECT_EQ(Rows(*target, "SELECT MachineID, ExecutionTime, LastCheckDate FROM Hardware ORDER BY MachineID;"),
            "PC-A|00:05:12|2003-05-01\nPC-B|07:03:09|2004-06-07\nPC-C|N/A|\n");
}

TEST_F(OlderLayout, ADatabaseWithoutDevicesTableIsRefusedAndNothingIsImported) {
  const std::string source = dir / "other.db";
  CSqliteEngine().CreateDatabase(source, "CREATE TABLE Notes (Text TEXT);")->Close();
  EXPECT_FALSE(RunDatabaseImport(report, source, kImportEverything, *target, configChanged));
  // Asserted, not expected, because the next line indexes the second event.
  ASSERT_EQ(report.events.size(), 2u);
  EXPECT_NE(report.events[1].find("is not an inventory database (no Hardware table)"), std::string::npos);
  EXPECT_EQ(Rows(*target, "SELECT COUNT(*) FROM Hardware;"), "0\n");
}

}  // namespace
}  // namespace trevlo
