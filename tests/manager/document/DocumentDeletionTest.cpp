// The document's deletions, each in its transaction, and the forced
// inventory: their effect on every table and on the CSV files, the device ids
// that cannot be file names, and a database error rolled back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "store/CsvInteract.h"
#include "tests/manager/support/DocumentFixture.h"

namespace trevlo {
namespace {

// The tables that hold a device's rows.
const char* const kDeviceTables[] = {"Hardware", "BIOS",          "Comments", "AccessLogs", "Printers",
                                     "Graphics", "Network",       "Results",  "LogicalDrives"};
// The order matters: CsvFilesOf reports in it, and the lists of files left in the tests are
// written in it. AccessLogs comes last and is the folder whose file a deletion keeps.
const char* const kCsvFolders[] = {"Hardware/", "LogicalDrives/", "Graphics/", "Printers/",
                                   "Network/",  "Results/",       "BIOS/",     "AccessLogs/"};

// Supplies devices with a known footprint, nine rows and up to eight CSV files, and the means to
// count what is left of them. Tests prepare the database and the folder directly, call the
// document, then read both back, so the document's own code is not used to check itself.
class DocumentDeletionTest : public test::DocumentTest {
 protected:
  DocumentDeletionTest() { SetAutoImport(0); }

  // A device with a row in every table, linked to linkedTo.
  void AddDevice(const std::string& id, const std::string& linkedTo = {}) {
    // The id is bound as a parameter and not pasted into the SQL, so ids with slashes or a zero
    // byte reach the tables unchanged.
    const CDbParams key = {CDbValue::Text(id)};
    Db().Execute("INSERT INTO Hardware (MachineID, LinkedTo, LastCheckDate) VALUES (?, ?, '2024-03-01');",
                 {CDbValue::Text(id), CDbValue::Text(linkedTo)});
    for (const char* table : kDeviceTables)
      if (std::string(table) != "Hardware")
        Db().Execute(std::string("INSERT INTO ") + table + " (MachineID) VALUES (?);", key);
  }
  // The sum over the nine tables: 9 for a device fresh from AddDevice, 0 once it is gone from all
  // of them. A value in between means a partial deletion.
  long RowsOf(const std::string& id) {
    long rows = 0;
    for (const char* table : kDeviceTables) rows += Count(table, "MachineID = ?", {CDbValue::Text(id)});
    return rows;
  }
  // Creates the folders as needed and puts one short line in each file, "PC1;" for PC1. Tests
  // compare with that line to see that a file was not rewritten.
  void WriteCsvFiles(const std::string& id) {
    for (const char* sub : kCsvFolders) {
      std::filesystem::create_directories(folder / sub);
      test::WriteBytes(folder / (sub + id + ".csv"), id + ";\r\n");
    }
  }
  // Gives the sub-folders that still hold the device's file, in the order of kCsvFolders, so that
  // results can be compared as whole vectors.
  std::vector<std::string> CsvFilesOf(const std::string& id) {
    std::vector<std::string> present;
    for (const char* sub : kCsvFolders)
      if (test::Exists(folder / (sub + id + ".csv"))) present.push_back(sub);
    return present;
  }
  // Makes the engine refuse every statement of that kind on the table.
  void Refuse(const char* what, const char* table) {
    // ABORT undoes only the failing statement and leaves the transaction open, so the statements
    // before it disappear only if the document rolls back. The trigger fires per row: a statement
    // that matches no row is not refused. Its name is fixed, so it has to be dropped before the
    // next call of Refuse.
    Db().Execute(std::string("CREATE TRIGGER refused BEFORE ") + what + " ON " + table +
                 " BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;");
  }
  // Expects exactly one message, so the caller must empty prompter.shown before a second refused
  // call.
  void ExpectRefusalReported() {
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, test::ReportOf(CDaoException(1811, "refused by the test")));
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Error);
  }
};

