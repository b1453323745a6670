// The CSV results tree moved into the database by the import tool's routine:
// every device of the LogicalDrives folder and its access-log lines, each
// added once, with agents writing the tree meanwhile.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <utility>

#include "manager/document/ResultsImport.h"
#include "tests/manager/support/DocumentFixture.h"
#include "tests/support/FileHeldElsewhere.h"

namespace trevlo {
namespace {

class DocumentResultsImportTest : public test::DocumentTest {
 protected:
  void Import() { ImportCsvResults(context, Db(), folder.path(), &mainWindow); }
  long Rows(const char* table, const char* device) { return Count(table, "MachineID = ?", {CDbValue::Text(device)}); }
  std::vector<QString> Expected(std::initializer_list<std::pair<int, const char*>> messages) {
    std::vector<QString> texts;
    for (const auto& [id, device] : messages) texts.push_back(context.module.Format(id, {device}));
    return texts;
  }
};

TEST_F(DocumentResultsImportTest, TheDevicesOfTheTreeAreFoundByTheirLogicalDrivesFiles) {
  for (const char* name : {"b.csv", "A.csv", "c.CSV", "notes.txt", ".csv"}) {
    std::filesystem::create_directories(folder / "LogicalDrives");
    test::WriteBytes(folder / (std::string("LogicalDrives/") + name), "");
  }
  std::filesystem::create_directory(folder / "LogicalDrives/d.csv");
  EXPECT_EQ(CsvDevicesIn(folder.path()), (std::vector<std::string>{"A", "b", "c"}));
  EXPECT_TRUE(CsvDevicesIn(folder / "missing/").empty());
}

TEST_F(DocumentResultsImportTest, EachDeviceAndItsAccessLogGoIntoTheDatabase) {
  test::WriteCsvDevice(folder.path(), test::InventoriedComputer("PC1"),
                       {test::Logon("PC1", "alice", "2024-03-01 08:00:00"),
                        test::Logon("PC1", "bob", "2024-03-02 09:00:00")});
  test::WriteCsvDevice(folder.path(), test::InventoriedComputer("PC2"));
  test::WriteBytes(folder / "AccessLogs/PC2.csv",
                   "PC2;carol;2024-03-03 10:00:00;\r\nno separators\r\nPC2;dave;2024-03-04 11:00:00;\r\n");
  Import();

  for (const char* device : {"PC1", "PC2"}) {
    SCOPED_TRACE(device);
    EXPECT_EQ(Rows("Hardware", device), 1);
    EXPECT_EQ(Rows("LogicalDrives", device), 1);
    EXPECT_EQ(Rows("Printers", device), 1);
    EXPECT_EQ(Scalar("SELECT SerialNumber FROM BIOS WHERE MachineID = ?;", {CDbValue::Text(device)}), "SN-1");
    // The list and BIOS files are in the database now; the Hardware file keeps the date for the agent.
    EXPECT_TRUE(test::Exists(folder / (std::string("Hardware/") + device + ".csv")));
    for (const char* sub : {"LogicalDrives/", "Printers/", "BIOS/", "Results/"})
      EXPECT_FALSE(test::Exists(folder / (sub + std::string(device) + ".csv"))) << sub;
  }
  EXPECT_EQ(Count("AccessLogs", "MachineID = 'PC1' AND UserID IN ('alice', 'bob')"), 2);
  EXPECT_FALSE(test::Exists(folder / "AccessLogs/PC1.csv"));
  // PC2's bad line is set aside with a warning; the lines around it go in.
  EXPECT_EQ(Count("AccessLogs", "MachineID = 'PC2' AND UserID IN ('carol', 'dave')"), 2);
  EXPECT_EQ(test::ReadBytes(folder / "AccessLogs/PC2.csv.bad"), "no separators\r\n");
  EXPECT_FALSE(test::Exists(folder / "AccessLogs/PC2.csv"));
  EXPECT_EQ(prompter.Texts(), Expected({{1116, "PC2"}}));
  EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Warning);

