// The import from another inventory database (832) between two real
// databases: what each part adds, updates and leaves alone, the messages of
// each failure, the older layouts, and the command with its dialog.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <tuple>

#include "manager/document/CatalogData.h"
#include "manager/shell/CommandIds.h"
#include "manager/transfer/ImportDatabase.h"
#include "manager/transfer/ImportDatabaseDlg.h"
#include "manager/transfer/ImportDatabaseDlgIds.h"
#include "manager/ui/LoginDlg.h"
#include "manager/ui/LoginDlgIds.h"
#include "store/DaoInteract.h"
#include "store/DatabaseSetup.h"
#include "store/PasswordHash.h"
#include "store/SqliteDatabase.h"
#include "tests/manager/support/DocumentFixture.h"

namespace trevlo {
namespace {

using Changes = std::vector<std::pair<std::string, std::string>>;

// Every row of a query, its values joined by "|": tables compared whole.
std::vector<std::string> Dump(IDatabase& db, const std::string& sql) {
  // Rows keep the order the query returns them in, so a comparison of several rows needs an ORDER
  // BY. The bar goes before every value but the first: a vendor without a comment, its application
  // Tool and size 0 read "|Tool|0".
  std::vector<std::string> rows;
  const auto set = db.OpenRecordset(sql);
  for (; !set->IsEOF(); set->MoveNext()) {
    std::string row;
    for (size_t i = 0; i < set->FieldCount(); ++i) row += (i ? "|" : "") + FieldToText(set->GetField(i));
    rows.push_back(row);
  }
  return rows;
}

// A device's rows of every table the import copies.
std::vector<std::string> DeviceDump(IDatabase& db, const std::string& id) {
  // Each table's name goes in even when it has no rows for the device, so a row can never be taken
  // for one of another table. The id is put straight into the SQL text; callers pass plain
  // literals. Results and AccessLogs are left out because the import does not copy them.
  std::vector<std::string> all;
  for (const char* table : {"Hardware", "Graphics", "LogicalDrives", "Network", "Printers", "BIOS", "Comments"}) {
    all.push_back(table);
    const std::string sql = std::string("SELECT * FROM ") + table + " WHERE MachineID = '" + id + "';";
    for (const std::string& row : Dump(db, sql))
      all.push_back(row);
  }
  return all;
}

// The tables an import may change, whole.
std::vector<std::string> Snapshot(IDatabase& db) {
  // Sorting by the first column makes two snapshots comparable whatever order the rows are stored
  // in, and the table name in front tells which table a difference belongs to. Of a device's
  // tables only Hardware is covered; DeviceDump reads the others.
  std::vector<std::string> all;
  for (const char* table : {"Vendors", "Apps", "Licences", "Config", "Operators", "Hardware"})
    for (const std::string& row : Dump(db, std::string("SELECT * FROM ") + table + " ORDER BY 1;"))
      all.push_back(table + ("|" + row));
  return all;
}

// Stores the device through CDaoInteract rather than by hand-written inserts. A failed ASSERT_TRUE
// leaves only this helper: the calling test is marked as failed but goes on.
void Inventory(IDatabase& db, const CComputer& computer) {
  CNullDebugLog log;
  CSilentReporter reporter;
  CDaoInteract dao(log, reporter);
  dao.Attach(db);
  ASSERT_TRUE(dao.UpdateComputer(computer));
}

// Two databases are open side by side: Db() is the target in the test's folder, m_source the one
// imported from. Import() gets the source as a path and the target as an open connection.
class ImportDatabaseTest : public test::DocumentTest {
 protected:
  // Both databases have the same file name, so the source needs a folder of its own.
  ImportDatabaseTest() { std::filesystem::create_directory(folder / "other"); }

