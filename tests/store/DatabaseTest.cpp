// The database engines over real SQLite files and a real PostgreSQL server:
// opening, fail-on-error statements, nested transactions, snapshots, counters,
// case-insensitive text and typed values.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "store/DatabaseSetup.h"
#include "store/PasswordHash.h"
#include "store/PostgresDatabase.h"
#include "store/SqliteDatabase.h"
#include "tests/support/StoreEngines.h"
#include "tests/support/TempFolder.h"

namespace trevlo {
namespace {

using test::TempFolder;

// A typed value as a row gives it: its type, its text and its number.
struct CTypedCase {
  const char* column;
  CDbValue::Type type;
  const char* text;
  // What FieldToInt gives. Here only the integer types turn into a number: TRUE and 2.5 both come
  // back as 0.
  long number;
};

// The values both engines' typed tests store, as they come back.
const std::vector<CTypedCase> kTypedCases = {
    {"b", CDbValue::Type::Bool, "TRUE", 0},          {"s", CDbValue::Type::Int16, "-7", -7},
    {"i", CDbValue::Type::Int32, "42", 42},          {"r", CDbValue::Type::Double, "2.500000e+00", 0},
    {"d", CDbValue::Type::Date, "07/12/03", 0},      {"t", CDbValue::Type::Text, "text", 0},
    {"n", CDbValue::Type::Null, "", 0},              {"g", CDbValue::Type::Int64, "5000000000", 5000000000L},
    {"x", CDbValue::Type::Binary, "Array of VT_UI1", 0},
};

// Looks each value up by column name, so the order of the cases need not follow the table, and a
// column with no case goes unchecked. The EXPECT checks do not stop the loop, so one run reports
// every column that differs, by its name.
void ExpectTypedValues(const IRecordset& row, const std::vector<CTypedCase>& cases) {
  for (const CTypedCase& c : cases) {
    const CDbValue value = row.GetField(c.column);
    EXPECT_EQ(value.type, c.type) << c.column;
    EXPECT_EQ(FieldToText(value), c.text) << c.column;
    EXPECT_EQ(FieldToInt(value), c.number) << c.column;
  }
}

// Tests of the SQLite engine alone, each on its own new inventory file. Members are destroyed in
// reverse order, so the connection goes before the engine that made it and before the folder that
// holds its file: keep db last and dir first.
class DatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir / "TrevloInventory.mdb";
    CreateInventoryDatabase(path, "Administrator", "secret");
    db = engine.OpenDatabase(path, false, false);
  }
  // Gives the first column of the first row as a number. The statement must yield a row, as a
  // count(*) without GROUP BY does even on an empty table.
  long Count(const std::string& sql, const CDbParams& params = {}) {
    return FieldToInt(db->OpenRecordset(sql, params)->GetField(size_t{0}));
  }

  TempFolder dir;
  std::string path;
  CSqliteEngine engine;
  std::unique_ptr<IDatabase> db;
};

// What both engines do alike: the file, and a database on the test server.
class EngineTest : public ::testing::TestWithParam<test::Engine> {
 protected:
  // A skip raised in SetUp keeps the test body from running, so no test meets the null db that is
  // left when the store could not be made.
  void SetUp() override {
    std::string skip;
    const std::optional<CStoreLocation> made = test::MakeStore(GetParam(), dir.path(), skip);
    if (!made) GTEST_SKIP() << skip;
    location = *made;
    db = DefaultDatabaseEngine().OpenDatabase(location, false, false);
  }
  // Besides counts, the tests read a single number with it, such as the VendorID of one named row.
  long Count(const std::string& sql, const CDbParams& params = {}) {
    return FieldToInt(db->OpenRecordset(sql, params)->GetField(size_t{0}));
  }
  // For the few places where the engines rightly differ: how a new inventory is refused over an
  // old one, and whether accented letters fold.
  bool OnServer() const { return GetParam() == test::Engine::Server; }

  TempFolder dir;
  CStoreLocation location;
  std::unique_ptr<IDatabase> db;
};

