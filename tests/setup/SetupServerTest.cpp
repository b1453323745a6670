// TrevloSetup --server on the test program's private PostgreSQL server: the
// inventory, its roles and the file that names the server; an agent's role
// is refused on Operators and on settings writes, and inventories fine.
#include <gtest/gtest.h>

#include "store/DaoInteract.h"
#include "store/DatabaseSetup.h"
#include "store/Tables.h"
#include "store/PostgresDatabase.h"
#include "tests/support/PostgresServer.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace trevlo {
namespace {

// Sets up inventories on a PostgreSQL server through the real program and checks them over direct
// connections. Each test that needs the server takes a fresh database from the shared one, or
// skips with the reason it gives. The first test makes the roles and then works as an agent, first
// with plain SQL and then through CDaoInteract; the second moves a file inventory and compares
// both sides; the last checks an unreachable server. CountOf reads the single number that most
// checks rest on.
const std::string kSetup = std::string(TREVLO_DIST_DIR) + "TrevloSetup";

// Each call builds the same machine, so a test can change one field and save it again to produce
// exactly one difference.
CComputer Computer() {
  CComputer c;
  c.SetMachineID("PC1");
  c.OSName = "Linux";
  c.LastCheckDate = "2026-12-21";
  CLogicalDrive d;
  d.Set("/", "Hard Drive", 100, 50, "N/A", "ext4", 10);
  c.LogicalDrives = {d};
  return c;
}

// The first row is read without a test for an empty result. A count always returns a row, but a
// plain SELECT used here must be sure to match one.
long CountOf(IDatabase& db, const std::string& sql) {
  return FieldToInt(db.OpenRecordset(sql)->GetField(size_t{0}));
}

TEST(SetupServer, MakesTheInventoryAndRolesThatKeepAgentsOffWhatOperatorsOwn) {
  std::string skip;
  test::PostgresServer* server = test::PostgresServer::Shared(skip);
  if (!server) GTEST_SKIP() << skip;
  const std::string connection = server->FreshDatabase();
  test::TempFolder dir;
  // The password file ends with a newline, as an editor would leave it.
  test::WriteBytes(dir / "password", "secret\n");

  const test::ProgramResult made =
      test::RunProgram(kSetup, {"--server", connection, "--password-file", dir / "password", dir.path()});
  ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
  EXPECT_NE(test::ReadBytes(dir / kServerFileName).find(connection), std::string::npos);
  EXPECT_TRUE(test::Exists(dir / "Config.csv"));
  EXPECT_FALSE(test::Exists(dir / kDatabaseFileName));

  // Run again, with or without --server: everything is there, nothing is
  // made twice, and no database file appears beside the server's.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--server", connection, dir.path()}, std::vector<std::string>{dir.path()}}) {
    // The password is empty here, so these runs succeed without one: the administrator was made by
    // the first run.
    const test::ProgramResult again = test::RunProgram(kSetup, arguments, {"TREVLO_ADMIN_PASSWORD="});
    EXPECT_EQ(again.exitCode, 0) << again.out << again.err;
  }
  EXPECT_FALSE(test::Exists(dir / kDatabaseFileName));

  server->Run("CREATE ROLE pc_user LOGIN; GRANT trevlo_agent TO pc_user;");
  // Everything from the last " user=" on is replaced, so the user must come last in the connection
  // text: "host=h dbname=d user=a" becomes "host=h dbname=d user=pc_user". Whatever followed it
  // would be lost.
  const std::string asAgent = connection.substr(0, connection.rfind(" user=")) + " user=pc_user";
  CPostgresEngine engine;
  const auto agent = engine.OpenDatabase(CStoreLocation::Server(asAgent), false, false);
  struct Case {
    const char* sql;
    bool allowed;
  };
  for (const Case& c : {Case{"SELECT count(*) FROM Operators", false},
                        Case{"UPDATE Config SET intValue = 1 WHERE Name = 'Frequency'", false},
                        Case{"INSERT INTO Config (Name, intValue) VALUES ('Mine', 1)", false},
                        Case{"DELETE FROM AccessLogs", false}, Case{"SELECT count(*) FROM Comments", false},
                        Case{"SELECT count(*) FROM Config", true}, Case{"SELECT count(*) FROM Apps", true}}) {
    bool ran = true;
    try {
      agent->Execute(c.sql);
    } catch (const CDaoException& error) {
      ran = false;
      // 42501 is PostgreSQL's code for insufficient privilege. Checking it keeps a misspelt
      // statement or a missing table, which carry other codes, from passing as a refusal.
      EXPECT_NE(std::string(error.what()).find("42501"), std::string::npos) << c.sql << ": " << error.what();
    }
    EXPECT_EQ(ran, c.allowed) << c.sql;
  }

