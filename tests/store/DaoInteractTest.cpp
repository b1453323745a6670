// The database store on a real inventory database.
#include "store/DaoInteract.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "store/DatabaseSetup.h"
#include "store/SqliteDatabase.h"
#include "tests/support/StoreEngines.h"
#include "tests/support/TempFolder.h"

namespace trevlo {
namespace {

// Runs every TEST_P below on a new folder and store for each engine. The store under test has its
// own connection; db is a second one to the same database, used to prepare tables and to check
// what was stored.
class DaoStoreTest : public ::testing::TestWithParam<test::Engine> {
 protected:
  // Without a location the test is skipped with the reason MakeStore gave. After a skip or a
  // failed assertion here GoogleTest does not run the test body, so no test meets a null db.
  void SetUp() override {
    std::string skip;
    const std::optional<CStoreLocation> location = test::MakeStore(GetParam(), dir.path(), skip);
    if (!location) GTEST_SKIP() << skip;
    ASSERT_TRUE(store.Open(dir.path()));
    db = DefaultDatabaseEngine().OpenDatabase(*location, false, false);
  }
  // Does not ask whether there is a row, so the query must return one, as count(*) does even on an
  // empty table.
  long Count(const std::string& sql, const CDbParams& params = {}) {
    return FieldToInt(db->OpenRecordset(sql, params)->GetField(size_t{0}));
  }
  std::string Text(const std::string& sql, const CDbParams& params = {}) {
    auto rows = db->OpenRecordset(sql, params);
    return rows->IsEOF() ? "<none>" : FieldToText(rows->GetField(size_t{0}));
  }