TEST_F(DatabaseTest, FilesThatAreNoInventoryDatabaseAreRefused) {
  // Half of these bytes still begin with a valid SQLite header, so the truncated case is refused
  // only if opening looks further than that. The empty case matters too: SQLite itself takes an
  // empty file for a new, empty database.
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
      // The returned database is dropped at once; only the exception counts. ADD_FAILURE does not
      // end the test, so the remaining files are still tried.
      engine.OpenDatabase(dir / c.name, false, false);
      ADD_FAILURE() << c.name << " opened";
    } catch (const CDaoException& error) {
      EXPECT_EQ(error.m_kind, c.kind) << c.name << ": " << error.what();
    }
  }
  // A missing file has its own kind, apart from a file that is no inventory. SQLite by default
  // creates a file it does not find, which would leave an empty database behind after a mistyped
  // path.
  try {
    engine.OpenDatabase(dir / "missing.mdb", false, false);
    ADD_FAILURE() << "a missing file opened";
  } catch (const CDaoException& error) {
    EXPECT_EQ(error.m_kind, CDaoException::Kind::NotFound);
    EXPECT_FALSE(test::Exists(dir / "missing.mdb")) << "opening never creates a file";
  }
  // A database of another application.
  CSqliteEngine().CreateDatabase(dir / "other.mdb", "CREATE TABLE Things (x);")->Close();
  // This one is a sound SQLite file, so only the lack of the inventory's tables can give it away.
  EXPECT_THROW(engine.OpenDatabase(dir / "other.mdb", false, false), CDaoException);
}

TEST_F(DatabaseTest, AWriterWaitsForAnotherOneForABoundedTime) {
  // Another program holds the write lock for a while, then commits.
  auto other = engine.OpenDatabase(path, false, false);
  // The insert runs before the thread starts, so the write lock is surely held when the second
  // writer asks for it.
  other->BeginTrans();
  other->Execute("INSERT INTO Vendors (Name) VALUES ('first')");
  // From here until the join the connection belongs to this thread: the main thread must not use
  // it while the commit is pending.
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    other->CommitTrans();
  });
  // The argument bounds the wait for a lock. It is large so that a slow machine still sees the
  // commit within it.
  CSqliteEngine patient(10000);
  auto mine = patient.OpenDatabase(path, false, false);
  mine->BeginTrans();  // waits until the other writer is done
  mine->Execute("INSERT INTO Vendors (Name) VALUES ('second')");
  mine->CommitTrans();
  // The join must come before the next use of the other connection, and before the thread object
  // is destroyed, which would end the program if it were still joinable.
  release.join();
  // Counts through the fixture's own connection, a third one, so both rows must really be
  // committed.
  EXPECT_EQ(Count("SELECT count(*) FROM Vendors WHERE Name IN ('first', 'second')"), 2);

  // A lock held past the wait fails the statement, and opening the file.
  other->Execute("PRAGMA locking_mode = EXCLUSIVE");
  other->BeginTrans();
  other->Execute("INSERT INTO Vendors (Name) VALUES ('third')");
  other->CommitTrans();  // keeps the exclusive lock
  // Nobody releases the lock this time, so whatever the bound it would run out; a short one keeps
  // the test quick. The other connection lives to the end of the test and holds the lock
  // throughout.
  CSqliteEngine hasty(200);
  try {
    hasty.OpenDatabase(path, false, false);
    ADD_FAILURE() << "a locked database opened";
  } catch (const CDaoException& error) {
    EXPECT_EQ(error.m_kind, CDaoException::Kind::Busy) << error.what();
  }
}

TEST_P(EngineTest, AFailingStatementLeavesNothingAndRaises) {
  // The key is stored in capitals and then given again in small letters: the second insert is a
  // duplicate only if the key ignores case.
  db->Execute("INSERT INTO Hardware (MachineID, OSName) VALUES (?, ?)", {CDbValue::Text("PC1"), CDbValue::Text("a")});
  try {
    db->Execute("INSERT INTO Hardware (MachineID, OSName) VALUES (?, ?)", {CDbValue::Text("pc1"), CDbValue::Text("b")});
    ADD_FAILURE() << "a duplicate key was taken";
  } catch (const CDaoException& error) {
    // Callers can tell a value the database refused from other failures, such as a busy or missing
    // database, without reading the message.
    EXPECT_TRUE(error.IsRefusedValue()) << error.what();
    EXPECT_NE(error.m_code, 0);
  }
  EXPECT_EQ(Count("SELECT count(*) FROM Hardware WHERE MachineID = ?", {CDbValue::Text("PC1")}), 1)
      << "MachineID compares without regard to case";
  EXPECT_THROW(db->Execute("INSERT INTO NoSuchTable VALUES (1)"), CDaoException);
  // Values are data, never statement text.
  const std::string hostile = "x'); DROP TABLE Hardware; --";
  // Pasted between quotes, this value would make the statement VALUES ('x'); DROP TABLE Hardware;
  // --') and the table would be gone. Bound as a parameter it is stored as it stands, and the
  // count below finds it, which also shows that the table is still there.
  db->Execute("INSERT INTO Hardware (MachineID) VALUES (?)", {CDbValue::Text(hostile)});
  EXPECT_EQ(Count("SELECT count(*) FROM Hardware WHERE MachineID = ?", {CDbValue::Text(hostile)}), 1);
}