  std::string SourcePath() const { return folder / "other/TrevloInventory.mdb"; }
  // Another installation's database, made as the installer makes it.
  IDatabase& Source() {
    // Made at the first call and kept until m_source is reset. Tests that put their own file at
    // SourcePath() must not call this first, or the path would already be taken.
    if (!m_source) {
      // The password differs from the "secret" of the database here, so a test can tell whose
      // Administrator it finds after an import.
      CreateInventoryDatabase(SourcePath(), "Administrator", "elsewhere");
      m_source = DefaultDatabaseEngine().OpenDatabase(SourcePath());
    }
    return *m_source;
  }
  // A database of another version: the schema with some of its text replaced, no rows.
  IDatabase& SourceOfSchema(const Changes& changes) {
    // The changes are applied in turn, each to the first place where its text occurs in the result
    // of those before. A text that is not found fails the test by name, since the case would
    // otherwise run on an unchanged schema and prove nothing.
    std::string schema = InventorySchemaSql();
    for (const auto& [from, to] : changes) {
      const size_t at = schema.find(from);
      EXPECT_NE(at, std::string::npos) << from;
      if (at != std::string::npos) schema.replace(at, from.size(), to);
    }
    // The new database is created before the old m_source is released by the assignment. A test
    // that calls this repeatedly therefore resets m_source and removes the file beforehand.
    m_source = CSqliteEngine().CreateDatabase(SourcePath(), schema);
    return *m_source;
  }
  // The parts are bits joined with "|". The result tells whether the source could be used at all:
  // a part that fails alone still gives true and only shows its messages.
  bool Import(int parts) {
    return ImportFromDatabaseFile(context, SourcePath(), parts, Db(), &mainWindow, configChanged);
  }
  QString Text(int id, const QStringList& arguments = {}) { return context.module.Format(id, arguments); }
  QString Path() const { return QString::fromStdString(SourcePath()); }

  // Nothing here sets it back to false, so checking for false means something only while no
  // earlier import of the same test has raised it.
  bool configChanged = false;
  std::unique_ptr<IDatabase> m_source;
};

TEST_F(ImportDatabaseTest, TheCatalogIsAddedOrUpdatedAndTheSecondImportChangesNothing) {
  const auto date = [](int y, unsigned m, unsigned d) {
    return std::optional(Date{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}});
  };
  // Here: Acme with an editor that is not searched for and two licences, and a vendor of our own.
  const long acme = Catalog().AddVendor("Acme", "old comment");
  // The last argument ends up in CheckForThisApp. It is false here and true in the source, so the
  // import has to change it.
  const long editor = Catalog().AddApplication(acme, "Editor", "1.0", "edit.exe", 1000, false);
  // Same purchase date and number of copies as the source's first licence; only the required flag
  // and the comment differ. The id is kept to show that this row is updated and not replaced.
  const long renewed = Catalog().AddLicence(editor, date(2020, 1, 15), 5, false, "old");
  Catalog().AddLicence(editor, date(2021, 1, 1), 3, true, "ours only");
  const long local = Catalog().AddVendor("Local", std::nullopt);
  Catalog().AddApplication(local, "Tool", "1", "tool.exe", 0, true);
  // There: the same editor searched for, the first licence renewed, one bought later, and more.
  CCatalogData source(Source());
  // Written in capitals there and as "Acme" here: both must count as one vendor, whose comment is
  // updated under the id it has here.
  const long theirAcme = source.AddVendor("ACME", "new comment");
  const long theirEditor = source.AddApplication(theirAcme, "Editor", "1.0", "edit.exe", 1000, true);
  source.AddLicence(theirEditor, date(2020, 1, 15), 5, true, "renewed");
  // Five copies like the renewed licence but another date, so it must arrive as a licence of its
  // own.
  source.AddLicence(theirEditor, date(2022, 6, 1), 5, true, "more");
  source.AddApplication(theirAcme, "Viewer", "2", "view.exe", 0, false);
  // Vendor and application are both new here. The join further down finds "z|Zip|77" only if the
  // application was attached to the id its vendor has in this database.
  source.AddApplication(source.AddVendor("Zeta", "z"), "Zip", "9", "zip.exe", 77, true);

