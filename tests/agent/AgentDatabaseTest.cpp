// The agent program on the inventory database of its folder: alone, beside a
// file that is no database, and fifty at once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "platform/System.h"
#include "platform/linux/System.h"
#include "store/DaoInteract.h"
#include "store/DatabaseSetup.h"
#include "store/StarterCatalog.h"
#include "tests/support/RunProgram.h"
#include "tests/support/StoreEngines.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ThisSystem.h"

namespace trevlo {
namespace {

namespace fs = std::filesystem;

class AgentDatabaseTest : public ::testing::TestWithParam<test::Engine> {
 protected:
  void SetUp() override {
    for (const char* file : {"TrevloInventory", "libHostFacts.so"})
      fs::copy_file(std::string(TREVLO_DIST_DIR) + file, dir / file);
    for (const char* folder : {"Hardware", "BIOS", "Results", "LogicalDrives", "Network", "Printers", "Graphics",
                               "AccessLogs"})
      fs::create_directory(dir / folder);
    std::string skip;
    const std::optional<CStoreLocation> made = test::MakeStore(GetParam(), dir.path(), skip);
    if (!made) GTEST_SKIP() << skip;
    location = *made;
    auto db = Database();
    // Nor are this computer's packages, which the tests that use them turn on.
    db->Execute("UPDATE Config SET intValue = 0 WHERE Name IN ('Frequency', 'Visible', 'CheckPackages')");
    // Every folder is excluded from the software scan: the runs stay quick.
    db->Execute("UPDATE Config SET intValue = 1, textValue = '/' WHERE Name = 'ExcludeFolder'");
    name = *CLinuxSystem().ComputerName();
  }
  std::unique_ptr<IDatabase> Database() {
    return DefaultDatabaseEngine().OpenDatabase(location, false, false);
  }
  bool OnServer() const { return GetParam() == test::Engine::Server; }
  // Makes the database refuse every new logon line, or take them again.
  void RefuseLogons(bool refuse) {
    if (!OnServer()) {
      Database()->Execute(refuse ? "CREATE TRIGGER RefuseLogons BEFORE INSERT ON AccessLogs "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"
                                 : "DROP TRIGGER RefuseLogons");
      return;
    }
    if (!refuse) {
      Database()->Execute("DROP TRIGGER RefuseLogons ON AccessLogs");
      return;
    }
    Database()->Execute("CREATE OR REPLACE FUNCTION Refused() RETURNS trigger LANGUAGE plpgsql AS "
                        "'BEGIN RAISE EXCEPTION ''refused'' USING ERRCODE = ''23000''; END'");
    Database()->Execute(
        "CREATE TRIGGER RefuseLogons BEFORE INSERT ON AccessLogs FOR EACH ROW EXECUTE FUNCTION Refused()");
  }
  // Points the folder's server file at a server that is not there, or back.
  void UnreachableServer(bool unreachable) {
    std::string error;
    const std::string connection = unreachable ? "host=" + dir.path() + " dbname=none" : location.target;
    ASSERT_TRUE(WriteServerFile(dir.path(), connection, error)) << error;
  }
  long Count(const std::string& sql, const CDbParams& params = {}) {
    return FieldToInt(Database()->OpenRecordset(sql, params)->GetField(size_t{0}));
  }
  test::ProgramResult Run(std::vector<std::string> args = {"-debug"}) {
    return test::RunProgram(dir / "TrevloInventory", args, {"DISPLAY=", "WAYLAND_DISPLAY="});
  }
  // The catalog's entry for the operating system this computer reports, added
  // when the starter catalog does not know it, so that every inventory holds
  // one found application.
  void CatalogThisSystem() {
    const auto [name, version] = test::ThisSystem();
    const CDbParams system = {CDbValue::Text(name), CDbValue::Text(version)};
    if (Count("SELECT count(*) FROM Apps WHERE Name = ? AND Version = ? AND Filename = ''", system) > 0) return;
    Database()->Execute("INSERT INTO Apps (VendorID, Name, Version, Filename, Filesize, CheckForThisApp) "
                        "VALUES (1, ?, ?, '', 0, ?)",
                        {system[0], system[1], CDbValue::Bool(true)});
  }