// The inner Rollback must undo only what came after the inner BeginTrans. The count tells the
// outcomes apart: 1 is right, 0 would mean that the whole transaction was lost, 2 that the inner
// Rollback did nothing.
TEST_P(EngineTest, InnerTransactionsRollBackOnTheirOwn) {
  db->BeginTrans();
  db->Execute("INSERT INTO Vendors (Name) VALUES ('kept')");
  db->BeginTrans();
  db->Execute("INSERT INTO Vendors (Name) VALUES ('dropped')");
  db->Rollback();
  db->CommitTrans();
  EXPECT_EQ(Count("SELECT count(*) FROM Vendors WHERE Name IN ('kept', 'dropped')"), 1);
  // A transaction begun after the nested pair is an outermost one again, so its Rollback takes
  // back everything in it. A nesting depth left wrong by the steps above would show here.
  db->BeginTrans();
  db->Execute("INSERT INTO Vendors (Name) VALUES ('outer')");
  db->Rollback();
  EXPECT_EQ(Count("SELECT count(*) FROM Vendors WHERE Name = 'outer'"), 0);
}

TEST_P(EngineTest, RecordsetsAreOrderedSnapshotsWithFieldsByName) {
  // Inserted out of order and in mixed case: an order by bytes would put C before a and b.
  for (const char* name : {"b", "C", "a"}) db->Execute("INSERT INTO Vendors (Name) VALUES (?)", {CDbValue::Text(name)});
  auto rows = db->OpenRecordset("SELECT Vendors.Name, VendorID FROM Vendors WHERE Name IN ('a','b','C') ORDER BY Name");
  // The rows are deleted while the recordset is open, and the loop below must still find all
  // three.
  db->Execute("DELETE FROM Vendors");
  std::vector<std::string> names;
  for (; !rows->IsEOF(); rows->MoveNext()) names.push_back(FieldToText(rows->GetField("name")));
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "C"})) << "a snapshot in ORDER BY order, without regard to case";
  // The loop above ran to the end; MoveFirst makes the same snapshot readable again without a new
  // query.
  rows->MoveFirst();
  // A field is found by its plain name or with its table in front, in either case of letters. An
  // unknown name raises instead of giving a null, so a misspelt column cannot pass for an empty
  // one.
  EXPECT_EQ(FieldToText(rows->GetField("VENDORS.NAME")), "a");
  EXPECT_EQ(rows->GetField("vendorid").type, CDbValue::Type::Int32);
  EXPECT_THROW(rows->GetField("Nope"), CDaoException);
}

TEST_F(DatabaseTest, TypedValuesBecomeTextAndNumbers) {
  // SQLite has no storage class for booleans or dates: the 1 in b and the text in d get their
  // types from the declared column types. Columns i and g are both declared INTEGER, so there the
  // value decides: 42 comes back as Int32, while 5000000000 exceeds 2147483647 and comes back as
  // Int64.
  db->Execute("CREATE TABLE Kinds (b BOOLEAN, s SMALLINT, i INTEGER, r REAL, d DATE, t TEXT, n TEXT, y TINYINT, "
              "g INTEGER, x BLOB)");
  db->Execute("INSERT INTO Kinds VALUES (1, -7, 42, 2.5, '2003-07-12', 'text', NULL, 255, 5000000000, x'0102')");
  auto row = db->OpenRecordset("SELECT * FROM Kinds");
  std::vector<CTypedCase> cases = kTypedCases;
  // Added here only, because PostgreSQL has no TINYINT. A byte is written in hexadecimal as text,
  // 255 as 0xFF, but keeps its plain value as a number.
  cases.push_back({"y", CDbValue::Type::Byte, "0xFF", 255});
  ExpectTypedValues(*row, cases);
}