  // Imported again: nothing is added twice.
  Import();
  EXPECT_EQ(Count("AccessLogs"), 4);
  EXPECT_EQ(Count("Hardware"), 2);
}

// The database as the import writes it, with an agent's work done in the
// middle of the first write of a chosen statement, after the tree was read.
class AgentAtWork final : public IDatabase {
 public:
  AgentAtWork(IDatabase& database, std::string statement, std::function<void()> work)
      : m_database(database), m_statement(std::move(statement)), m_work(std::move(work)) {}
  bool IsOpen() const override { return m_database.IsOpen(); }
  bool IsWritable() const override { return m_database.IsWritable(); }
  void Close() override { m_database.Close(); }
  void Execute(const std::string& sql, const CDbParams& params) override {
    if (m_work && sql.rfind(m_statement, 0) == 0) std::exchange(m_work, nullptr)();
    m_database.Execute(sql, params);
  }
  std::unique_ptr<IRecordset> OpenRecordset(const std::string& sql, const CDbParams& params) override {
    return m_database.OpenRecordset(sql, params);
  }
  int64_t LastInsertId() override { return m_database.LastInsertId(); }
  void BeginTrans() override { m_database.BeginTrans(); }
  void CommitTrans() override { m_database.CommitTrans(); }
  void Rollback() override { m_database.Rollback(); }
  bool Worked() const { return !m_work; }

