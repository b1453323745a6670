// The database engine over real SQLite files: opening, fail-on-error
// statements, nested transactions, snapshots and typed values.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "store/DatabaseSetup.h"
#include "store/PasswordHash.h"
#include "store/SqliteDatabase.h"
#include "tests/support/TempFolder.h"

namespace trevlo {
namespace {

using test::TempFolder;

class DatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir / "TrevloInventory.mdb";
    CreateInventoryDatabase(path, "Administrator", "secret");
    db = engine.OpenDatabase(path, false, false);
  }
  long Count(const std::string& sql, const CDbParams& params = {}) {
    return FieldToInt(db->OpenRecordset(sql, params)->GetField(size_t{0}));
  }

  TempFolder dir;
  std::string path;
  CSqliteEngine engine;
  std::unique_ptr<IDatabase> db;
};

TEST_F(DatabaseTest, FilesThatAreNoInventoryDatabaseAreRefused) {
  const std::string full = test::ReadBytes(path);
  const struct {
    const char* name;
    std::string bytes;
    CDaoException::Kind kind;
  } cases[] = {
      {"empty.mdb", "", CDaoException::Kind::NotADatabase},
      {"random.mdb", std::string(8192, '\x5a'), CDaoException::Kind::NotADatabase},
      {"truncated.mdb", full.substr(0, full.size() / 2), CDaoException::Kind::NotADatabase},
      {"text.mdb", "Name;intValue;textValue\r\n", CDaoException::Kind::NotADatabase},
  };
  for (const auto& c : cases) {
    test::WriteBytes(dir / c.name, c.bytes);
    try {
      engine.OpenDatabase(dir / c.name, false, false);
      ADD_FAILURE() << c.name << " opened";
    } catch (const CDaoException& error) {
      EXPECT_EQ(error.m_kind, c.kind) << c.name << ": " << error.what();
    }
  }
  try {
    engine.OpenDatabase(dir / "missing.mdb", false, false);
    ADD_FAILURE() << "a missing file opened";
  } catch (const CDaoException& error) {
    EXPECT_EQ(error.m_kind, CDaoException::Kind::NotFound);
    EXPECT_FALSE(test::Exists(dir / "missing.mdb")) << "opening never creates a file";
  }
  // A database of another application.
  CSqliteEngine().CreateDatabase(dir / "other.mdb", "CREATE TABLE Things (x);")->Close();
  EXPECT_THROW(engine.OpenDatabase(dir / "other.mdb", false, false), CDaoException);
}

TEST_F(DatabaseTest, AWriterWaitsForAnotherOneForABoundedTime) {
  // Another program holds the write lock for a while, then commits.
  auto other = engine.OpenDatabase(path, false, false);
  other->BeginTrans();
  other->Execute("INSERT INTO Vendors (Name) VALUES ('first')");
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    other->CommitTrans();
  });
  CSqliteEngine patient(10000);
  auto mine = patient.OpenDatabase(path, false, false);
  mine->BeginTrans();  // waits until the other writer is done
  mine->Execute("INSERT INTO Vendors (Name) VALUES ('second')");
  mine->CommitTrans();
  release.join();
  EXPECT_EQ(Count("SELECT count(*) FROM Vendors WHERE Name IN ('first', 'second')"), 2);

  // A lock held past the wait fails the statement, and opening the file.
  other->Execute("PRAGMA locking_mode = EXCLUSIVE");
  other->BeginTrans();
  other->Execute("INSERT INTO Vendors (Name) VALUES ('third')");
  other->CommitTrans();  // keeps the exclusive lock
  CSqliteEngine hasty(200);
  try {
    hasty.OpenDatabase(path, false, false);
    ADD_FAILURE() << "a locked database opened";
  } catch (const CDaoException& error) {
    EXPECT_EQ(error.m_kind, CDaoException::Kind::Busy) << error.what();
  }
}