// A read's statement is kept for the next read of the same text: it must
// read again from the start, with its new parameters, inside a read of
// itself, after a read that ended by an error, and after the table changed.
TEST_F(DatabaseTest, AReadOfTheSameTextReadsAfreshEveryTime) {
  db->Execute("CREATE TABLE Numbers (n INTEGER);");
  for (int n = 1; n <= 5; ++n) db->Execute("INSERT INTO Numbers (n) VALUES (?);", {CDbValue::Int(n)});
  const std::string sql = "SELECT n FROM Numbers WHERE n >= ? ORDER BY n;";
  // Each call passes the very same statement text, which is what makes the engine use the kept
  // statement again.
  const auto read = [&](long from) {
    std::vector<long long> values;
    db->ReadRows(sql, {CDbValue::Int(from)}, [&](const IRow& row) { values.push_back(row.GetField(size_t{0}).integer); });
    return values;
  };
  // With 1 to 5 in the table, 3 gives three rows and 4 gives two. A parameter left over from the
  // first read would give three rows twice.
  EXPECT_EQ(read(3), (std::vector<long long>{3, 4, 5}));
  EXPECT_EQ(read(4), (std::vector<long long>{4, 5}));
  // Within a read of itself.
  std::vector<size_t> inner;
  // The outer read yields 4 and 5, and for each of them the inner one yields 2, 3, 4 and 5, hence
  // two sizes of 4. If both shared one running statement, the inner read would move or end the
  // outer one.
  db->ReadRows(sql, {CDbValue::Int(4)}, [&](const IRow&) { inner.push_back(read(2).size()); });
  EXPECT_EQ(inner, (std::vector<size_t>{4, 4}));
  // After a read its handler ended.
  EXPECT_THROW(db->ReadRows(sql, {CDbValue::Int(1)}, [](const IRow&) { throw std::runtime_error("stop"); }),
               std::runtime_error);
  // The handler threw on the first row. All five rows come back, so the statement was rewound and
  // does not go on from the second row.
  EXPECT_EQ(read(1).size(), 5u);
  // After the table was made again.
  db->Execute("DROP TABLE Numbers;");
  EXPECT_THROW(read(1), CDaoException);
  db->Execute("CREATE TABLE Numbers (n INTEGER);");
  // The new table holds another value than the old one, so an answer from the kept statement can
  // only be right if it was fitted to the new table.
  db->Execute("INSERT INTO Numbers (n) VALUES (7);");
  EXPECT_EQ(read(1), (std::vector<long long>{7}));
}

TEST_P(EngineTest, ANewDatabaseHoldsSettingsCatalogAndAHashedAdministrator) {
  // Each setting must have its note: an empty or null one would make the first count the smaller.
  // The lower bound on the next line keeps the comparison from holding as 0 = 0 on an empty table.
  EXPECT_EQ(Count("SELECT count(*) FROM Config WHERE Notes <> ''"), Count("SELECT count(*) FROM Config"));
  EXPECT_GE(Count("SELECT count(*) FROM Config"), 11);
  EXPECT_EQ(Count("SELECT count(*) FROM Apps WHERE Filename = 'unknown'"), 1);
  auto admin = db->OpenRecordset("SELECT OperatorPassword, OperatorAccess FROM Operators WHERE OperatorID = ?",
                                 {CDbValue::Text("administrator")});
  ASSERT_FALSE(admin->IsEOF());
  const std::string stored = FieldToText(admin->GetField("OperatorPassword"));
  // The stored text must not be the password, must have the form of a hash, and must verify.
  // Unlike names and ids, passwords keep their case: Secret does not match secret.
  EXPECT_NE(stored, "secret");
  EXPECT_TRUE(IsPasswordHash(stored));
  EXPECT_TRUE(VerifyPassword("secret", stored));
  EXPECT_FALSE(VerifyPassword("Secret", stored));
  EXPECT_EQ(FieldToInt(admin->GetField("OperatorAccess")), 2);
  if (OnServer()) {
    EXPECT_THROW(CreateServerInventory(location.target, "Administrator", "again"), CDatabaseExists)
        << "never over a database";
    // The checks below are about files, so they do not apply to a server.
    return;
  }
  EXPECT_THROW(CreateInventoryDatabase(location.target, "Administrator", "again"), CDaoException)
      << "never over a database";
  // An empty password is refused, and the next line checks that the refusal leaves no half-made
  // file behind.
  EXPECT_THROW(CreateInventoryDatabase(dir / "b.mdb", "Administrator", ""), CDaoException);
  EXPECT_FALSE(test::Exists(dir / "b.mdb"));
}