// PC2 and PC3 hang from PC1, and PC4 from PC2, so the test can tell direct links, which are
// cleared, from links further down, which are not.
TEST_F(DocumentDeletionTest, DeletingADeviceEmptiesEveryTableAndItsCsvFiles) {
  AddDevice("PC1");
  AddDevice("PC2", "PC1");
  AddDevice("PC3", "pc1");  // ids compare without regard to case
  AddDevice("PC4", "PC2");
  WriteCsvFiles("PC1");
  WriteCsvFiles("PC2");
  CTrevloInventoryManagerDoc* doc = Started();
  ASSERT_NE(doc, nullptr);

  EXPECT_TRUE(doc->DeleteDevice("PC1"));
  EXPECT_EQ(RowsOf("PC1"), 0);
  // PC2 loses its link but none of its rows.
  EXPECT_EQ(RowsOf("PC2"), 9);
  // The devices linked to it move to the top of the network map; the others keep their link.
  EXPECT_EQ(Count("Hardware", "MachineID IN ('PC2', 'PC3') AND LinkedTo IS NULL"), 2);
  EXPECT_EQ(Scalar("SELECT LinkedTo FROM Hardware WHERE MachineID = 'PC4';"), "PC2");
  // Its access-log file stays.
  EXPECT_EQ(CsvFilesOf("PC1"), std::vector<std::string>{"AccessLogs/"});
  EXPECT_EQ(CsvFilesOf("PC2").size(), 8u);
  EXPECT_TRUE(prompter.shown.empty());
}

// The files are removed in the order of kCsvFolders and the first one not found stops the rest.
// With Graphics missing, Hardware and LogicalDrives are already gone while Printers and those
// after it stay. The deletion still returns true, as the rows are gone.
TEST_F(DocumentDeletionTest, TheFirstCsvFileMissingEndsTheRemoval) {
  const struct {
    const char* missing;  // the file not there
    std::vector<std::string> left;
  } cases[] = {{nullptr, {"AccessLogs/"}},
               {"Graphics/", {"Printers/", "Network/", "Results/", "BIOS/", "AccessLogs/"}},
               {"Hardware/", {"LogicalDrives/", "Graphics/", "Printers/", "Network/", "Results/", "BIOS/",
                              "AccessLogs/"}}};
  CTrevloInventoryManagerDoc* doc = Started();
  ASSERT_NE(doc, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.missing ? c.missing : "none");
    // The pass before deleted the device and some of its files, so both are made anew.
    AddDevice("PC1");
    WriteCsvFiles("PC1");
    if (c.missing) std::filesystem::remove(folder / (std::string(c.missing) + "PC1.csv"));
    EXPECT_TRUE(doc->DeleteDevice("PC1"));
    EXPECT_EQ(RowsOf("PC1"), 0);
    EXPECT_EQ(CsvFilesOf("PC1"), c.left);
  }
  // A device without any CSV file: its rows go and nothing is said.
  AddDevice("ROUTER");
  EXPECT_TRUE(doc->DeleteDevice("ROUTER"));
  EXPECT_EQ(RowsOf("ROUTER"), 0);
  EXPECT_TRUE(prompter.shown.empty());
}