TEST_F(DatabaseTest, AFailingStatementLeavesNothingAndRaises) {
  db->Execute("INSERT INTO Hardware (MachineID, OSName) VALUES (?, ?)", {CDbValue::Text("PC1"), CDbValue::Text("a")});
  try {
    db->Execute("INSERT INTO Hardware (MachineID, OSName) VALUES (?, ?)", {CDbValue::Text("pc1"), CDbValue::Text("b")});
    ADD_FAILURE() << "a duplicate key was taken";
  } catch (const CDaoException& error) {
    EXPECT_TRUE(error.IsRefusedValue()) << error.what();
    EXPECT_NE(error.m_code, 0);
  }
  EXPECT_EQ(Count("SELECT count(*) FROM Hardware WHERE MachineID = ?", {CDbValue::Text("PC1")}), 1)
      << "MachineID compares without regard to case";
  EXPECT_THROW(db->Execute("INSERT INTO NoSuchTable VALUES (1)"), CDaoException);
  // Values are data, never statement text.
  const std::string hostile = "x'); DROP TABLE Hardware; --";
  db->Execute("INSERT INTO Hardware (MachineID) VALUES (?)", {CDbValue::Text(hostile)});
  EXPECT_EQ(Count("SELECT count(*) FROM Hardware WHERE MachineID = ?", {CDbValue::Text(hostile)}), 1);
}

TEST_F(DatabaseTest, InnerTransactionsRollBackOnTheirOwn) {
  db->BeginTrans();
  db->Execute("INSERT INTO Vendors (Name) VALUES ('kept')");
  db->BeginTrans();
  db->Execute("INSERT INTO Vendors (Name) VALUES ('dropped')");
  db->Rollback();
  db->CommitTrans();
  EXPECT_EQ(Count("SELECT count(*) FROM Vendors WHERE Name IN ('kept', 'dropped')"), 1);
  db->BeginTrans();
  db->Execute("INSERT INTO Vendors (Name) VALUES ('outer')");
  db->Rollback();
  EXPECT_EQ(Count("SELECT count(*) FROM Vendors WHERE Name = 'outer'"), 0);
}

TEST_F(DatabaseTest, RecordsetsAreOrderedSnapshotsWithFieldsByName) {
  for (const char* name : {"b", "C", "a"}) db->Execute("INSERT INTO Vendors (Name) VALUES (?)", {CDbValue::Text(name)});
  auto rows = db->OpenRecordset("SELECT Vendors.Name, VendorID FROM Vendors WHERE Name IN ('a','b','C') ORDER BY Name");
  db->Execute("DELETE FROM Vendors");
  std::vector<std::string> names;
  for (; !rows->IsEOF(); rows->MoveNext()) names.push_back(FieldToText(rows->GetField("name")));
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "C"})) << "a snapshot in ORDER BY order, without regard to case";
  rows->MoveFirst();
  EXPECT_EQ(FieldToText(rows->GetField("VENDORS.NAME")), "a");
  EXPECT_EQ(rows->GetField("vendorid").type, CDbValue::Type::Int32);
  EXPECT_THROW(rows->GetField("Nope"), CDaoException);
}

TEST_F(DatabaseTest, TypedValuesBecomeTextAndNumbers) {
  db->Execute("CREATE TABLE Kinds (b BOOLEAN, s SMALLINT, i INTEGER, r REAL, d DATE, t TEXT, n TEXT, y TINYINT, "
              "g INTEGER, x BLOB)");
  db->Execute("INSERT INTO Kinds VALUES (1, -7, 42, 2.5, '2003-07-12', 'text', NULL, 255, 5000000000, x'0102')");
  auto row = db->OpenRecordset("SELECT * FROM Kinds");
  const struct {
    const char* column;
    CDbValue::Type type;
    const char* text;
    long number;
  } cases[] = {
      {"b", CDbValue::Type::Bool, "TRUE", 0},          {"s", CDbValue::Type::Int16, "-7", -7},
      {"i", CDbValue::Type::Int32, "42", 42},          {"r", CDbValue::Type::Double, "2.500000e+00", 0},
      {"d", CDbValue::Type::Date, "07/12/03", 0},      {"t", CDbValue::Type::Text, "text", 0},
      {"n", CDbValue::Type::Null, "", 0},              {"y", CDbValue::Type::Byte, "0xFF", 255},
      {"g", CDbValue::Type::Int64, "5000000000", 5000000000L}, {"x", CDbValue::Type::Binary, "Array of VT_UI1", 0},
  };
  for (const auto& c : cases) {
    const CDbValue value = row->GetField(c.column);
    EXPECT_EQ(value.type, c.type) << c.column;
    EXPECT_EQ(FieldToText(value), c.text) << c.column;
    EXPECT_EQ(FieldToInt(value), c.number) << c.column;
  }
}