  EXPECT_TRUE(Import(kImportCatalog));
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_TRUE(configChanged);
  EXPECT_EQ(Scalar("SELECT Comments FROM Vendors WHERE VendorID = ?;", {CDbValue::Int(acme)}), "new comment");
  EXPECT_EQ(Count("Vendors", "Name = 'Acme'"), 1);
  EXPECT_EQ(Scalar("SELECT CheckForThisApp FROM Apps WHERE AppID = ?;", {CDbValue::Int(editor)}), "TRUE");
  EXPECT_EQ(Count("Apps", "Name = 'Editor'"), 1);
  // Sorted by id, the two licences that were here come first and the added one last. FieldToText
  // writes the expected dates too, so the check does not depend on the date format.
  EXPECT_EQ(Dump(Db(), "SELECT BuyDate, Copies, Required, Comments FROM Licences WHERE AppID = " +
                           std::to_string(editor) + " ORDER BY LicenceID;"),
            (std::vector<std::string>{FieldToText(CDbValue::Date("2020-01-15")) + "|5|TRUE|renewed",
                                      FieldToText(CDbValue::Date("2021-01-01")) + "|3|TRUE|ours only",
                                      FieldToText(CDbValue::Date("2022-06-01")) + "|5|TRUE|more"}));
  // The renewed licence still has the id it was given before the import.
  EXPECT_EQ(Scalar("SELECT LicenceID FROM Licences WHERE Comments = 'renewed';"), std::to_string(renewed));
  EXPECT_EQ(Dump(Db(), "SELECT Name, Version, Filename, Filesize, CheckForThisApp FROM Apps WHERE VendorID = " +
                           std::to_string(acme) + " ORDER BY Name;"),
            (std::vector<std::string>{"Editor|1.0|edit.exe|1000|TRUE", "Viewer|2|view.exe|0|FALSE"}));
  // Our own vendor, unknown to the source, keeps its application and its empty comment.
  EXPECT_EQ(Dump(Db(), "SELECT Vendors.Comments, Apps.Name, Apps.Filesize FROM Vendors INNER JOIN Apps "
                       "ON Vendors.VendorID = Apps.VendorID WHERE Vendors.Name IN ('Zeta', 'Local') "
                       "ORDER BY Apps.Name;"),
            (std::vector<std::string>{"|Tool|0", "z|Zip|77"}));