// Inside a transaction a statement that fails takes back only itself: the
// transaction goes on, as SQLite's do (the server aborts a whole
// transaction at its first error, unless each statement has its savepoint).
TEST_P(EngineTest, AFailingStatementInATransactionLeavesTheRestOfIt) {
  db->BeginTrans();
  db->Execute("INSERT INTO Hardware (MachineID) VALUES ('PC1')");
  // A duplicate of PC1 but for case. The read after it fails too, on an unknown column, since a
  // failing read must spare the transaction as well as a failing write.
  EXPECT_THROW(db->Execute("INSERT INTO Hardware (MachineID) VALUES ('pc1')"), CDaoException);
  EXPECT_THROW(db->OpenRecordset("SELECT nothing FROM Hardware"), CDaoException);
  db->Execute("INSERT INTO Hardware (MachineID) VALUES ('PC2')");
  db->CommitTrans();
  // PC1 from before the two errors and PC2 from after them: both were committed.
  EXPECT_EQ(Count("SELECT count(*) FROM Hardware"), 2);
}

// A counter comes back as the last id; a counter given explicitly (a copy)
// leaves the next one after it.
TEST_P(EngineTest, CountersComeBackAndFollowTheLargestGiven) {
  db->Execute("INSERT INTO Vendors (Name) VALUES (?)", {CDbValue::Text("one")});
  const int64_t first = db->LastInsertId();
  EXPECT_EQ(Count("SELECT VendorID FROM Vendors WHERE Name = 'one'"), first);
  // If the first id is 1, this row takes 101, and the next counter must be above that. In
  // PostgreSQL an id given explicitly does not move the column's sequence by itself, so without
  // further work the next id would be 2.
  db->Execute("INSERT INTO Vendors (VendorID, Name) VALUES (?, ?)",
              {CDbValue::Int(first + 100), CDbValue::Text("given")});
  db->Execute("INSERT INTO Vendors (Name) VALUES (?)", {CDbValue::Text("after")});
  // Only greater, not equal to the next number: a counter may leave gaps.
  EXPECT_GT(db->LastInsertId(), first + 100);
  EXPECT_EQ(Count("SELECT VendorID FROM Vendors WHERE Name = 'after'"), db->LastInsertId());
}

// Both engines fold ASCII letters alike; the server's ICU collation folds
// every letter's case, SQLite's NOCASE only A-Z. NoCaseOrder sorts as NOCASE
// on both.
TEST_P(EngineTest, TextComparesWithoutRegardToCase) {
  for (const char* name : {"Éclair", "b_x", "B-y", "a"})
    db->Execute("INSERT INTO Vendors (Name) VALUES (?)", {CDbValue::Text(name)});
  EXPECT_EQ(Count("SELECT count(*) FROM Vendors WHERE Name = 'A'"), 1);
  // The one result that differs by engine: É and é are the same letter to the server's collation
  // and two different ones to NOCASE.
  EXPECT_EQ(Count("SELECT count(*) FROM Vendors WHERE Name = 'éclair'"), OnServer() ? 1 : 0);
  EXPECT_EQ(Count("SELECT count(*) FROM Vendors WHERE Name = 'Eclair'"), 0) << "accents count on both";
  std::vector<std::string> names;
  db->ReadRows(
      "SELECT Name FROM Vendors WHERE Name IN ('Éclair', 'b_x', 'B-y', 'a') ORDER BY " + db->NoCaseOrder("Name"), {},
      [&](const IRow& row) { names.push_back(FieldToText(row.GetField("Name"))); });
  // With A-Z folded the bytes decide: a comes before b, then '-' (0x2D) before '_' (0x5F), and É
  // last because its UTF-8 form starts with 0xC3, above all ASCII.
  EXPECT_EQ(names, (std::vector<std::string>{"a", "B-y", "b_x", "Éclair"}));
}

// Tests written with TEST_P run only for the parameters their suite is instantiated with, so a new
// engine test needs nothing more than its body above this line.
TREVLO_ON_BOTH_ENGINES(EngineTest);