// A read's statement is kept for the next read of the same text: it must
// read again from the start, with its new parameters, inside a read of
// itself, after a read that ended by an error, and after the table changed.
TEST_F(DatabaseTest, AReadOfTheSameTextReadsAfreshEveryTime) {
  db->Execute("CREATE TABLE Numbers (n INTEGER);");
  for (int n = 1; n <= 5; ++n) db->Execute("INSERT INTO Numbers (n) VALUES (?);", {CDbValue::Int(n)});
  const std::string sql = "SELECT n FROM Numbers WHERE n >= ? ORDER BY n;";
  const auto read = [&](long from) {
    std::vector<long long> values;
    db->ReadRows(sql, {CDbValue::Int(from)}, [&](const IRow& row) { values.push_back(row.GetField(size_t{0}).integer); });
    return values;
  };
  EXPECT_EQ(read(3), (std::vector<long long>{3, 4, 5}));
  EXPECT_EQ(read(4), (std::vector<long long>{4, 5}));
  // Within a read of itself.
  std::vector<size_t> inner;
  db->ReadRows(sql, {CDbValue::Int(4)}, [&](const IRow&) { inner.push_back(read(2).size()); });
  EXPECT_EQ(inner, (std::vector<size_t>{4, 4}));
  // After a read its handler ended.
  EXPECT_THROW(db->ReadRows(sql, {CDbValue::Int(1)}, [](const IRow&) { throw std::runtime_error("stop"); }),
               std::runtime_error);
  EXPECT_EQ(read(1).size(), 5u);
  // After the table was made again.
  db->Execute("DROP TABLE Numbers;");
  EXPECT_THROW(read(1), CDaoException);
  db->Execute("CREATE TABLE Numbers (n INTEGER);");
  db->Execute("INSERT INTO Numbers (n) VALUES (7);");
  EXPECT_EQ(read(1), (std::vector<long long>{7}));
}

TEST_F(DatabaseTest, ANewDatabaseHoldsSettingsCatalogAndAHashedAdministrator) {
  EXPECT_EQ(Count("SELECT count(*) FROM Config WHERE Notes <> ''"), Count("SELECT count(*) FROM Config"));
  EXPECT_GE(Count("SELECT count(*) FROM Config"), 11);
  EXPECT_EQ(Count("SELECT count(*) FROM Apps WHERE Filename = 'unknown'"), 1);
  auto admin = db->OpenRecordset("SELECT OperatorPassword, OperatorAccess FROM Operators WHERE OperatorID = ?",
                                 {CDbValue::Text("administrator")});
  ASSERT_FALSE(admin->IsEOF());
  const std::string stored = FieldToText(admin->GetField("OperatorPassword"));
  EXPECT_NE(stored, "secret");
  EXPECT_TRUE(IsPasswordHash(stored));
  EXPECT_TRUE(VerifyPassword("secret", stored));
  EXPECT_FALSE(VerifyPassword("Secret", stored));
  EXPECT_EQ(FieldToInt(admin->GetField("OperatorAccess")), 2);
  EXPECT_THROW(CreateInventoryDatabase(path, "Administrator", "again"), CDaoException) << "never over a database";
  EXPECT_THROW(CreateInventoryDatabase(dir / "b.mdb", "Administrator", ""), CDaoException);
  EXPECT_FALSE(test::Exists(dir / "b.mdb"));
}

TEST(PasswordHash, SaltedHashesVerifyOnlyTheirPassword) {
  const std::string a = HashPassword("pass word");
  const std::string b = HashPassword("pass word");
  EXPECT_NE(a, b) << "salted";
  EXPECT_TRUE(VerifyPassword("pass word", a));
  EXPECT_TRUE(VerifyPassword("pass word", b));
  EXPECT_FALSE(VerifyPassword("pass wort", a));
  EXPECT_FALSE(VerifyPassword("pass word", "pass word")) << "a clear value is no hash";
  EXPECT_FALSE(IsPasswordHash("secret"));
}

}  // namespace
}  // namespace trevlo
