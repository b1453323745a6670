// The inventory history through the database store, on real databases, read
// and written through the store's interfaces only.
#include "store/History.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "store/DaoInteract.h"
#include "store/DatabaseSetup.h"
#include "store/SqliteDatabase.h"
#include "tests/support/InventoryHistory.h"
#include "tests/support/StoreEngines.h"
#include "tests/support/TempFolder.h"

namespace trevlo {
namespace {

// A database whose statements beginning with a prefix fail: a failure
// inside the store's transaction, after the history was written.
class CFailingDatabase final : public IDatabase {
 public:
  // Keeps a reference only: the wrapped database must outlive this object.
  CFailingDatabase(IDatabase& db, std::string prefix) : m_db(db), m_prefix(std::move(prefix)) {}
  bool IsOpen() const override { return m_db.IsOpen(); }
  bool IsWritable() const override { return m_db.IsWritable(); }
  // Does nothing, because the wrapped database belongs to the test, which goes on reading through
  // it after the store's update has failed.
  void Close() override {}
  void Execute(const std::string& sql, const CDbParams& params) override {
    // Throws before the statement reaches the real database, which therefore sees no error and
    // keeps its transaction open: only a Rollback by the store can undo the earlier steps. The
    // prefix must match the start of the statement exactly, case included.
    if (sql.starts_with(m_prefix)) throw CDaoException(1, "forced failure");
    m_db.Execute(sql, params);
  }
  std::unique_ptr<IRecordset> OpenRecordset(const std::string& sql, const CDbParams& params) override {
    return m_db.OpenRecordset(sql, params);
  }
  void ReadRows(const std::string& sql, const CDbParams& params,
                const std::function<void(const IRow&)>& onRow) override {
    m_db.ReadRows(sql, params, onRow);
  }
  int64_t LastInsertId() override { return m_db.LastInsertId(); }
  // Transactions go to the real database, so what the store rolls back is really undone there.
  void BeginTrans() override { m_db.BeginTrans(); }
  void CommitTrans() override { m_db.CommitTrans(); }
  void Rollback() override { m_db.Rollback(); }
  std::string NoCaseOrder(const std::string& expression) const override { return m_db.NoCaseOrder(expression); }
  const ISqlDialect& Dialect() const override { return m_db.Dialect(); }

 private:
  IDatabase& m_db;
  std::string m_prefix;
};

// Each test on the file and on a server database (tests/support/StoreEngines.h).
class HistoryTest : public ::testing::TestWithParam<test::Engine> {
 protected:
  void SetUp() override {
    std::string skip;
    const auto location = test::MakeStore(GetParam(), dir.path(), skip);
    if (!location) GTEST_SKIP() << skip;
  }
  // Opens a new connection at each call, which sees only what others have committed, not what the
  // store under test may still hold in a transaction.
  std::unique_ptr<IDatabase> Open() {
    return DefaultDatabaseEngine().OpenDatabase(StoreLocationOf(dir.path()), false, false);
  }
  // Changes an existing row only; in a database without the HistoryDays row it would have no
  // effect.
  void SetHistoryDays(int days) {
    Open()->Execute("UPDATE Config SET intValue = ? WHERE Name = 'HistoryDays'", {CDbValue::Int(days)});
  }
  std::vector<std::string> Lines(const std::string& id = "WKS1") { return test::HistoryLines(*Open(), id); }