  // Every id stays, nothing is added twice.
  const std::string everything =
      "SELECT * FROM Vendors LEFT JOIN Apps ON Apps.VendorID = Vendors.VendorID "
      "LEFT JOIN Licences ON Licences.AppID = Apps.AppID ORDER BY Vendors.VendorID, Apps.AppID, LicenceID;";
  // The outer joins also list vendors without applications and applications without licences. With
  // all the ids in the rows, a duplicate or a row deleted and added again would show as a
  // difference.
  const std::vector<std::string> before = Dump(Db(), everything);
  EXPECT_TRUE(Import(kImportCatalog));
  EXPECT_EQ(Dump(Db(), everything), before);
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(ImportDatabaseTest, SettingsTakeTheOtherValuesButNoOptionIsCreated) {
  // Gives one option values that are checked by themselves at the end, so the comparison of the
  // whole table cannot pass merely because both sides started alike.
  Source().Execute("UPDATE Config SET intValue = 7, textValue = 'weekly' WHERE Name = 'Frequency';");
  // One option exists only there and one only here. The first must not be created, the second must
  // neither be changed nor removed.
  Source().Execute("INSERT INTO Config (Name, intValue, textValue) VALUES ('OnlyThere', 1, 'x');");
  Db().Execute("INSERT INTO Config (Name, intValue, textValue) VALUES ('OnlyHere', 3, 'kept');");
  // Read before the import and without the option that must not arrive. Leaving OnlyHere out on
  // our side then makes both lists cover the same names.
  const std::vector<std::string> theirs = Dump(Source(), "SELECT Name, intValue, textValue FROM Config "
                                                         "WHERE Name <> 'OnlyThere' ORDER BY Name;");
  EXPECT_TRUE(Import(kImportSettings));
  EXPECT_TRUE(configChanged);
  EXPECT_EQ(Count("Config", "Name = 'OnlyThere'"), 0);
  EXPECT_EQ(Dump(Db(), "SELECT Name, intValue, textValue FROM Config WHERE Name <> 'OnlyHere' ORDER BY Name;"),
            theirs);
  EXPECT_EQ(Scalar("SELECT textValue FROM Config WHERE Name = 'OnlyHere';"), "kept");
  EXPECT_EQ(Scalar("SELECT intValue FROM Config WHERE Name = 'Frequency';"), "7");
}

TEST_F(ImportDatabaseTest, OperatorsAreReplacedWithTheirPasswordsAsStoredOrKeptWhenThereAreNone) {
  // Bob's password is stored in clear text, while the Administrator's is a hash; the import has to
  // carry both over unchanged.
  Source().Execute("INSERT INTO Operators VALUES ('bob', 'typed', 'Bob', 'Smith', 1, 'clear password');");
  const std::string operators = "SELECT * FROM Operators ORDER BY OperatorID;";
  const std::vector<std::string> theirs = Dump(Source(), operators);
  // Carol exists only here. The comparison with the source's whole table fails if she survives,
  // which shows that operators are replaced and not merged.
  Db().Execute("INSERT INTO Operators VALUES ('carol', 'x', '', '', 0, '');");

  EXPECT_TRUE(Import(kImportOperators));
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_FALSE(configChanged);
  EXPECT_EQ(Dump(Db(), operators), theirs);
  // The hash came over as it was: it still matches the password of the other installation. Hashing
  // it once more during the import would lock the Administrator out.
  EXPECT_TRUE(VerifyPassword("elsewhere", Scalar("SELECT OperatorPassword FROM Operators WHERE OperatorID = "
                                                 "'Administrator';")));
  EXPECT_EQ(Scalar("SELECT OperatorPassword FROM Operators WHERE OperatorID = 'bob';"), "typed");
  // Both let their operators in here: the clear one becomes a hash at its first login.
  for (const auto& [id, password, level] : {std::tuple{"Administrator", "elsewhere", 2}, {"bob", "typed", 1}}) {
    SCOPED_TRACE(id);
    CLoginDlg login(context, COperators(Db()), nullptr);
    // open() returns at once, unlike exec(), so the test can type and click in the same thread.
    login.open();
    QTest::keyClicks(login.Control<QLineEdit>(login_dlg_ids::kIdentifier), id);
    QTest::keyClicks(login.Control<QLineEdit>(login_dlg_ids::kPassword), password);
    QTest::mouseClick(login.Control<QPushButton>(kOkButton), Qt::LeftButton);
    EXPECT_EQ(login.result(), QDialog::Accepted);
    EXPECT_EQ(login.Result().accessLevel, level);
    // Read after the login. For bob the column held "typed" until then, and must now hold a hash
    // that the same password matches.
    const std::string stored =
        Scalar("SELECT OperatorPassword FROM Operators WHERE OperatorID = ?;", {CDbValue::Text(id)});
    EXPECT_TRUE(IsPasswordHash(stored));
    EXPECT_TRUE(VerifyPassword(password, stored));
  }
  EXPECT_TRUE(prompter.shown.empty());

  // A database without operators leaves ours as they are.
  const std::vector<std::string> ours = Dump(Db(), operators);
  Source().Execute("DELETE FROM Operators;");
  EXPECT_TRUE(Import(kImportOperators));
  // An empty operators table is a warning, not a failure: Import() gives true and the operators
  // here stay, so somebody can still log in.
  EXPECT_EQ(prompter.Texts(), std::vector<QString>{Text(1127)});
  EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Warning);
  EXPECT_EQ(Dump(Db(), operators), ours);
}

TEST_F(ImportDatabaseTest, DevicesAreCopiedWithTheirTablesAndADevicePresentKeepsItsData) {
  CComputer pc1 = test::InventoriedComputer("PC1");
  pc1.Graphics.push_back({"Radeon", "R600", "256 MB", "1920 x 1080"});
  CNetworkAdapter nic;
  nic.Set(1, "eth0", "Ethernet", "ethernetCsmacd", "1000", "00:11:22:33:44:55", "Up");
  nic.SetAddress("10.0.0.7", "255.255.255.0");
  pc1.Network.push_back(nic);
  // A found program in the source, so that the empty Results table checked below is the import's
  // doing and not just a lack of data.
  pc1.Results.push_back({1, "/usr/bin/", "bash", 1234, ""});
  Inventory(Source(), pc1);
  // These columns are filled by hand so that the comparison of the whole row covers values in them
  // as well.
  Source().Execute("UPDATE Hardware SET Manufacturer = 'Acme', Type = 5, LinkedTo = 'SW1' "
                   "WHERE MachineID = 'PC1';");
  Source().Execute("INSERT INTO Comments VALUES ('PC1', '2023-05-04', 'Room 1', 'Acme care', 36, 'gold', 'alice', "
                   "'spare');");
  Source().Execute("INSERT INTO AccessLogs VALUES ('PC1', 'alice', '2024-03-01 08:00:00', '');");
  CComputer theirPc2 = test::InventoriedComputer("PC2");
  theirPc2.OSName = "Their system";
  Inventory(Source(), theirPc2);
  // The id is in lower case here and in capitals there, and is still the same device to the
  // import. The warning names it "PC2", as the source spells it.
  CComputer ourPc2 = test::InventoriedComputer("pc2");
  // A value only our device has; together with the other system name there, it would reveal data
  // overwritten by the source.
  ourPc2.BIOS.SerialNumber = "OURS";
  Inventory(Db(), ourPc2);
  const std::vector<std::string> ours = DeviceDump(Db(), "PC2");

  EXPECT_TRUE(Import(kImportDevices));
  EXPECT_FALSE(configChanged);
  // Compares all the copied tables value by value. PC1 arrives whole although PC2, in the same
  // import, is refused.
  EXPECT_EQ(DeviceDump(Db(), "PC1"), DeviceDump(Source(), "PC1"));
  EXPECT_EQ(Count("Network", "MachineID = 'PC1' AND IPNetMask = '255.255.255.0'"), 1);
  EXPECT_EQ(Count("Results", "MachineID = 'PC1'"), 0);  // found software and access logs stay there
  EXPECT_EQ(Count("AccessLogs", "MachineID = 'PC1'"), 0);
  // The device present is reported once, with the engine's error, and keeps what it had.
  ASSERT_EQ(prompter.shown.size(), 2u);
  // The engine's error comes first, then the warning that names the device. ASSERT_EQ on the count
  // keeps the two indexes within the list.
  EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Error);
  EXPECT_EQ(prompter.shown[1].text, Text(1130, {"PC2"}));
  EXPECT_EQ(prompter.shown[1].icon, MessageIcon::Warning);
  EXPECT_EQ(DeviceDump(Db(), "PC2"), ours);
}