  test::TempFolder dir;
  CStoreLocation location;
  std::string name;
};

TEST_P(AgentDatabaseTest, TheAgentWritesIntoTheDatabaseAndReplacesItsRows) {
  CatalogThisSystem();
  ASSERT_EQ(Run().exitCode, 0);
  const std::string log = test::ReadBytes(dir / (name + ".log"));
  EXPECT_NE(log.find("Trying to open database on folder <" + dir.path() + "> with DAO...OK.\n"), std::string::npos);
  EXPECT_NE(log.find("Computer properties successfully updated to DAO database.\n"), std::string::npos);
  EXPECT_EQ(Count("SELECT count(*) FROM Hardware WHERE MachineID = ?", {CDbValue::Text(name)}), 1);
  EXPECT_EQ(Count("SELECT count(*) FROM AccessLogs WHERE MachineID = ?", {CDbValue::Text(name)}), 1);
  EXPECT_EQ(Count("SELECT count(*) FROM BIOS WHERE MachineID = ?", {CDbValue::Text(name)}), 1);
  EXPECT_EQ(Count("SELECT count(*) FROM Results WHERE MachineID = ?", {CDbValue::Text(name)}), 1);
  EXPECT_FALSE(test::Exists(dir / ("Hardware/" + name + ".csv"))) << "nothing went to the CSV tree";

  ASSERT_EQ(Run().exitCode, 0);
  EXPECT_EQ(Count("SELECT count(*) FROM Hardware"), 1);
  EXPECT_EQ(Count("SELECT count(*) FROM Results"), 1) << "the rows were replaced";
  EXPECT_EQ(Count("SELECT count(*) FROM AccessLogs"), 2) << "access logs are only ever added";
}

// A fresh database's starter catalog knows the current distributions by
// os-release's name and version: the agent records this one as found.
TEST_P(AgentDatabaseTest, TheStarterCatalogFindsThisSystem) {
  const auto [system, version] = test::ThisSystem();
  const auto known = std::find_if(StarterCatalog().begin(), StarterCatalog().end(), [&](const CCatalogRow& row) {
    return row.Application.Name == system && row.Application.Version == version;
  });
  if (known == StarterCatalog().end())
    GTEST_SKIP() << "the starter catalog does not know " << system << " " << version;
  ASSERT_EQ(Run().exitCode, 0);
  EXPECT_EQ(Count("SELECT count(*) FROM Results r JOIN Apps a ON a.AppID = r.AppID "
                  "WHERE r.MachineID = ? AND a.Name = ? AND a.Version = ? AND a.Filename = ''",
                  {CDbValue::Text(name), CDbValue::Text(system), CDbValue::Text(version)}),
            1);
}

// A new installation reads the packages: the starter catalog knows common
// ones by package name, and the database holds them as found applications.
TEST_P(AgentDatabaseTest, ANewInstallationRecordsTheCataloguedPackages) {
  const auto catalogued = test::RunProgram("/usr/bin/dpkg-query", {"-W", "-f", "${Version}", "gcc-12"});
  if (catalogued.exitCode != 0) GTEST_SKIP() << "gcc-12 is not installed here";
  Database()->Execute("UPDATE Config SET intValue = 1 WHERE Name = 'CheckPackages'");
  ASSERT_EQ(Run().exitCode, 0);
  EXPECT_EQ(Count("SELECT count(*) FROM Results r JOIN Apps a ON a.AppID = r.AppID WHERE r.MachineID = ? AND "
                  "r.Filepath = 'dpkg:' AND r.Filename = 'gcc-12' AND r.Fileversion = ? AND r.Filesize > 0 AND "
                  "a.Name = 'GNU Compiler Collection' AND a.Filename = 'gcc-12' AND a.Version = ''",
                  {CDbValue::Text(name), CDbValue::Text(catalogued.out)}),
            1);
}

TEST_P(AgentDatabaseTest, AFileThatIsNoDatabaseSendsTheAgentToTheCsvTree) {
  if (OnServer()) UnreachableServer(true);
  for (const std::string& bytes : {std::string(), std::string(5000, '\x7f')}) {
    test::WriteBytes(dir / kDatabaseFileName, bytes);
    test::WriteBytes(dir / "Config.csv", "ExcludeFolder;1;/\r\nFrequency;0;\r\nVisible;0;\r\n");
    test::WriteBytes(dir / "Apps.csv", "");
    ASSERT_EQ(Run().exitCode, 0);
    EXPECT_NE(test::ReadBytes(dir / (name + ".log")).find("with DAO...Failed !\nCreating CCsvInteract object"),
              std::string::npos);
    EXPECT_TRUE(test::Exists(dir / ("Hardware/" + name + ".csv")));
    if (!OnServer()) {
      EXPECT_EQ(test::ReadBytes(dir / kDatabaseFileName), bytes) << "the file is not touched";
    }
  }
}

// A database that opens and reads but refuses the logon's insert: the line
// goes to the CSV tree, the run counts it as recorded, and the import tool
// brings it in exactly once. With the CSV tree's folder gone too, neither
// took it and the run says so by its exit status.
TEST_P(AgentDatabaseTest, ALogonTheDatabaseRefusesGoesToTheCsvTreeAndIsImportedOnce) {
  RefuseLogons(true);
  const fs::path tree = dir / ("AccessLogs/" + name + ".csv");
  ASSERT_EQ(Run().exitCode, 0);
  const std::string log = test::ReadBytes(dir / (name + ".log"));
  EXPECT_NE(log.find("to DAO database...Failed because DAO Exception !\n"
                     "\tAdding new Access Log informations to CSV database in <" + dir.path() + "> instead...OK.\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(Count("SELECT count(*) FROM AccessLogs"), 0);
  EXPECT_EQ(Count("SELECT count(*) FROM Hardware WHERE MachineID = ?", {CDbValue::Text(name)}), 1)
      << "the inventory still went to the database";
  const std::string line = test::ReadBytes(tree);
  EXPECT_EQ(line.rfind(name + ";", 0), 0u) << line;
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;

  RefuseLogons(false);
  for (int run = 0; run < 2; ++run) {
    const auto ingest = test::RunProgram(std::string(TREVLO_DIST_DIR) + "Ingestor", {dir.path()});
    ASSERT_EQ(ingest.exitCode, 0) << ingest.out << ingest.err;
    EXPECT_EQ(Count("SELECT count(*) FROM AccessLogs WHERE MachineID = ?", {CDbValue::Text(name)}), 1)
        << "run " << run;
  }
  EXPECT_TRUE(!test::Exists(tree) || test::ReadBytes(tree).empty()) << "the imported line is not left behind";

  RefuseLogons(true);
  fs::remove_all(dir / "AccessLogs");
  EXPECT_EQ(Run().exitCode, 1) << "neither store took the logon";
  EXPECT_EQ(Count("SELECT count(*) FROM AccessLogs"), 1);
}

// An installation made for the database has no Config.csv: when the
// database cannot be opened (another process holds it exclusively past the
// engine's wait, or the file is no database), the agent still writes the
// logon to the CSV tree, reports the settings error and makes no inventory.
// The import tool brings the line in once the database is free again.
TEST_P(AgentDatabaseTest, ALogonIsKeptInTheTreeWhenTheDatabaseCannotBeOpenedAndTheTreeHasNoSettings) {
  ASSERT_FALSE(test::Exists(dir / "Config.csv"));
  const std::string database = dir / kDatabaseFileName;
  const fs::path tree = dir / ("AccessLogs/" + name + ".csv");
  std::vector<const char*> cases = {"held exclusively by another process", "replaced by a file that is no database"};
  if (OnServer()) cases = {"a server that cannot be reached"};
  for (const char* held : cases) {
    SCOPED_TRACE(held);
    fs::remove(tree);
    fs::remove(dir / (name + ".log"));
    const bool exclusive = std::string(held).starts_with("held");
    std::string saved;
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    pid_t holder = -1;
    if (OnServer()) {
      UnreachableServer(true);
    } else if (exclusive) {
      holder = ::fork();
      ASSERT_GE(holder, 0);
      if (holder == 0) {
        // A write in exclusive locking mode keeps the lock after its commit.
        auto db = DefaultDatabaseEngine().OpenDatabase(database, true, false);
        db->BeginTrans();
        db->Execute("UPDATE Config SET textValue = textValue WHERE Name = 'Frequency'");
        db->CommitTrans();
        (void)!::write(ready[1], "y", 1);
        char byte;
        (void)!::read(release[0], &byte, 1);
        ::_exit(0);
      }
      char byte = 0;
      ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    } else {
      saved = test::ReadBytes(database);
      test::WriteBytes(database, std::string(5000, '\x7f'));
    }
    const auto run = Run();
    if (OnServer()) {
      UnreachableServer(false);
    } else if (exclusive) {
      (void)!::write(release[1], "x", 1);
      ::waitpid(holder, nullptr, 0);
    } else {
      test::WriteBytes(database, saved);
    }
    for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);

    EXPECT_EQ(run.exitCode, 1) << "the settings could not be loaded";
    EXPECT_NE(run.err.find("Error while loading Trevlo Inventory settings"), std::string::npos) << run.err;
    const std::string log = test::ReadBytes(dir / (name + ".log"));
    EXPECT_NE(log.find("with DAO...Failed !\nCreating CCsvInteract object"), std::string::npos) << log;
    EXPECT_NE(log.find("\tAdding new Access Log informations to CSV database in <" + dir.path() + "> instead...OK.\n"),
              std::string::npos)
        << log;
    const std::string line = test::Exists(tree) ? test::ReadBytes(tree) : std::string();
    EXPECT_EQ(line.rfind(name + ";", 0), 0u) << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    EXPECT_FALSE(test::Exists(dir / ("Hardware/" + name + ".csv"))) << "no inventory without settings";

    const auto ingest = test::RunProgram(std::string(TREVLO_DIST_DIR) + "Ingestor", {dir.path()});
    ASSERT_EQ(ingest.exitCode, 0) << ingest.out << ingest.err;
    EXPECT_EQ(Count("SELECT count(*) FROM AccessLogs WHERE MachineID = ?", {CDbValue::Text(name)}), 1);
    Database()->Execute("DELETE FROM AccessLogs");
  }
}

// Fifty computers, each an agent in its own host-name namespace, all on one
// database file at the same moment.
TEST_P(AgentDatabaseTest, FiftyAgentsAtOnceEachWriteTheirOwnRows) {
  if (test::RunProgram("/usr/bin/unshare", {"--uts", "/bin/true"}).exitCode != 0)
    GTEST_SKIP() << "no host-name namespaces here";
  CatalogThisSystem();
  constexpr int kAgents = 50;
  std::vector<pid_t> agents;
  for (int i = 0; i < kAgents; ++i) {
    const std::string computer = "PC-" + std::to_string(100 + i);
    const std::string bios = dir / ("bios-" + computer + ".csv");
    test::WriteBytes(bios, computer + ";SN-" + computer + ";Model;1.0;2024-01-01;Maker;Vendor;Desktop");
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      const std::string script = "hostname " + computer + " && exec '" + (dir / "TrevloInventory") + "' -bios=" + bios;
      ::execl("/usr/bin/unshare", "unshare", "--uts", "/bin/sh", "-c", script.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    agents.push_back(pid);
  }
  int failures = 0;
  for (pid_t pid : agents) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    failures += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(failures, 0);
  auto db = Database();
  auto rows = db->OpenRecordset(
      "SELECT Hardware.MachineID, BIOS.SerialNumber, (SELECT count(*) FROM AccessLogs a WHERE a.MachineID = "
      "Hardware.MachineID), (SELECT count(*) FROM Results r WHERE r.MachineID = Hardware.MachineID) "
      "FROM Hardware JOIN BIOS ON BIOS.MachineID = Hardware.MachineID ORDER BY Hardware.MachineID");
  std::set<std::string> seen;
  for (; !rows->IsEOF(); rows->MoveNext()) {
    const std::string machine = FieldToText(rows->GetField(size_t{0}));
    seen.insert(machine);
    EXPECT_EQ(FieldToText(rows->GetField(size_t{1})), "SN-" + machine) << "the BIOS row belongs to its computer";
    EXPECT_EQ(FieldToInt(rows->GetField(size_t{2})), 1) << machine;
    EXPECT_EQ(FieldToInt(rows->GetField(size_t{3})), 1) << machine;
  }
  EXPECT_EQ(seen.size(), static_cast<size_t>(kAgents));
  EXPECT_EQ(FieldToInt(db->OpenRecordset("SELECT count(*) FROM AccessLogs")->GetField(size_t{0})), kAgents);
  EXPECT_EQ(FieldToInt(db->OpenRecordset("SELECT count(*) FROM Results")->GetField(size_t{0})), kAgents);
}

TREVLO_ON_BOTH_ENGINES(AgentDatabaseTest);

}  // namespace
}  // namespace trevlo