// The database and the file are separate steps. Without a Hardware folder the call returns false
// and creates no folder, yet the date in the database has been reset.
TEST_F(DocumentDeletionTest, ForcingAnInventoryResetsTheDateInTheDatabaseAndTheHardwareFile) {
  const struct {
    const char* name;
    bool folder;     // the Hardware sub-folder exists
    bool oldFile;    // the agent's Hardware file is there
    bool written;
  } cases[] = {{"new file", true, false, true}, {"old file", true, true, true}, {"no folder", false, false, false}};
  CNullDebugLog log;
  CSilentReporter reporter;
  // A reader on the same folder, used to check the written file as an agent would read it.
  CCsvInteract csv(log, reporter);
  csv.Open(folder.path());
  AddDevice("PC1");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(folder / "Hardware");
    if (c.folder) std::filesystem::create_directories(folder / "Hardware");
    CComputer agent = test::InventoriedComputer("PC1");
    // Fills the file with a full inventory first. The same line is expected afterwards as for a
    // new file, so the old content is replaced as a whole.
    if (c.oldFile) test::WriteCsvDevice(folder.path(), agent);
    // Puts a real date back, since the pass before left 1900-01-01 and the check below would pass
    // without any work done.
    Db().Execute("UPDATE Hardware SET LastCheckDate = '2024-03-01';");
    CTrevloInventoryManagerDoc* doc = Started();
    ASSERT_NE(doc, nullptr);

    EXPECT_EQ(doc->ForceInventory("PC1"), c.written);
    EXPECT_EQ(Scalar("SELECT LastCheckDate FROM Hardware WHERE MachineID = 'PC1';"), "1900-01-01");
    if (c.written) {
      // Only the id and the date are filled in; the other fields of the line are empty.
      EXPECT_EQ(test::ReadBytes(folder / "Hardware/PC1.csv"), "PC1;;;;;;;;;;;1900-01-01;;;\r\n");
      // What an agent in CSV mode then reads as its last inventory.
      EXPECT_EQ(csv.GetLastInventoryDate("PC1"), kNeverDate);
    } else {
      EXPECT_FALSE(test::Exists(folder / "Hardware"));
    }
    EXPECT_TRUE(prompter.shown.empty());  // file errors are not reported
    document.reset();
  }
}

// A member of the group replaces a folder of the tree by a link to a folder
// of the administrator's: deleting a device or forcing its inventory never
// removes or writes a file there.
TEST_F(DocumentDeletionTest, AFolderOfTheTreeThatIsALinkIsNeverWrittenOrEmptied) {
  test::TempFolder outside;
  CTrevloInventoryManagerDoc* doc = Started();
  ASSERT_NE(doc, nullptr);
  // Hardware is the first folder in the removal order, LogicalDrives the second and BIOS a late
  // one, so a link is met at the start, after one removal and after several.
  for (const char* sub : {"Hardware", "LogicalDrives", "BIOS"}) {
    SCOPED_TRACE(sub);
    AddDevice("PC1");
    // Must come before the link is made: afterwards this helper would itself write through the
    // link and overwrite the outside file.
    WriteCsvFiles("PC1");
    std::filesystem::remove_all(folder / sub);
    std::filesystem::remove_all(outside / sub);
    std::filesystem::create_directory(outside / sub);
    test::WriteBytes(outside / (std::string(sub) + "/PC1.csv"), "private\r\n");
    std::filesystem::create_symlink(outside / sub, folder / sub);
    if (std::string(sub) == "Hardware") {
      EXPECT_FALSE(doc->ForceInventory("PC1"));
      EXPECT_EQ(test::ReadBytes(outside / "Hardware/PC1.csv"), "private\r\n");
    }
    // The link does not make the deletion fail: the result is true, and the outside file keeps its
    // content.
    EXPECT_TRUE(doc->DeleteDevice("PC1"));
    EXPECT_EQ(test::ReadBytes(outside / (std::string(sub) + "/PC1.csv")), "private\r\n");
    // Removes the link itself and not the folder it points to, so the next pass can create a real
    // folder here.
    std::filesystem::remove(folder / sub);
  }
}