// Databases of other versions: what is still copied, and the messages of
// what cannot be.
TEST_F(ImportDatabaseTest, OlderLayoutsAreStillCopied) {
  // The text searched for still has the Resolution column; its replacement lacks it. The comma
  // after Memory goes too, or the CREATE TABLE would end in a stray comma and be refused.
  const std::string noResolution = "  Memory TEXT COLLATE NOCASE,\n  Resolution TEXT COLLATE NOCASE\n";
  const std::string olderHardware = "  UserName TEXT COLLATE NOCASE,\n  Type INTEGER,\n  LinkedTo TEXT COLLATE "
                                    "NOCASE,\n  Description TEXT COLLATE NOCASE\n";
  // Three changes to one schema: no Resolution, no Type, LinkedTo and Description, and no
  // ExecutionTime.
  const Changes older = {{noResolution, "  Memory TEXT COLLATE NOCASE\n"},
                         {olderHardware, "  UserName TEXT COLLATE NOCASE\n"},
                         {"  ExecutionTime TEXT COLLATE NOCASE,\n", ""}};
  // The flag chooses the insert that fits the table and the results expected; messages is the
  // complete list of boxes, so an empty one demands silence.
  const struct {
    const char* name;
    Changes changes;
    bool olderHardware;
    std::vector<int> messages;
  } cases[] = {
      {"display adapters without resolution", {{noResolution, "  Memory TEXT COLLATE NOCASE\n"}}, false, {}},
      {"older hardware table, no BIOS copied", older, true, {1131}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The connection is released before its file is removed, and the next case then builds its
    // database at the same path.
    m_source.reset();
    std::filesystem::remove(SourcePath());
    // Both cases import a device called OLD. Left over from the first case, it would be a device
    // already present in the second and keep its data.
    for (const char* table : {"Hardware", "Graphics", "BIOS", "Comments", "Printers"})
      Db().Execute(std::string("DELETE FROM ") + table + ";");
    prompter.shown.clear();
    IDatabase& source = SourceOfSchema(c.changes);
    // The older table has neither ExecutionTime nor Type, so naming them in the insert would fail.
    source.Execute(c.olderHardware
                       ? "INSERT INTO Hardware (MachineID, OSName, Username, LastCheckDate) "
                         "VALUES ('OLD', 'NT', 'al', '1999-12-31');"
                       : "INSERT INTO Hardware (MachineID, OSName, Username, LastCheckDate, ExecutionTime, Type) "
                         "VALUES ('OLD', 'NT', 'al', '1999-12-31', '00:00:09', 1);");
    source.Execute("INSERT INTO Graphics (MachineID, AdapterDesc, Chipset, Memory) "
                   "VALUES ('OLD', 'VGA', 'S3', '4 MB');");
    source.Execute("INSERT INTO BIOS (MachineID, SerialNumber) VALUES ('OLD', 'S1');");
    source.Execute("INSERT INTO Comments (MachineID, Location) VALUES ('OLD', 'Basement');");
    source.Execute("INSERT INTO Printers VALUES ('OLD', 'Laser', 'PCL', 'LPT1:');");

    // True in the older case as well, although its BIOS row cannot be copied and a message says
    // so.
    EXPECT_TRUE(Import(kImportDevices));
    std::vector<QString> expected;
    for (int id : c.messages) expected.push_back(Text(id));
    EXPECT_EQ(prompter.Texts(), expected);
    EXPECT_EQ(Dump(Db(), "SELECT OSName, UserName, LastCheckDate FROM Hardware;"),
              std::vector<std::string>{"NT|al|1999-12-31"});
    // The bar at the end stands for the empty Resolution. It is expected in both cases, since both
    // sources lack that column.
    EXPECT_EQ(Dump(Db(), "SELECT AdapterDesc, Chipset, Memory, Resolution FROM Graphics;"),
              std::vector<std::string>{"VGA|S3|4 MB|"});
    EXPECT_EQ(Count("BIOS", "MachineID = 'OLD'"), c.olderHardware ? 0 : 1);
    // Comments and printers arrive even when the BIOS row does not: one table that cannot be read
    // does not hold back the device's others.
    EXPECT_EQ(Scalar("SELECT Location FROM Comments WHERE MachineID = 'OLD';"), "Basement");
    EXPECT_EQ(Count("Printers", "MachineID = 'OLD'"), 1);
    // A column the source lacks stays empty here; where it exists, its value is copied.
    EXPECT_EQ(Scalar("SELECT ExecutionTime FROM Hardware;"), c.olderHardware ? "" : "00:00:09");
  }
}

// Each case renames or drops a single column that one part reads, and lists that part's messages
// in the order they are shown.
TEST_F(ImportDatabaseTest, EachPartOfADatabaseWithoutItsColumnsFailsAloneWithItsMessages) {
  const struct {
    const char* name;
    Changes changes;
    std::vector<int> messages;  // 1123 and 1107 with the database's path
  } cases[] = {
      {"vendors",
       {{"  Comments TEXT COLLATE NOCASE\n);\n\nCREATE TABLE Apps", "  Remarks TEXT\n);\n\nCREATE TABLE Apps"}},
       {1123, 1107}},
      {"settings", {{"  textValue TEXT COLLATE NOCASE,\n  Notes", "  Notes"}}, {1125, 1108}},
      {"operators", {{"  OperatorComments TEXT COLLATE NOCASE\n", "  Remarks TEXT\n"}}, {1126, 1109}},
      {"devices", {{"  UserName TEXT COLLATE NOCASE,\n  Type", "  Login TEXT,\n  Type"}}, {1131, 1128, 1110}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m_source.reset();
    std::filesystem::remove(SourcePath());
    prompter.shown.clear();
    SourceOfSchema(c.changes);
    // Taken anew in each round, just before the import.
    const std::vector<std::string> before = Snapshot(Db());
    // The other parts still run.
    EXPECT_TRUE(Import(kImportCatalog | kImportSettings | kImportOperators | kImportDevices));
    std::vector<QString> expected;
    for (int id : c.messages)
      expected.push_back(id == 1123 || id == 1107 ? Text(id, {Path()}) : Text(id));
    // The empty tables of the other parts say so.
    std::vector<QString> shown;
    // The source has no rows, so the parts that work report 1124, 1127 or 1129, depending on the
    // case. Dropping these leaves exactly the messages of the part that fails.
    for (const QString& text : prompter.Texts())
      if (text != Text(1124) && text != Text(1127) && text != Text(1129)) shown.push_back(text);
    EXPECT_EQ(shown, expected);
    for (const test::ShownMessage& message : prompter.shown) EXPECT_EQ(message.icon, MessageIcon::Warning);
    // Neither the failing part nor the empty ones touch the tables here. This matters most for the
    // operators, which are replaced as a whole: a failure must not leave the table empty.
    EXPECT_EQ(Snapshot(Db()), before);
  }
}

TEST_F(ImportDatabaseTest, AFileThatIsNotAnInventoryDatabaseChangesNothing) {
  const std::vector<std::string> before = Snapshot(Db());
  // A real SQLite database with a Vendors table but none of the others, so being able to open it
  // is not enough. It is closed before its bytes are read for the comparison.
  const auto notInventory = [this] {
    auto db = CSqliteEngine().CreateDatabase(SourcePath(), "CREATE TABLE Vendors (VendorID INTEGER, Name TEXT);");
    db->Close();
  };
  const auto text = [this] { test::WriteBytes(SourcePath(), "MachineID;OSName\r\nPC1;NT\r\n"); };
  // Makes nothing: the loop has already removed the file, so the import gets a path that does not
  // exist.
  const auto missing = [] {};
  for (const auto& make : std::vector<std::function<void()>>{text, notInventory, missing}) {
    std::filesystem::remove(SourcePath());
    prompter.shown.clear();
    make();
    // Recorded before the import, because SQLite by default creates a missing file when it opens
    // it, and the import must not leave one behind.
    const bool existed = test::Exists(SourcePath());
    const std::string bytes = existed ? test::ReadBytes(SourcePath()) : std::string();
    // False, unlike a part that fails alone: the file is refused as a whole, with one error box
    // instead of messages for each of the four parts.
    EXPECT_FALSE(Import(kImportCatalog | kImportSettings | kImportOperators | kImportDevices));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Error);
    EXPECT_TRUE(prompter.shown[0].text.contains(Path())) << prompter.shown[0].text.toStdString();
    EXPECT_FALSE(configChanged);
    EXPECT_EQ(Snapshot(Db()), before);
    // The chosen file is left as it was, and never made.
    EXPECT_EQ(test::Exists(SourcePath()), existed);
    if (existed) {
      EXPECT_EQ(test::ReadBytes(SourcePath()), bytes);
    }
  }
}

// A real Jet file (../shared/fixtures/jet/) that holds no inventory: read
// through its copy, and refused as the file the user chose.
TEST_F(ImportDatabaseTest, AJetFileWithoutInventoryTablesIsRefusedByItsOwnName) {
  // The two strings are joined without a separator, so the folder in the macro has to end with a
  // slash.
  const std::string jet = std::string(TREVLO_SHARED_FIXTURES_DIR) + "jet/nwind.mdb";
  if (!std::filesystem::exists(jet)) GTEST_SKIP() << "no real Jet file at " << jet;
  // The import gets a copy, which keeps the shared fixture out of its reach. copy_file throws if
  // the target exists, so Source() must not be called earlier in this test.
  std::filesystem::copy_file(jet, SourcePath());
  const std::vector<std::string> before = Snapshot(Db());
  EXPECT_FALSE(Import(kImportEverything));
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Error);
  // The path chosen must stand directly before the closing quote; the name of a working copy would
  // not match.
  EXPECT_TRUE(prompter.shown[0].text.contains(Path() + "' is not an inventory database (no Hardware table)"))
      << prompter.shown[0].text.toStdString();
  EXPECT_EQ(Snapshot(Db()), before);
}