 private:
  IDatabase& m_database;
  std::string m_statement;
  std::function<void()> m_work;
};

// An agent that writes a newer inventory after the import read the older
// one, or that is starting an update when the import would remove the files:
// the files stay, and the next import stores the newer inventory or only
// removes the one it stored.
TEST_F(DocumentResultsImportTest, AnInventoryAnAgentWritesDuringTheImportIsKept) {
  const struct {
    const char* name;
    bool rewrite;
    bool hold;
  } cases[] = {{"rewritten", true, false}, {"held by a writer", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Db().Execute("DELETE FROM Hardware;");
    Db().Execute("DELETE FROM Printers;");
    test::WriteCsvDevice(folder.path(), test::InventoriedComputer("PC1"));
    CComputer newer = test::InventoriedComputer("PC1");
    newer.OSVersion = "13";
    newer.Printers.push_back({"Second printer", "Generic PCL", "ipp://second/"});
    std::unique_ptr<test::FileHeldElsewhere> writer;
    AgentAtWork database(Db(), "INSERT INTO Printers", [&] {
      if (c.rewrite) test::WriteCsvDevice(folder.path(), newer);
      if (c.hold) writer = std::make_unique<test::FileHeldElsewhere>(folder / "LogicalDrives/PC1.csv", true);
    });
    ImportCsvResults(context, database, folder.path(), &mainWindow);
    ASSERT_TRUE(database.Worked());
    if (writer) {
      ASSERT_TRUE(writer->Held());
    }
    writer.reset();
    EXPECT_TRUE(prompter.shown.empty()) << prompter.Texts().size();
    EXPECT_EQ(Scalar("SELECT OSVersion FROM Hardware WHERE MachineID = 'PC1';"), "12");
    for (const char* sub : {"LogicalDrives/", "Printers/", "BIOS/"})
      EXPECT_TRUE(test::Exists(folder / (sub + std::string("PC1.csv")))) << sub;

    Import();
    EXPECT_EQ(Scalar("SELECT OSVersion FROM Hardware WHERE MachineID = 'PC1';"), c.rewrite ? "13" : "12");
    EXPECT_EQ(Rows("Printers", "PC1"), c.rewrite ? 2 : 1);
    EXPECT_EQ(Rows("Hardware", "PC1"), 1);
    for (const char* sub : {"LogicalDrives/", "Printers/", "BIOS/"})
      EXPECT_FALSE(test::Exists(folder / (sub + std::string("PC1.csv")))) << sub;
    EXPECT_TRUE(prompter.shown.empty());
  }
}

// A logon an agent adds while the import stores the earlier ones is neither
// lost nor stored twice.
TEST_F(DocumentResultsImportTest, ALogonAddedDuringTheImportIsImportedOnceLater) {
  test::WriteCsvDevice(folder.path(), test::InventoriedComputer("PC1"),
                       {test::Logon("PC1", "alice", "2024-03-01 08:00:00"),
                        test::Logon("PC1", "bob", "2024-03-02 09:00:00")});
  AgentAtWork database(Db(), "INSERT INTO AccessLogs", [&] {
    CNullDebugLog log;
    CSilentReporter reporter;
    CCsvInteract csv(log, reporter);
    csv.Open(folder.path());
    ASSERT_TRUE(csv.AddAccessLog(test::Logon("PC1", "carol", "2024-03-03 10:00:00")));
  });
  ImportCsvResults(context, database, folder.path(), &mainWindow);
  ASSERT_TRUE(database.Worked());
  EXPECT_EQ(Count("AccessLogs", "UserID IN ('alice', 'bob')"), 2);
  Import();
  Import();
  EXPECT_EQ(Count("AccessLogs"), 3);
  EXPECT_EQ(Count("AccessLogs", "UserID = 'carol'"), 1);
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(DocumentResultsImportTest, ADeviceThatCannotBeReadOrWrittenKeepsItsFiles) {
  test::WriteCsvDevice(folder.path(), test::InventoriedComputer("PC1"),
                       {test::Logon("PC1", "alice", "2024-03-01 08:00:00")});
  test::WriteCsvDevice(folder.path(), test::InventoriedComputer("PC2"));
  std::filesystem::remove(folder / "Hardware/PC1.csv");
  Import();
  EXPECT_EQ(prompter.Texts(), Expected({{1114, "PC1"}}));
  EXPECT_EQ(Rows("Hardware", "PC1"), 0);
  EXPECT_TRUE(test::Exists(folder / "LogicalDrives/PC1.csv"));
  EXPECT_TRUE(test::Exists(folder / "AccessLogs/PC1.csv"));
  EXPECT_EQ(Rows("Hardware", "PC2"), 1);

  // A database that cannot take the results: nothing is lost from the files.
  test::WriteCsvDevice(folder.path(), test::InventoriedComputer("PC1"));
  test::WriteCsvDevice(folder.path(), test::InventoriedComputer("PC2"));
  Db().Execute("DROP TABLE Printers;");
  prompter.shown.clear();
  Import();
  EXPECT_EQ(prompter.Texts(), Expected({{1115, "PC1"}, {1115, "PC2"}}));
  for (const char* device : {"PC1", "PC2"})
    for (const char* sub : {"LogicalDrives/", "Printers/", "BIOS/"})
      EXPECT_TRUE(test::Exists(folder / (sub + std::string(device) + ".csv"))) << sub << device;
  // PC1's logon waits, taken aside from the agents' way, for a later import.
  Db().Execute("CREATE TABLE Printers (MachineID TEXT NOT NULL, PrinterDesc TEXT, Driver TEXT, Port TEXT);");
  prompter.shown.clear();
  Import();
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_EQ(Rows("Printers", "PC1"), 1);
  EXPECT_EQ(Count("AccessLogs", "MachineID = 'PC1' AND UserID = 'alice'"), 1);
  EXPECT_TRUE(std::filesystem::is_empty(folder / "AccessLogs"));
}

// Logons the database refuses: string 1117, and none of that device's lines
// is in until a later import stores them all, each once.
TEST_F(DocumentResultsImportTest, RefusedLogonsWaitForALaterImport) {
  test::WriteCsvDevice(folder.path(), test::InventoriedComputer("PC1"),
                       {test::Logon("PC1", "alice", "2024-03-01 08:00:00"),
                        test::Logon("PC1", "bob", "2024-03-02 09:00:00")});
  Db().Execute("CREATE TRIGGER NoBob BEFORE INSERT ON AccessLogs WHEN NEW.UserID = 'bob' "
               "BEGIN SELECT RAISE(ABORT, 'no bob'); END;");
  Import();
  EXPECT_EQ(prompter.Texts(), Expected({{1117, "PC1"}}));
  EXPECT_EQ(Rows("Hardware", "PC1"), 1);
  Db().Execute("DROP TRIGGER NoBob;");
  prompter.shown.clear();
  Import();
  Import();
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_EQ(Count("AccessLogs", "UserID = 'alice'"), 1);
  EXPECT_EQ(Count("AccessLogs", "UserID = 'bob'"), 1);
  EXPECT_TRUE(std::filesystem::is_empty(folder / "AccessLogs"));
}

// A member of the group replaces a folder of the tree by a link to a folder
// of the administrator's: nothing there is imported, rewritten or removed.
TEST_F(DocumentResultsImportTest, AFolderOfTheTreeThatIsALinkIsNeitherImportedNorEmptied) {
  test::TempFolder outside;
  const struct {
    const char* sub;
    const char* table;  // the rows the files outside would give
  } cases[] = {{"LogicalDrives", "LogicalDrives"}, {"Results", "Hardware"}, {"AccessLogs", "AccessLogs"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sub);
    const std::string device = std::string("PC") + c.sub;
    test::WriteCsvDevice(folder.path(), test::InventoriedComputer(device),
                         {test::Logon(device, "alice", "2024-03-01 08:00:00")});
    test::WriteBytes(folder / (std::string("Results/") + device + ".csv"),
                     device + ";1;/usr/bin/;bash;1;v\r\n");
    const std::string moved = outside / c.sub;
    std::filesystem::rename(folder / c.sub, moved);
    std::filesystem::create_symlink(moved, folder / c.sub);
    const std::string before = test::ReadBytes(moved + "/" + device + ".csv");
    prompter.shown.clear();
    Import();
    EXPECT_EQ(Rows(c.table, device.c_str()), 0);
    EXPECT_EQ(test::ReadBytes(moved + "/" + device + ".csv"), before);
    if (std::string(c.sub) == "Results") {
      ASSERT_FALSE(prompter.shown.empty());
      EXPECT_TRUE(prompter.shown[0].text.contains(QString::fromStdString(folder / "Results/")) &&
                  prompter.shown[0].text.contains("a folder that is a symbolic link"))
          << prompter.shown[0].text.toStdString();
    }
    std::filesystem::remove(folder / c.sub);
    std::filesystem::rename(moved, folder / c.sub);
  }
}

// A pipe in place of a device's file stops nothing: that device is refused,
// the others are imported.
TEST_F(DocumentResultsImportTest, APipeInPlaceOfAFileIsRefusedAndTheRestGoesOn) {
  ::alarm(20);  // a wait on the pipe ends the test
  test::WriteCsvDevice(folder.path(), test::InventoriedComputer("PC1"));
  test::WriteCsvDevice(folder.path(), test::InventoriedComputer("PC2"),
                       {test::Logon("PC2", "alice", "2024-03-01 08:00:00")});
  std::filesystem::remove(folder / "Printers/PC1.csv");
  ASSERT_EQ(::mkfifo((folder / "Printers/PC1.csv").c_str(), 0666), 0);
  ASSERT_EQ(::mkfifo((folder / "AccessLogs/PC1.csv").c_str(), 0666), 0);
  Import();
  ::alarm(0);
  EXPECT_EQ(Rows("Hardware", "PC1"), 0);
  EXPECT_EQ(Rows("Hardware", "PC2"), 1);
  EXPECT_EQ(Rows("AccessLogs", "PC2"), 1);
}

TEST_F(DocumentResultsImportTest, AFolderWithoutDevicesImportsNothing) {
  Import();
  std::filesystem::create_directories(folder / "LogicalDrives");
  Import();
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_EQ(Count("Hardware"), 0);
}

}  // namespace
}  // namespace trevlo
