// TrevloSetup --server on the test program's private PostgreSQL server: the
// inventory, its roles and the file that names the server; an agent's role
// is refused on Operators and on settings writes, and inventories fine.
#include <gtest/gtest.h>

#include "store/DaoInteract.h"
#include "store/PostgresDatabase.h"
#include "tests/support/PostgresServer.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace trevlo {
namespace {

const std::string kSetup = std::string(TREVLO_DIST_DIR) + "TrevloSetup";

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

TEST(SetupServer, MakesTheInventoryAndRolesThatKeepAgentsOffWhatOperatorsOwn) {
  std::string skip;
  test::PostgresServer* server = test::PostgresServer::Shared(skip);
  if (!server) GTEST_SKIP() << skip;
  const std::string connection = server->FreshDatabase();
  test::TempFolder dir;
  test::WriteBytes(dir / "password", "secret\n");

  const test::ProgramResult made =
      test::RunProgram(kSetup, {"--server", connection, "--password-file", dir / "password", dir.path()});
  ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
  EXPECT_NE(test::ReadBytes(dir / kServerFileName).find(connection), std::string::npos);
  EXPECT_TRUE(test::Exists(dir / "Config.csv"));
  EXPECT_FALSE(test::Exists(dir / kDatabaseFileName));

  // Run again: everything is there, nothing is made twice.
  const test::ProgramResult again = test::RunProgram(kSetup, {"--server", connection, dir.path()},
                                                     {"TREVLO_ADMIN_PASSWORD="});
  EXPECT_EQ(again.exitCode, 0) << again.out << again.err;

  server->Run("CREATE ROLE pc_user LOGIN; GRANT trevlo_agent TO pc_user;");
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
      EXPECT_NE(std::string(error.what()).find("42501"), std::string::npos) << c.sql << ": " << error.what();
    }
    EXPECT_EQ(ran, c.allowed) << c.sql;
  }

  // The agent's store, as that role, through the folder's server file.
  std::string error;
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
  EXPECT_TRUE(store.UpdateComputer(Computer())) << log.Text();
  store.Close();
  const auto admin = engine.OpenDatabase(CStoreLocation::Server(connection), false, true);
  EXPECT_EQ(FieldToInt(admin->OpenRecordset("SELECT count(*) FROM Hardware WHERE MachineID = 'pc1'")->GetField(size_t{0})), 1);
  EXPECT_EQ(FieldToInt(admin->OpenRecordset("SELECT count(*) FROM AccessLogs")->GetField(size_t{0})), 1);
}

TEST(SetupServer, AServerThatCannotBeReachedIsAClearErrorAndWritesNoServerFile) {
  test::TempFolder dir;
  const test::ProgramResult result = test::RunProgram(
      kSetup, {"--server", "host=" + dir.path() + " dbname=none", dir.path()}, {"TREVLO_ADMIN_PASSWORD=secret"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("server host="), std::string::npos) << result.err;
  EXPECT_FALSE(test::Exists(dir / kServerFileName));
}

}  // namespace
}  // namespace trevlo