TEST_F(ImportDatabaseTest, TheCommandRunsThePartsTickedAndShowsAllDevices) {
  // Bob is there only to show that the part whose box is cleared is not imported.
  Source().Execute("INSERT INTO Operators VALUES ('bob', 'typed', 'Bob', 'Smith', 1, '');");
  Inventory(Source(), test::InventoriedComputer("PC1"));
  CCatalogData source(Source());
  source.AddApplication(source.AddVendor("Acme", std::nullopt), "Editor", "1", "edit.exe", 0, true);
  CTrevloInventoryManagerDoc* doc = Started();
  ASSERT_NE(doc, nullptr);
  // Forgets the calls made while the manager started, so that only those of the command are
  // compared.
  tree.calls.clear();
  bool allTicked = true, readOnly = false;
  // Has to be set up before the command, which does not return until the modal dialog is closed.
  // The states are copied into variables because the dialog is no longer there when they are
  // checked.
  test::WhenModalDialogOpens<CImportDatabaseDlg>([&](CImportDatabaseDlg& dialog) {
    using namespace import_database_dlg_ids;
    for (int box : {kCatalogBox, kSettingsBox, kOperatorsBox, kDevicesBox})
      allTicked &= dialog.Control<QCheckBox>(box)->isChecked();
    readOnly = dialog.Control<QLineEdit>(kDatabaseEdit)->isReadOnly();
    // Read-only stops typing by the user, not setText().
    dialog.Control<QLineEdit>(kDatabaseEdit)->setText(Path());  // as the browse would
    dialog.Control<QCheckBox>(kOperatorsBox)->setChecked(false);
    QTest::mouseClick(dialog.Control<QPushButton>(kOkButton), Qt::LeftButton);
  });
  EXPECT_TRUE(doc->OnCommand(kCmdImportDatabase));
  EXPECT_TRUE(allTicked);
  EXPECT_TRUE(readOnly);
  EXPECT_EQ(Count("Hardware", "MachineID = 'PC1'"), 1);
  EXPECT_EQ(Count("Apps", "Name = 'Editor'"), 1);
  EXPECT_EQ(Count("Operators", "OperatorID = 'bob'"), 0);
  // Raised because the catalog and settings parts ran.
  EXPECT_TRUE(doc->ConfigChanged());
  // The order counts: the tree is rebuilt first and the selection made in the new one.
  EXPECT_EQ(tree.calls, (std::vector<std::string>{"Rebuild", "SelectKind 1"}));
  EXPECT_TRUE(prompter.shown.empty());

  // Cancelled: nothing happens.
  tree.calls.clear();
  test::WhenModalDialogOpens<CImportDatabaseDlg>([](CImportDatabaseDlg& dialog) { dialog.reject(); });
  // Cancelling also gives true, so only the absence of tree calls shows that nothing was done.
  EXPECT_TRUE(doc->ImportFromDatabase());
  EXPECT_TRUE(tree.calls.empty());
}

}  // namespace
}  // namespace trevlo