  // The order matters: members are destroyed from the last to the first, so both connections go
  // before the folder with the database, and the store before the log and reporter it was given.
  test::TempFolder dir;
  CMemoryDebugLog log;
  CSilentReporter reporter;
  CDaoInteract store{log, reporter};
  std::unique_ptr<IDatabase> db;
};

// Graphic adapters and printers are left empty, so their steps run with nothing to store. The
// number of results differs between inventories, which lets a count tell whose rows are in the
// table.
CComputer Computer(int results) {
  CComputer c;
  c.SetMachineID("WKS1");
  c.OSName = "Linux";
  c.LastCheckDate = "2026-12-20";
  c.Type = 0;
  for (int i = 0; i < results; ++i) {
    CAppResult r;
    r.Set(2, "/usr/bin/", "tool" + std::to_string(i), 100, "");
    c.Results.push_back(r);
  }
  CLogicalDrive d;
  d.Set("/", "Hard Drive", 100, 50, "N/A", "ext4", 10);
  c.LogicalDrives = {d};
  CNetworkAdapter n;
  n.Set(1, "eth0", "Ethernet", "ethernetCsmacd", "1 Gb/s", "00:11", "Up");
  c.Network = {n};
  c.BIOS.Set("Maker", "Model", "SN1", "Desktop", "Vendor", "1.0", "2020-01-01");
  return c;
}

TEST_P(DaoStoreTest, FirstInventoryInsertsSecondReplaces) {
  ASSERT_TRUE(store.UpdateComputer(Computer(3)));
  EXPECT_EQ(log.Text(),
            "Updating Computer properties to DAO database...\n"
            "\tUpdate Hardware informations to DAO database...OK.\n"
            "\tUpdating detected Application(s) to DAO database...OK.\n"
            "\tUpdating Logical Drives informations to DAO database...OK.\n"
            "\tUpdating Graphic Adapter(s) informations to DAO database...OK.\n"
            "\tUpdating Printer(s) informations to DAO database...OK.\n"
            "\tUpdating Network Adapter(s) informations to DAO database...OK.\n"
            "\tUpdating BIOS informations to DAO database...OK.\n"
            "\tRecording what changed to DAO database...OK.\n"
            "Computer properties successfully updated to DAO database.\n");
  // One result fewer than before: the count of 2 proves that the old rows were removed. Adding
  // would give 5 rows, and overwriting by file name would leave 3.
  CComputer second = Computer(2);
  second.OSName = "Linux 2";
  second.BIOS.SerialNumber = "SN2";
  ASSERT_TRUE(store.UpdateComputer(second));
  EXPECT_EQ(Count("SELECT count(*) FROM Hardware"), 1);
  // Stored as WKS1 and asked for as wks1: the MachineID has to match regardless of case.
  EXPECT_EQ(Text("SELECT OSName FROM Hardware WHERE MachineID = 'wks1'"), "Linux 2");
  EXPECT_EQ(Count("SELECT count(*) FROM Results WHERE MachineID = 'WKS1'"), 2);
  EXPECT_EQ(Count("SELECT count(*) FROM BIOS"), 1);
  EXPECT_EQ(Text("SELECT SerialNumber FROM BIOS"), "SN2");
  EXPECT_EQ(Count("SELECT count(*) FROM LogicalDrives"), 1);
}

TEST_P(DaoStoreTest, ARefusedRowIsLeftOutAndTheRestIsStored) {
  CComputer c = Computer(3);
  c.Results[1].Filename = std::string(300, 'x');  // longer than a file name can be
  // The refused row costs only itself: the update still succeeds, and 3 - 1 = 2 results remain.
  ASSERT_TRUE(store.UpdateComputer(c));
  EXPECT_EQ(Count("SELECT count(*) FROM Results"), 2);
  EXPECT_EQ(Count("SELECT count(*) FROM Network"), 1);
}

TEST_P(DaoStoreTest, AFailingStepRollsTheWholeComputerBack) {
  ASSERT_TRUE(store.UpdateComputer(Computer(3)));
  // The printer step needs its table even though this computer has no printers. Hardware, results
  // and drives have been written by then, and that is what the rollback must undo.
  db->Execute("DROP TABLE Printers");
  CComputer changed = Computer(5);
  changed.OSName = "changed";
  log.Clear();
  EXPECT_FALSE(store.UpdateComputer(changed));
  EXPECT_TRUE(log.Text().ends_with("\tUpdating Printer(s) informations to DAO database...Failed because DAO Exception !\n"
                                   "Computer properties update to DAO database canceled !\n"));
  EXPECT_EQ(Text("SELECT OSName FROM Hardware"), "Linux") << "the previous inventory is intact";
  EXPECT_EQ(Count("SELECT count(*) FROM Results"), 3);
}

TEST_P(DaoStoreTest, SettingsCatalogAndDates) {
  db->Execute("UPDATE Config SET intValue = 7 WHERE Name = 'Frequency'");
  db->Execute("CREATE TABLE Flags (v BOOLEAN)");
  ASSERT_TRUE(store.LoadSettings());
  EXPECT_EQ(store.GetFrequency(), 7);
  EXPECT_EQ(log.Text(), "Loading Trevlo Inventory Settings from DAO Database...OK.\n");

  db->Execute("UPDATE Apps SET CheckForThisApp = ? WHERE Filename = 'bash'", {CDbValue::Bool(false)});
  // The old engine's true in the file; the server's columns are typed.
  db->Execute(std::string("UPDATE Apps SET CheckForThisApp = ") + (GetParam() == test::Engine::File ? "-1" : "true") +
              " WHERE Filename = 'perl'");
  CApplicationList catalog;
  ASSERT_TRUE(store.LoadApplications(catalog)) << log.Text();
  EXPECT_TRUE(catalog.IsInFileNameOrder());
  // An application whose check flag is off cannot be found in the catalog at all.
  EXPECT_EQ(catalog.FindByFile("bash", 0), nullptr);
  EXPECT_NE(catalog.FindByFile("perl", 0), nullptr);
  EXPECT_EQ(store.GetUnknownAppID(), 1);

  log.Clear();
  // A computer without a row is no error but gives kNeverDate; once stored, it gives its
  // LastCheckDate.
  EXPECT_EQ(store.GetLastInventoryDate("WKS1"), kNeverDate);
  EXPECT_EQ(log.Text(), "\tLoading Last Inventory Date from DAO Database...") << "no row, no OK";
  ASSERT_TRUE(store.UpdateComputer(Computer(0)));
  EXPECT_EQ(FormatDate(store.GetLastInventoryDate("wks1")), "2026-12-20");
}

// The stored value is true, yet a boolean in intValue counts as 0, so the setting reads as off.
TEST_P(DaoStoreTest, ABooleanSettingValueReadsAsZero) {
  db->Execute("DROP TABLE Config");
  db->Execute("CREATE TABLE Config (Name TEXT COLLATE NOCASE UNIQUE, intValue BOOLEAN, textValue TEXT, Notes TEXT)");
  db->Execute("INSERT INTO Config VALUES ('Visible', ?, '', '')", {CDbValue::Bool(true)});
  CDaoInteract fresh(log, reporter);
  ASSERT_TRUE(fresh.Open(dir.path()));
  ASSERT_TRUE(fresh.LoadSettings());
  EXPECT_FALSE(fresh.IsVisible());
}

// Unlike an inventory, a logon replaces nothing: the same entry added twice gives two rows.
TEST_P(DaoStoreTest, AccessLogsAreAppended) {
  CAccessLog entry{"WKS1", "joe", "2026-12-20 08:00:00", "sshd Started, "};
  ASSERT_TRUE(store.AddAccessLog(entry));
  ASSERT_TRUE(store.AddAccessLog(entry));
  EXPECT_EQ(Count("SELECT count(*) FROM AccessLogs WHERE Process = 'sshd Started, '"), 2);
  EXPECT_EQ(log.Text(), "\tAdding new Access Log informations to DAO database...OK.\n"
                        "\tAdding new Access Log informations to DAO database...OK.\n");
}

// Gives the TEST_P bodies above their engines; without it none of them would run.
TREVLO_ON_BOTH_ENGINES(DaoStoreTest);

// Another process reading the database (a read transaction holds its shared
// lock) keeps the commit off: the insert went through, the commit waited and
// failed, and the logon is told as not added, never as added.
TEST(DaoStore, ALogonWhoseCommitIsKeptOffIsAFailure) {
  test::TempFolder dir;
  CreateInventoryDatabase(dir / kDatabaseFileName, "Administrator", "secret");
  // A short wait lets the blocked commit give up soon instead of holding up the test.
  CSqliteEngine shortWait(50);
  CMemoryDebugLog log;
  CSilentReporter reporter;
  CDaoInteract store{log, reporter, shortWait};
  ASSERT_TRUE(store.Open(dir.path()));
  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open((dir / kDatabaseFileName).c_str(), &reader), SQLITE_OK);
  // In SQLite a plain BEGIN takes no lock yet; the SELECT takes it, and the open transaction keeps
  // it until the COMMIT below.
  ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM AccessLogs;", nullptr, nullptr, nullptr), SQLITE_OK);