TEST_F(DocumentDeletionTest, ADeviceIdThatIsNoFileNameNeverReachesAFile) {
  // The explicit length 5 keeps the zero byte and what follows it; without it the string would end
  // at "PC". The backslash form is refused too, though it is an ordinary character in a file name
  // on Linux.
  const std::string ids[] = {"../Outside", "SUB/Outside", "SUB\\Outside", "..", std::string("PC\0/x", 5)};
  std::filesystem::create_directories(folder / "Hardware/SUB");
  // The files that the ids would reach if joined to a path: Hardware/../Outside.csv is this one,
  // and Hardware/SUB/Outside.csv the next.
  test::WriteBytes(folder / "Outside.csv", "keep");
  test::WriteBytes(folder / "Hardware/SUB/Outside.csv", "keep");
  CTrevloInventoryManagerDoc* doc = Started();
  ASSERT_NE(doc, nullptr);
  // Lists the regular files below the folder without the database. They are sorted because the
  // iteration order is not specified, and two lists could otherwise differ with the same files.
  // Only paths are compared, not contents.
  const auto filesNow = [this] {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path()))
      if (entry.is_regular_file() && entry.path().filename() != "TrevloInventory.mdb") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
  };
  const std::vector<std::string> before = filesNow();
  for (const std::string& id : ids) {
    SCOPED_TRACE(id);
    AddDevice(id);
    // The database step runs; the file step is refused and said so.
    prompter.shown.clear();
    // The two calls differ in their result: a refused file step makes ForceInventory return false,
    // while DeleteDevice below returns true with the same kind of warning.
    EXPECT_FALSE(doc->ForceInventory(id));
    EXPECT_EQ(Scalar("SELECT LastCheckDate FROM Hardware WHERE MachineID = ?;", {CDbValue::Text(id)}), "1900-01-01");
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Warning);
    prompter.shown.clear();
    EXPECT_TRUE(doc->DeleteDevice(id));
    EXPECT_EQ(RowsOf(id), 0);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Warning);
    EXPECT_EQ(filesNow(), before);
  }
  EXPECT_EQ(test::ReadBytes(folder / "Outside.csv"), "keep");
}