  // The agent's store, as that role, through the folder's server file.
  std::string error;
  // This replaces the connection that setup wrote into the folder. Without it, store.Open would
  // connect as the user who made the inventory, and the calls below would prove nothing about the
  // agent's rights.
  ASSERT_TRUE(WriteServerFile(dir.path(), asAgent, error)) << error;
  CMemoryDebugLog log;
  CSilentReporter reporter;
  CDaoInteract store(log, reporter);
  ASSERT_TRUE(store.Open(dir.path()));
  EXPECT_TRUE(store.LoadSettings()) << log.Text();
  CApplicationList catalog;
  EXPECT_TRUE(store.LoadApplications(catalog)) << log.Text();
  EXPECT_TRUE(store.AddAccessLog(CAccessLog{"PC1", "joe", "2026-12-21 08:00:00", "login"})) << log.Text();
  EXPECT_TRUE(store.UpdateComputer(Computer())) << log.Text();
  // The next inventory's change goes into the history, which the agent keeps.
  CComputer changed = Computer();
  // One field differs from the first save, which is why one History row is expected below: the
  // first save adds none.
  changed.OSName = "Linux 6";
  EXPECT_TRUE(store.UpdateComputer(changed)) << log.Text();
  store.Close();
  EXPECT_EQ(log.Text().find("history cannot be kept"), std::string::npos) << log.Text();
  const auto admin = engine.OpenDatabase(CStoreLocation::Server(connection), false, true);
  // The machine was set as PC1 and is looked for as pc1, so the count is 1 only if case is lost on
  // saving or ignored in the comparison. The agent's connection could not serve for all of these
  // checks, so they use the first one.
  EXPECT_EQ(CountOf(*admin, "SELECT count(*) FROM Hardware WHERE MachineID = 'pc1'"), 1);
  EXPECT_EQ(CountOf(*admin, "SELECT count(*) FROM AccessLogs"), 1);
  EXPECT_EQ(CountOf(*admin, "SELECT count(*) FROM History WHERE MachineID = 'pc1'"), 1);
}