  EXPECT_FALSE(store.AddAccessLog(CAccessLog{"WKS1", "joe", "2026-12-20 08:00:00", ""}));
  EXPECT_EQ(log.Text(), "\tAdding new Access Log informations to DAO database...Failed because DAO Exception !\n");

  sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(reader);
  // Counting through a new connection after the close shows what the file holds: the row must not
  // have slipped in once the reader let go.
  store.Close();
  auto db = DefaultDatabaseEngine().OpenDatabase(dir / kDatabaseFileName, false, true);
  EXPECT_EQ(FieldToInt(db->OpenRecordset("SELECT count(*) FROM AccessLogs")->GetField(size_t{0})), 0);
}

TEST(DaoStore, AFolderWithoutADatabaseDoesNotOpen) {
  test::TempFolder dir;
  CNullDebugLog log;
  CSilentReporter reporter;
  CDaoInteract store(log, reporter);
  EXPECT_FALSE(store.Open(dir.path()));
  EXPECT_FALSE(store.IsOpen());
  EXPECT_FALSE(store.LoadSettings());
  // A failed Open must leave no file behind, although SQLite by default creates a missing
  // database.
  EXPECT_FALSE(test::Exists(dir / kDatabaseFileName));
}

}  // namespace
}  // namespace trevlo
