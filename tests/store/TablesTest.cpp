// The table descriptions against the schema script, and the device record
// written and read back through the statements derived from them.
#include <gtest/gtest.h>

#include <set>

#include "store/DatabaseSetup.h"
#include "store/DeviceRecord.h"
#include "store/SqliteDatabase.h"
#include "tests/support/TempFolder.h"

namespace trevlo {
namespace {

using test::TempFolder;

// Gives each test its own folder and a database made from the schema script. Members are destroyed
// in reverse order, so the database goes before the engine, and both before the folder that holds
// the file.
class TablesTest : public ::testing::Test {
 protected:
  void SetUp() override { db = engine.CreateDatabase(dir / "TrevloInventory.mdb", InventorySchemaSql()); }

  TempFolder dir;
  CSqliteEngine engine;
  std::unique_ptr<IDatabase> db;
};

// Gives the type name the schema script must declare for a column. Long and Counter both give
// INTEGER, so the test tells them apart by the primary key instead.
const char* DeclaredType(ColumnType type) {
  switch (type) {
    case ColumnType::Text: return "TEXT";
    case ColumnType::Long:
    case ColumnType::Counter: return "INTEGER";
    case ColumnType::YesNo: return "BOOLEAN";
    case ColumnType::Date: return "DATE";
  }
  return "?";
}

TEST_F(TablesTest, SchemaHoldsExactlyTheDescribedTablesAndColumns) {
  std::set<std::string> described;
  for (const CTable* table : InventoryTables()) {
    described.insert(table->name);
    const auto info = db->OpenRecordset(std::string("PRAGMA table_info(") + table->name + ")");
    size_t i = 0;
    for (; !info->IsEOF(); info->MoveNext(), ++i) {
      // Has to stop the test, not just record a failure: the next statement indexes the
      // descriptions with i, which a surplus column in the database would carry past the end.
      ASSERT_LT(i, table->columns.size()) << table->name << ": column " << FieldToText(info->GetField("name"))
                                          << " is not described";
      const CColumn& column = table->columns[i];
      EXPECT_EQ(FieldToText(info->GetField("name")), column.name) << table->name << " column " << i;
      EXPECT_EQ(FieldToText(info->GetField("type")), DeclaredType(column.type)) << table->name << "." << column.name;
      EXPECT_EQ(FieldToInt(info->GetField("pk")) != 0, column.type == ColumnType::Counter)
          << table->name << "." << column.name;
    }
    EXPECT_EQ(i, table->columns.size()) << table->name << " lacks described columns";
  }
  std::set<std::string> schema;
  // SQLite keeps tables of its own under the sqlite_ prefix, such as sqlite_sequence for
  // AUTOINCREMENT, and these have no description.
  const auto tables = db->OpenRecordset("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
  for (; !tables->IsEOF(); tables->MoveNext()) schema.insert(FieldToText(tables->GetField("name")));
  EXPECT_EQ(schema, described);
  EXPECT_EQ(described.size(), 15u);
}

// Every mapped member gets its own value, so a column bound to the wrong
// member, or left out of a statement, shows in what is read back.
CComputer DistinctDevice() {
  CComputer d;
  int n = 0;
  const auto next = [&n] { return "v" + std::to_string(++n); };
  for (std::string* text : {&d.MachineID, &d.OSName, &d.OSVersion, &d.OSComment, &d.ProcessorType,
                            &d.ProcessorSpeed, &d.Manufacturer, &d.Model, &d.SerialNumber, &d.IPAddress,
                            &d.ExecutionTime, &d.LastCheckDate, &d.UserName, &d.LinkedTo, &d.Description})
    *text = next();
  d.NumberOfProcessor = 2, d.PhysicalMemory = 3, d.PageFileSize = 4, d.Type = 5;
  // C++ does not fix the order in which arguments are evaluated, so which BIOS member gets which
  // of v16 to v22 is open; they only have to differ.
  d.BIOS.Set(next(), next(), next(), next(), next(), next(), next());
  d.Comments.SetBuyDate(ParseDate("2003-07-12"));
  d.Comments.SetLocation(next()), d.Comments.SetWarantyProvider(next()), d.Comments.SetWarantyLength(6);
  d.Comments.SetWarantyComments(next()), d.Comments.SetPrimaryUser(next()), d.Comments.SetComments(next());
  return d;
}

// Compares through the read functions of the column descriptions, so a newly described column is
// covered without a change here. BIOS and Comments columns without a member are skipped; Hardware
// columns are read unconditionally, so each needs one.
void ExpectSameRecord(const CComputer& a, const CComputer& b) {
  for (const CColumn& column : HardwareTable().columns)
    EXPECT_EQ(FieldToText(column.read(&a)), FieldToText(column.read(&b))) << "Hardware." << column.name;
  for (const CColumn& column : BiosTable().columns) {
    if (column.Mapped()) {
      EXPECT_EQ(column.read(&a.BIOS).text, column.read(&b.BIOS).text) << "BIOS." << column.name;
    }
  }
  for (const CColumn& column : CommentsTable().columns) {
    if (column.Mapped()) {
      EXPECT_EQ(FieldToText(column.read(&a.Comments)), FieldToText(column.read(&b.Comments)))
          << "Comments." << column.name;
    }
  }
}

TEST_F(TablesTest, DeviceAddedSavedAndLoadedKeepsEveryColumn) {
  const CComputer device = DistinctDevice();
  AddDeviceRecord(*db, device);
  CComputer loaded;
  ASSERT_TRUE(LoadDeviceRecord(*db, device.MachineID, loaded));
  CComputer expected = device;
  expected.ExecutionTime = "00:00:00";  // entered by hand, never inventoried
  ExpectSameRecord(loaded, expected);

  // A save changes every column but the key and the inventory's run time.
  CComputer edited = DistinctDevice();
  // DistinctDevice() counts from v1 on each call, so edited has the MachineID of the stored device
  // and the save finds its row.
  for (std::string* text : {&edited.OSName, &edited.Manufacturer, &edited.LinkedTo, &edited.ExecutionTime,
                            &edited.BIOS.BIOSDate, &edited.Comments.Comments})
    *text += "-edited";
  edited.Type = 9;
  SaveDeviceRecord(*db, edited);
  ASSERT_TRUE(LoadDeviceRecord(*db, device.MachineID, loaded));
  expected = edited;
  // The edited run time, "v11-edited", must not reach the row: saving leaves the value that adding
  // the device wrote.
  expected.ExecutionTime = "00:00:00";
  ExpectSameRecord(loaded, expected);

  CComputer none;
  EXPECT_FALSE(LoadDeviceRecord(*db, "absent", none));
}

}  // namespace
}  // namespace trevlo