// An installation's file moves to a new server inventory whole, its loosely
// typed values made the server's types; a second move is refused and
// changes nothing.
TEST(SetupServer, ImportMovesAFileInventoryWhole) {
  std::string skip;
  test::PostgresServer* server = test::PostgresServer::Shared(skip);
  if (!server) GTEST_SKIP() << skip;
  test::TempFolder dir;
  const std::string file = dir / "old.mdb";
  CreateInventoryDatabase(file, "Boss", "secret");
  {
    // The block ends before setup runs, so this connection to the file is closed by the time the
    // import reads it.
    CMemoryDebugLog log;
    CSilentReporter reporter;
    CDaoInteract store(log, reporter);
    auto db = DefaultDatabaseEngine().OpenDatabase(CStoreLocation::File(file), false, false);
    store.Attach(*db);
    ASSERT_TRUE(store.UpdateComputer(Computer()));
    ASSERT_TRUE(store.AddAccessLog(CAccessLog{"PC1", "joe", "2026-12-21 08:00:00", "login"}));
    // What the file took that a server column would not.
    db->Execute("INSERT INTO Hardware (MachineID, NumberOfProcessor) VALUES ('LOOSE', '')");
    // The empty date and the Required value of 1 are the loosely typed part. On the server they
    // must arrive as NULL and true, which the Licences count below asks for in one condition.
    db->Execute("INSERT INTO Licences (AppID, BuyDate, Copies, Required, Comments) VALUES (1, '', 3, 1, 'x')");
    // A setting changed from its initial value: reading 9 on the server shows that the file's
    // Config rows were moved and not just made anew.
    db->Execute("UPDATE Config SET intValue = 9 WHERE Name = 'Frequency'");
  }
  const std::string connection = server->FreshDatabase();
  const test::ProgramResult moved = test::RunProgram(kSetup, {"--server", connection, "--import", file, dir.path()},
                                                     {"TREVLO_ADMIN_PASSWORD="});
  ASSERT_EQ(moved.exitCode, 0) << moved.out << moved.err;
  const auto source = DefaultDatabaseEngine().OpenDatabase(CStoreLocation::File(file), false, true);
  const auto target = DefaultDatabaseEngine().OpenDatabase(CStoreLocation::Server(connection), false, false);
  // Equal counts for every inventory table show that no row was dropped or doubled; the checks
  // after the loop look at the values.
  for (const CTable* table : InventoryTables()) {
    const std::string count = std::string("SELECT count(*) FROM ") + table->name;
    EXPECT_EQ(CountOf(*target, count), CountOf(*source, count)) << table->name;
  }
  EXPECT_EQ(CountOf(*target, "SELECT intValue FROM Config WHERE Name = 'Frequency'"), 9);
  EXPECT_EQ(CountOf(*target, "SELECT count(*) FROM Operators WHERE OperatorID = 'boss'"), 1);
  EXPECT_EQ(CountOf(*target, "SELECT count(*) FROM Hardware WHERE MachineID = 'LOOSE' AND NumberOfProcessor IS NULL"),
            1);
  EXPECT_EQ(CountOf(*target, "SELECT count(*) FROM Licences WHERE Required AND BuyDate IS NULL"), 1);
  // The moved rows brought their own AppID values. The insert below gives none, so the server's
  // counter supplies it; a counter still at its start would hand out a number at or below lastApp.
  const long lastApp = CountOf(*target, "SELECT max(AppID) FROM Apps");
  target->Execute("INSERT INTO Apps (VendorID, Name, Filename) VALUES (1, 'new', 'new')");
  EXPECT_GT(target->LastInsertId(), lastApp) << "the counters follow the moved rows";

  const test::ProgramResult again = test::RunProgram(kSetup, {"--server", connection, "--import", file, dir.path()},
                                                     {"TREVLO_ADMIN_PASSWORD="});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_NE(again.err.find("holds an inventory already"), std::string::npos) << again.err;
  // The file holds one access log. A second move that had added its rows before being refused
  // would make this 2.
  EXPECT_EQ(CountOf(*target, "SELECT count(*) FROM AccessLogs"), 1);

  // A file that is no inventory leaves the server database as empty as it was.
  const std::string empty = server->FreshDatabase();
  test::WriteBytes(dir / "bad.mdb", std::string(5000, '\x7f'));
  const test::ProgramResult bad = test::RunProgram(kSetup, {"--server", empty, "--import", dir / "bad.mdb", dir.path()},
                                                   {"TREVLO_ADMIN_PASSWORD="});
  EXPECT_EQ(bad.exitCode, 1);
  // Opening fails because the refused import left no inventory in that database, not even empty
  // tables that would let it open.
  EXPECT_THROW(DefaultDatabaseEngine().OpenDatabase(CStoreLocation::Server(empty)), CDaoException);
}

TEST(SetupServer, AServerThatCannotBeReachedIsAClearErrorAndWritesNoServerFile) {
  test::TempFolder dir;
  // PostgreSQL's client takes a host that begins with a slash as the folder of a Unix socket. No
  // server listens in the temporary folder, so the connection fails at once and without the
  // network.
  const test::ProgramResult result = test::RunProgram(
      kSetup, {"--server", "host=" + dir.path() + " dbname=none", dir.path()}, {"TREVLO_ADMIN_PASSWORD=secret"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("server host="), std::string::npos) << result.err;
  EXPECT_FALSE(test::Exists(dir / kServerFileName));
}

}  // namespace
}  // namespace trevlo