TEST_F(DocumentDeletionTest, DeletingAVendorOrAnApplicationTakesWhatHangsFromIt) {
  // Emptied first, so that the totals below count only the rows inserted here.
  for (const char* table : {"Vendors", "Apps", "Licences", "Results"})
    Db().Execute(std::string("DELETE FROM ") + table + ";");
  Db().Execute("INSERT INTO Vendors (VendorID, Name) VALUES (1, 'Acme'), (2, 'Other');");
  Db().Execute("INSERT INTO Apps (AppID, VendorID, Name, Filename) VALUES (10, 1, 'Editor', 'edit.exe'), "
               "(11, 1, 'Viewer', 'view.exe'), (20, 2, 'Player', 'play.exe');");
  Db().Execute("INSERT INTO Licences (AppID, Copies) VALUES (10, 5), (11, 1), (20, 3);");
  Db().Execute("INSERT INTO Results (MachineID, AppID, Filename) VALUES ('PC1', 10, 'edit.exe'), "
               "('PC1', 11, 'view.exe'), ('PC2', 20, 'play.exe'), ('PC2', 0, 'other.exe');");
  CTrevloInventoryManagerDoc* doc = Started();
  ASSERT_NE(doc, nullptr);

  EXPECT_TRUE(doc->DeleteApplication(11));
  // Counts cannot be negative, so a sum of 0 shows that each table is empty for this application.
  EXPECT_EQ(Count("Apps", "AppID = 11") + Count("Licences", "AppID = 11") + Count("Results", "AppID = 11"), 0);
  // Application 10 of the same vendor remains, and gives the vendor's deletion below something to
  // take along.
  EXPECT_EQ(Count("Apps", "VendorID = 1"), 1);

  EXPECT_TRUE(doc->DeleteVendor(1));
  EXPECT_EQ(Count("Vendors", "VendorID = 1") + Count("Apps", "VendorID = 1") + Count("Licences", "AppID = 10") +
                Count("Results", "AppID = 10"),
            0);
  // The other vendor's rows and the files of no application stay.
  EXPECT_EQ(Count("Vendors"), 1);
  EXPECT_EQ(Count("Apps", "AppID = 20") + Count("Licences", "AppID = 20") + Count("Results", "AppID = 20"), 3);
  // The row with AppID 0 belongs to no application and must not go with any vendor.
  EXPECT_EQ(Count("Results", "AppID = 0"), 1);

  // The database assigned the id. One licence is left by now, that of application 20, so the query
  // gives a single value.
  const std::string licence = Scalar("SELECT LicenceID FROM Licences;");
  EXPECT_TRUE(doc->DeleteLicence(std::stol(licence)));
  EXPECT_EQ(Count("Licences"), 0);
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(DocumentDeletionTest, OperatorsAndAccessLogs) {
  Db().Execute("INSERT INTO Operators (OperatorID, OperatorAccess) VALUES ('bob', 0);");
  Db().Execute("INSERT INTO AccessLogs (MachineID, UserID) VALUES ('PC1', 'a'), ('pc1', 'b'), ('PC2', 'c');");
  CTrevloInventoryManagerDoc* doc = Started();
  ASSERT_NE(doc, nullptr);
  // Operator ids match without regard to case: "BOB" removes bob.
  EXPECT_TRUE(doc->DeleteOperator("BOB"));
  EXPECT_EQ(Count("Operators", "OperatorID = 'bob'"), 0);
  EXPECT_EQ(Count("Operators", "OperatorID = 'Administrator'"), 1);
  // PC1 also takes the row of pc1, so one of the three is left, that of PC2. The empty id below
  // stands for all devices and clears that one too.
  EXPECT_TRUE(doc->ClearAccessLogs("PC1"));
  EXPECT_EQ(Count("AccessLogs"), 1);
  EXPECT_TRUE(doc->ClearAccessLogs(""));
  EXPECT_EQ(Count("AccessLogs"), 0);
}

// Refuses a late statement of each operation in turn, on the same document, and checks that the
// rows and files are as before.
TEST_F(DocumentDeletionTest, ADatabaseErrorIsReportedAndRolledBack) {
  AddDevice("PC1");
  AddDevice("PC2", "PC1");
  WriteCsvFiles("PC1");
  for (const char* table : {"Vendors", "Apps", "Licences"}) Db().Execute(std::string("DELETE FROM ") + table + ";");
  Db().Execute("INSERT INTO Vendors (VendorID, Name) VALUES (1, 'Acme');");
  Db().Execute("INSERT INTO Apps (AppID, VendorID, Name) VALUES (10, 1, 'Editor');");
  Db().Execute("INSERT INTO Licences (AppID, Copies) VALUES (10, 5);");
  CTrevloInventoryManagerDoc* doc = Started();
  ASSERT_NE(doc, nullptr);

  // The last statement of each deletion fails: what the first ones did is undone.
  Refuse("DELETE", "Hardware");
  EXPECT_FALSE(doc->DeleteDevice("PC1"));
  ExpectRefusalReported();
  EXPECT_EQ(RowsOf("PC1"), 9);
  // The link was to be cleared in the same transaction, so it has to come back with the rollback.
  EXPECT_EQ(Scalar("SELECT LinkedTo FROM Hardware WHERE MachineID = 'PC2';"), "PC1");
  // All eight files are still there: they are removed only once the database step has succeeded.
  EXPECT_EQ(CsvFilesOf("PC1").size(), 8u);

  // Frees the trigger's name for the next Refuse and lets deletions from Hardware through again.
  Db().Execute("DROP TRIGGER refused;");
  Refuse("DELETE", "Vendors");
  prompter.shown.clear();
  EXPECT_FALSE(doc->DeleteVendor(1));
  ExpectRefusalReported();
  // The vendor's application and its licence, one row each, are still there.
  EXPECT_EQ(Count("Apps", "AppID = 10") + Count("Licences", "AppID = 10"), 2);

  Db().Execute("DROP TRIGGER refused;");
  Refuse("UPDATE", "Hardware");
  prompter.shown.clear();
  EXPECT_FALSE(doc->ForceInventory("PC1"));
  ExpectRefusalReported();
  // The file keeps the line from WriteCsvFiles: with the update refused, the file step is not
  // reached.
  EXPECT_EQ(test::ReadBytes(folder / "Hardware/PC1.csv"), "PC1;\r\n");

  // The document stays usable.
  Db().Execute("DROP TRIGGER refused;");
  // Succeeding on the device refused at first shows that the failed calls left no transaction open
  // that would block a new one.
  EXPECT_TRUE(doc->DeleteDevice("PC1"));
}

}  // namespace
}  // namespace trevlo