// The server's columns take only values of their type: what SQLite stored
// anyway ('' in a number or date, 1 in a boolean) is refused, and typed
// values come back with their types.
TEST(ServerEngine, ValuesAreBoundAndReadWithTheirTypes) {
  std::string skip;
  // Gives null and fills in the reason when there is no server to test on; the test is then
  // skipped, not failed.
  test::PostgresServer* server = test::PostgresServer::Shared(skip);
  if (!server) GTEST_SKIP() << skip;
  const auto db = DefaultDatabaseEngine().OpenDatabase(CStoreLocation::Server(server->FreshInventory()), false, false);
  db->Execute("CREATE TABLE Kinds (b BOOLEAN, s SMALLINT, i INTEGER, r DOUBLE PRECISION, d DATE, t TEXT, n TEXT, "
              "g BIGINT, x BYTEA)");
  // One kind of integer value is bound to three widths of column, and the column decides what
  // comes back: -7 as Int16, 42 as Int32, 5000000000 as Int64. The binary value needs its explicit
  // length of 3, as a plain literal would end at its zero byte.
  db->Execute("INSERT INTO Kinds VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {CDbValue::Bool(true), CDbValue::Int(-7), CDbValue::Int(42), CDbValue::Real(2.5),
               CDbValue::Date("2003-07-12"), CDbValue::Text("text"), CDbValue::Null(), CDbValue::Int(5000000000),
               CDbValue{CDbValue::Type::Binary, 0, 0, std::string("\x01\x00\x02", 3)}});
  auto row = db->OpenRecordset("SELECT * FROM Kinds");
  ExpectTypedValues(*row, kTypedCases);
  // The text of a binary field is only the phrase in the table of cases; the bytes themselves are
  // in the value, with the zero in the middle kept.
  EXPECT_EQ(row->GetField("x").text, std::string("\x01\x00\x02", 3));
  for (const auto& [sql, value] : {std::pair{"INSERT INTO Kinds (i) VALUES (?)", CDbValue::Text("")},
                                   std::pair{"INSERT INTO Kinds (d) VALUES (?)", CDbValue::Text("")},
                                   std::pair{"INSERT INTO Kinds (b) VALUES (?)", CDbValue::Int(1)}}) {
    // An exception is the expected outcome, so the handler is empty; its kind is not checked.
    try {
      db->Execute(sql, {value});
      ADD_FAILURE() << sql << " took a value of another type";
    } catch (const CDaoException&) {
    }
  }
  // Still the one row from above: none of the three refused inserts left anything.
  EXPECT_EQ(FieldToInt(db->OpenRecordset("SELECT count(*) FROM Kinds")->GetField(size_t{0})), 1);
}

// A row another connection holds locked waits up to the lock timeout, then
// fails as busy; the holder's transaction is not disturbed.
TEST(ServerEngine, ALockHeldElsewhereIsBusyAfterTheLockTimeout) {
  std::string skip;
  test::PostgresServer* server = test::PostgresServer::Shared(skip);
  if (!server) GTEST_SKIP() << skip;
  const CStoreLocation location = CStoreLocation::Server(server->FreshInventory());
  CPostgresEngine hasty(100);
  // Two connections are needed, since a transaction is never blocked by its own locks.
  const auto holder = hasty.OpenDatabase(location, false, false);
  const auto waiter = hasty.OpenDatabase(location, false, false);
  holder->BeginTrans();
  // The update locks the row until the transaction ends, so the waiter's update of the same row
  // has to wait.
  holder->Execute("UPDATE Config SET intValue = 1 WHERE Name = 'Frequency'");
  try {
    waiter->Execute("UPDATE Config SET intValue = 2 WHERE Name = 'Frequency'");
    ADD_FAILURE() << "the locked row was written";
  } catch (const CDaoException& error) {
    EXPECT_EQ(error.m_kind, CDaoException::Kind::Busy) << error.what();
  }
  holder->CommitTrans();
  // The statement that failed before now goes through on the same connection: the timeout did not
  // spoil it.
  waiter->Execute("UPDATE Config SET intValue = 2 WHERE Name = 'Frequency'");
  const auto rows = holder->OpenRecordset("SELECT intValue FROM Config WHERE Name = 'Frequency'");
  // The waiter wrote last, so its 2 replaces the holder's 1, and the holder's connection sees it
  // once its own transaction is over.
  EXPECT_EQ(FieldToInt(rows->GetField(size_t{0})), 2);
}