  test::TempFolder dir;
  CNullDebugLog log;
  CSilentReporter reporter;
};

// The first inventory has nothing to be compared with and so records no changes; the second and
// third are each compared with the one before. Storing the third once more must add nothing, which
// shows that an entry comes from a difference and not from the mere update.
TEST_P(HistoryTest, ThreeInventoriesRecordExactlyWhatChangedWithTheirDates) {
  CDaoInteract store(log, reporter);
  ASSERT_TRUE(store.Open(dir.path()));
  const std::vector<CComputer> runs = test::ThreeInventories();
  ASSERT_TRUE(store.UpdateComputer(runs[0]));
  EXPECT_TRUE(Lines().empty()) << "the first inventory records no changes";
  for (size_t i = 1; i < runs.size(); ++i) ASSERT_TRUE(store.UpdateComputer(runs[i]));
  EXPECT_EQ(Lines(), test::ThreeInventoriesChanges());
  // The same inventory again changes nothing.
  ASSERT_TRUE(store.UpdateComputer(runs[2]));
  EXPECT_EQ(Lines(), test::ThreeInventoriesChanges());
}

TEST_P(HistoryTest, AFailureInsideTheUpdateLeavesNeitherTheRowsNorTheHistory) {
  const std::vector<CComputer> runs = test::ThreeInventories();
  {
    // The first inventory goes in through an ordinary store, closed off in its own block before
    // the failing ones start.
    CDaoInteract store(log, reporter);
    ASSERT_TRUE(store.Open(dir.path()));
    ASSERT_TRUE(store.UpdateComputer(runs[0]));
  }
  // A step in the middle of the update, and the last one, once the changes
  // are written.
  for (const char* failing : {"DELETE FROM Network", "DELETE FROM History"}) {
    SCOPED_TRACE(failing);
    // Declared in order of use: the store is destroyed first, then the wrapper it was attached to,
    // then the real database. A failed round leaves the data as it was, so the next one starts
    // from the same state.
    auto db = Open();
    CFailingDatabase database(*db, failing);
    CDaoInteract store(log, reporter);
    store.Attach(database);
    // The failure is reported by the result; the exception does not leave the store.
    EXPECT_FALSE(store.UpdateComputer(runs[1]));
    EXPECT_TRUE(Lines().empty());
    // Asked on the connection the update ran on, which would still see its rows if the transaction
    // had been left open. The 2 are the files of the first inventory.
    EXPECT_EQ(
        FieldToInt(db->OpenRecordset("SELECT count(*) FROM Results WHERE MachineID = 'WKS1'")->GetField(size_t{0})), 2);
  }
}

TEST_P(HistoryTest, TheRetentionRemovesExactlyTheEntriesOlderThanHistoryDays) {
  SetHistoryDays(30);
  CDaoInteract store(log, reporter);
  ASSERT_TRUE(store.Open(dir.path()));
  CComputer c = test::ThreeInventories()[0];
  // Each inventory changes the memory; the last one, on 2026-03-12, keeps
  // what is 30 days old or newer: from 2026-02-10 on.
  const char* dates[] = {"2026-01-01", "2026-01-10", "2026-02-09", "2026-02-10", "2026-03-12"};
  for (const char* date : dates) {
    c.LastCheckDate = date;
    // One changed value for each date gives one entry for each inventory after the first. With 30
    // days, 2026-03-12 goes back 12 days to the end of February and 18 more to 2026-02-10, so the
    // entry of 02-09 is one day too old. The count starts from the inventory's date, so the result
    // does not depend on the day the test runs.
    c.PhysicalMemory += 1024;
    ASSERT_TRUE(store.UpdateComputer(c)) << date;
  }
  std::vector<std::string> dated;
  // A line begins with its date as YYYY-MM-DD, which is 10 characters.
  for (const std::string& line : Lines()) dated.push_back(line.substr(0, 10));
  EXPECT_EQ(dated, (std::vector<std::string>{"2026-02-10", "2026-03-12"}));
}

TEST_P(HistoryTest, NoHistoryIsKeptWhenHistoryDaysIsZero) {
  // Zero turns the history off; it does not mean keeping it without limit.
  SetHistoryDays(0);
  CDaoInteract store(log, reporter);
  ASSERT_TRUE(store.Open(dir.path()));
  for (const CComputer& run : test::ThreeInventories()) ASSERT_TRUE(store.UpdateComputer(run));
  EXPECT_TRUE(Lines().empty());
}

TEST_P(HistoryTest, AStoreOfTheFirstReleaseGetsTheTableFromTheFirstWriterAndKeepsHistory) {
  // The file as the first release laid it; on a server, the new store
  // without its History table (and its HistoryDays row).
  std::string old = dir / "old/";
  if (GetParam() == test::Engine::File) {
    std::ifstream in(std::string(TREVLO_STORE_FIXTURES_DIR) + "schema-v1.sql", std::ios::binary);
    std::ostringstream schema;
    schema << in.rdbuf();
    // SQLite creates a missing file but not a missing folder. The path ends in a slash because the
    // file name is simply appended to it below.
    std::filesystem::create_directory(old);
    CSqliteEngine().CreateDatabase(old + kDatabaseFileName, schema.str())->Close();
  } else {
    // A server store is found through the test's own folder, so this branch takes the store made
    // in SetUp back to the older form.
    old = dir.path();
    auto db = Open();
    db->Execute("DROP TABLE History;");
    db->Execute("DELETE FROM Config WHERE Name = 'HistoryDays';");
  }
  // Read as it is: the table is optional.
  auto reader = DefaultDatabaseEngine().OpenDatabase(StoreLocationOf(old), false, true);
  // Opening to read must not add the table: the query still fails.
  EXPECT_THROW(reader->OpenRecordset("SELECT count(*) FROM History"), CDaoException);
  reader->Close();

  CDaoInteract store(log, reporter);
  // From here on the store is opened to write, and the table has to be there by the time the
  // second inventory records its changes.
  ASSERT_TRUE(store.Open(old));
  for (const CComputer& run : test::ThreeInventories()) ASSERT_TRUE(store.UpdateComputer(run));
  auto db = DefaultDatabaseEngine().OpenDatabase(StoreLocationOf(old), false, false);
  EXPECT_EQ(test::HistoryLines(*db, "WKS1"), test::ThreeInventoriesChanges()) << "no Config row: 365 days";
}

TREVLO_ON_BOTH_ENGINES(HistoryTest);

// Works on two inventories in memory, without a database. A change to what identifies a part, such
// as an adapter's hardware address, gives an entry of kind 1 for the new part and one of kind 2
// for the old. A change to another value of the same part gives one entry of kind 3 with both
// values.
TEST(CompareInventories, EachKindOfPartIsComparedByWhatTellsItApart) {
  const CComputer base = test::ThreeInventories()[0];
  const struct {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*change)(CComputer&);
    std::vector<std::string> expected;  // "kind|area|item|before|after"
  } cases[] = {
      {"free space and addresses", [](CComputer& c) {
         // These three may differ from one inventory to the next without any part being replaced,
         // so no entry is expected.
         c.LogicalDrives[0].FreeSpace = 1;
         c.Network[0].IPAddr = "10.0.0.9";
         c.ProcessorSpeed = "2999 MHz";
       }, {}},
      {"a disk replaced", [](CComputer& c) { c.LogicalDrives[0].TotalSize = 200000; },
       {"3|LogicalDrives|/: TotalSize|100000|200000"}},
      {"an adapter replaced", [](CComputer& c) { c.Network[0].HWAddr = "66:77"; },
       {"1|Network|eth0 66:77||", "2|Network|eth0 00:11:22:33:44:55||"}},
      {"one adapter with two addresses", [](CComputer& c) { c.Network.push_back(c.Network[0]); }, {}},
      {"a printer added", [](CComputer& c) { c.Printers.push_back({"Office", "hplip", "usb://"}); },
       {"1|Printers|Office||"}},
      {"a serial number and the BIOS", [](CComputer& c) {
         c.BIOS.SerialNumber = "SN2";
         c.BIOS.BIOSVersion = "1.1";
       }, {"3|BIOS|SerialNumber|SN1|SN2", "3|BIOS|BIOSVersion|1.0|1.1"}},
      {"a program updated", [](CComputer& c) { c.Results[0].Fileversion = "Vim;Vim;Editor;9.1"; },
       {"3|Results|/usr/bin/vim: Fileversion||Vim;Vim;Editor;9.1"}},
      {"operating system and swap", [](CComputer& c) {
         c.OSVersion = "13";
         // A number that falls to 0 is a change like any other and is recorded as 0, not as an
         // empty text.
         c.PageFileSize = 0;
       }, {"3|Hardware|OSVersion|12|13", "3|Hardware|PageFileSize|2048|0"}},
  };
  for (const auto& c : cases) {
    CComputer after = base;
    // The later date is no change in itself; it only becomes the date of the entries, which is
    // checked for each one below.
    after.LastCheckDate = "2026-11-02";
    c.change(after);
    std::vector<std::string> found;
    for (const CHistoryEntry& e : CompareInventories(base, after)) {
      EXPECT_EQ(e.ChangeDate, "2026-11-02");
      EXPECT_EQ(e.MachineID, "WKS1");
      found.push_back(std::to_string(e.Kind) + "|" + e.Area + "|" + e.Item + "|" + e.Before + "|" + e.After);
    }
    // Compares the lists in order, so the cases also fix the sequence of the entries: the added
    // adapter before the removed one, the serial number before the BIOS version.
    EXPECT_EQ(found, c.expected) << c.what;
  }
}

}  // namespace
}  // namespace trevlo