// A server that is not there, and one without the inventory, are told apart.
TEST(ServerEngine, AServerThatCannotBeReachedIsNotFound) {
  TempFolder dir;
  try {
    // PostgreSQL's client takes a host that is an absolute path as the folder of a Unix socket.
    // This new folder has none, so the connection fails without any network. This half comes
    // before the skip and so runs without a test server.
    DefaultDatabaseEngine().OpenDatabase(CStoreLocation::Server("host=" + dir.path() + " dbname=none"));
    ADD_FAILURE() << "opened";
  } catch (const CDaoException& error) {
    EXPECT_EQ(error.m_kind, CDaoException::Kind::NotFound) << error.what();
  }
  std::string skip;
  test::PostgresServer* server = test::PostgresServer::Shared(skip);
  if (!server) GTEST_SKIP() << skip;
  try {
    // Here the server answers but the database has no inventory tables, the same kind of error as
    // for a file that is no inventory.
    DefaultDatabaseEngine().OpenDatabase(CStoreLocation::Server(server->FreshDatabase()));
    ADD_FAILURE() << "an empty database opened";
  } catch (const CDaoException& error) {
    EXPECT_EQ(error.m_kind, CDaoException::Kind::NotADatabase) << error.what();
  }
}

TEST(StoreLocation, TheServerFileNamesTheStore) {
  TempFolder dir;
  // Without a server file in the folder the store is the SQLite file beside it, whether or not
  // that file exists yet.
  EXPECT_FALSE(StoreLocationOf(dir.path()).IsServer());
  EXPECT_EQ(StoreLocationOf(dir.path()).target, dir / kDatabaseFileName);
  // Comment lines, empty lines and the blanks around the text are dropped, so the second case
  // leaves the bare word inventory, which is read as a service name. Text with a keyword and
  // value, or a URL, is kept as it is.
  const struct {
    const char* text;
    const char* connection;
  } cases[] = {{"host=/run/pg dbname=inv\n", "host=/run/pg dbname=inv"},
               {"# the site's server\n\n  inventory  \r\n", "service=inventory"},
               {"postgresql://db.example/inv\n", "postgresql://db.example/inv"},
               {"", ""}};
  // Each case overwrites the same file. The empty one has to stay last, because the check after
  // the loop opens what it leaves: still a server, with no target, and not the SQLite file
  // instead.
  for (const auto& c : cases) {
    test::WriteBytes(dir / kServerFileName, c.text);
    const CStoreLocation location = StoreLocationOf(dir.path());
    EXPECT_TRUE(location.IsServer()) << c.text;
    EXPECT_EQ(location.target, c.connection) << c.text;
  }
  EXPECT_THROW(DefaultDatabaseEngine().OpenDatabase(StoreLocationOf(dir.path())), CDaoException)
      << "a file that names no server is refused";
}

// What a person names as another database (the manager's import).
TEST(StoreLocation, ANamedStoreIsAFileAServerFileOrAConnection) {
  TempFolder dir;
  test::WriteBytes(dir / "other.server", "dbname=other\n");
  // The name holds an equals sign like a connection string, but the file exists, and that decides.
  // It is empty, so the choice does not depend on its being a database.
  test::WriteBytes(dir / "a=b.mdb", "");
  // The first path names a file that was never made and still counts as a file. For the server
  // file the target is the connection written in it, without the line end, not its own path.
  const struct {
    std::string text;
    bool server;
    std::string target;
  } cases[] = {{dir / "TrevloInventory.mdb", false, dir / "TrevloInventory.mdb"},
               {dir / "other.server", true, "dbname=other"},
               {"host=/run/pg dbname=inv", true, "host=/run/pg dbname=inv"},
               {"postgresql://db/inv", true, "postgresql://db/inv"},
               {dir / "a=b.mdb", false, dir / "a=b.mdb"}};
  for (const auto& c : cases) {
    const CStoreLocation location = LocationNamedBy(c.text);
    EXPECT_EQ(location.IsServer(), c.server) << c.text;
    EXPECT_EQ(location.target, c.target) << c.text;
  }
}

// Two hashes of one password differ by their salt, so a stored hash can only be checked with
// VerifyPassword, never by hashing again and comparing.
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
