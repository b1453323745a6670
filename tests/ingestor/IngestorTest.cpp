// The import tool, run as a program on CSV trees and real databases.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "ingestor/Ingestor.h"
#include "platform/TextFile.h"
#include "platform/linux/System.h"
#include "store/CsvInteract.h"
#include "store/DaoInteract.h"
#include "store/DatabaseSetup.h"
#include "tests/support/RunProgram.h"
#include "tests/support/StoreEngines.h"
#include "tests/support/TempFolder.h"

namespace trevlo {
namespace {

namespace fs = std::filesystem;
using test::Exists;
using test::ReadBytes;
using test::WriteBytes;

// Checks the parsing of the arguments directly, then runs the Ingestor program as a child process
// on a CSV tree and a store set up for the test. Device files are written through the CSV store,
// as an agent would leave them, the program is run, and the test looks at its exit code, its
// output, the rows in the database and the files left in the tree. The folder and the store are
// the only link between test and program, so files must be written before a run and rows counted
// after it. Tests that need the database to be a file are skipped on the server engine.
TEST(IngestorArguments, FolderExportHelpAndWrongCounts) {
  using Action = CIngestorRequest::Action;
  const struct {
    std::vector<std::string> args;
    Action action;
    const char* root;
    bool exportConfig;
  } cases[] = {
      {{}, Action::Import, "", false},
      {{"/HELP"}, Action::Usage, "", false},
      {{"-help"}, Action::Usage, "", false},
      {{"/EXPORT_CONFIG"}, Action::Import, "", true},
      {{"/data/csv/"}, Action::Import, "/data/csv/", false},
      {{"/data/csv"}, Action::Import, "/data/csv/", false},
      {{"-export_config", "/data/"}, Action::Import, "/data/", true},
      {{"/data/", "/Export_Config"}, Action::Import, "/data/", true},
      {{"/data/", "/other/"}, Action::BadArguments, "/other/", true},
      {{"a", "b", "c"}, Action::BadArguments, "", false},
      // The debug option is no folder and counts as no argument.
      {{"-debug"}, Action::Import, "", false},
      {{"/data/", "/DEBUG"}, Action::Import, "/data/", false},
      {{"-debug", "/data/", "/EXPORT_CONFIG"}, Action::Import, "/data/", true},
  };
  for (const auto& c : cases) {
    const CIngestorRequest r = ParseIngestorArguments(c.args);
    EXPECT_EQ(r.action, c.action) << c.args.size();
    // The root and the export flag count only for an import; in the rows for usage and bad
    // arguments their values are not compared. A folder given without its last slash gains one, so
    // "/data/csv" is expected as "/data/csv/".
    if (c.action == Action::Import) {
      EXPECT_EQ(r.root, c.root);
      EXPECT_EQ(r.exportConfig, c.exportConfig);
    }
  }
}

// Gives a test its own folder with an empty CSV tree, a store of the engine under test, and
// helpers to write devices, run the program and query the result.
class IngestorProgramTest : public ::testing::TestWithParam<test::Engine> {
 protected:
  void SetUp() override {
    for (const char* folder : {"Hardware", "BIOS", "Results", "LogicalDrives", "Network", "Printers", "Graphics",
                               "AccessLogs"})
      fs::create_directory(dir / folder);
    std::string skip;
    const std::optional<CStoreLocation> made = test::MakeStore(GetParam(), dir.path(), skip);
    // Where the engine has no store to offer, MakeStore leaves the reason in skip. Skipping in
    // SetUp also keeps the test body from running, so location is not used unset.
    if (!made) GTEST_SKIP() << skip;
    location = *made;
    csv.Open(dir.path());
  }
  // For what only a file can show (its bytes, SQLite's triggers).
  bool OnServer() const { return GetParam() == test::Engine::Server; }
  // Writes a device with the given number of results, named tool0, tool1 and so on, and one drive.
  // The access log is written as raw bytes, so a test can put broken lines in it; an empty string
  // writes no access log file.
  void WriteDevice(const std::string& name, int results, const std::string& accessLog) {
    CComputer c;
    c.SetMachineID(name);
    c.OSName = "Linux";
    c.LastCheckDate = "2026-12-20";
    c.Type = 0;
    for (int i = 0; i < results; ++i) {
      CAppResult r;
      r.Set(2, "/opt/", "tool" + std::to_string(i), 10, "");
      c.Results.push_back(r);
    }
    CLogicalDrive d;
    d.Set("/", "Hard Drive", 100, 50, "N/A", "ext4", 10);
    c.LogicalDrives = {d};
    // A failed assertion returns from this helper only; the calling test goes on.
    ASSERT_TRUE(csv.UpdateComputer(c));
    if (!accessLog.empty()) WriteBytes(dir / ("AccessLogs/" + name + ".csv"), accessLog);
  }
  test::ProgramResult Run(std::vector<std::string> args) {
    // The folder and the program name are joined as they are, so TREVLO_DIST_DIR must end in a
    // slash.
    return test::RunProgram(std::string(TREVLO_DIST_DIR) + "Ingestor", args);
  }
  // What is in AccessLogs/, in name order.
  std::vector<std::string> AccessLogFiles() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir / "AccessLogs")) names.push_back(entry.path().filename());
    // The directory iterator gives no fixed order, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    return names;
  }
  long Count(const std::string& sql, const CDbParams& params = {}) {
    // A connection is opened for this one query and released on return, so the test holds none
    // while the program runs. The query must yield a row, since its first field is read without
    // looking for the end.
    auto db = DefaultDatabaseEngine().OpenDatabase(location, false, true);
    return FieldToInt(db->OpenRecordset(sql, params)->GetField(size_t{0}));
  }

  test::TempFolder dir;
  CStoreLocation location;
  // The log and the reporter stay above csv, which is constructed from them: members are
  // initialized in the order of their declaration.
  CNullDebugLog log;
  CSilentReporter reporter;
  CCsvInteract csv{log, reporter};
};

TEST_P(IngestorProgramTest, MovesEveryDeviceAndItsAccessLogsIntoTheDatabase) {
  WriteDevice("PC1", 3, "PC1;joe;2026-12-20 08:00:00;\r\nPC1;ann;2026-12-20 09:00:00;\r\n");
  WriteDevice("PC2", 1, "PC2;bob;2026-12-20 10:00:00;av Started, \r\n");
  WriteDevice("PC3", 2, "");
  // A Windows agent's line in its own code page.
  WriteBytes(dir / "Results/PC2.csv", "PC2;2;C:\\Programme\\;caf\xe9.exe;10;\r\n");
  const auto result = Run({dir.path()});
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_EQ(Count("SELECT count(*) FROM Hardware"), 3);
  EXPECT_EQ(Count("SELECT count(*) FROM Results WHERE MachineID = 'PC1'"), 3);
  // The byte E9 alone is not valid UTF-8. The row is looked up with C3 A9, the UTF-8 form of the
  // same letter, so it is found only if the import converted the name.
  EXPECT_EQ(Count("SELECT count(*) FROM Results WHERE Filename = ?", {CDbValue::Text("caf\xc3\xa9.exe")}), 1);
  // Two logons of PC1 and one of PC2. PC3 has no access log file, which costs a warning but not
  // the device: it is among the three Hardware rows counted above.
  EXPECT_EQ(Count("SELECT count(*) FROM AccessLogs"), 3);
  for (const char* line : {"****** Trevlo Inventory CSV Import Utility Version 1.00 ******\n",
                           "Importing CSV results for Device <PC1>...\n",
                           "\tWarning: Unable to read Access logs CSV results for Device <PC3>. Skipping Device <PC3>.\n",
                           "CSV Import successfull. Existing...\n\n"})
    EXPECT_NE(result.out.find(line), std::string::npos) << line << result.out;
  EXPECT_NE(result.out.find("Using folder <" + dir.path() + "> as root CSV import directory.\n"), std::string::npos);
  for (const char* name : {"PC1", "PC2", "PC3"}) {
    EXPECT_TRUE(Exists(dir / ("Hardware/" + std::string(name) + ".csv"))) << "the Hardware file stays";
    EXPECT_FALSE(Exists(dir / ("Results/" + std::string(name) + ".csv")));
    EXPECT_FALSE(Exists(dir / ("LogicalDrives/" + std::string(name) + ".csv")));
    EXPECT_FALSE(Exists(dir / ("AccessLogs/" + std::string(name) + ".csv")));
  }
  // Nothing left: a second run finds no device.
  const auto again = Run({dir.path()});
  // The three Hardware files are still in the tree, so a Hardware file with no lists beside it is
  // not a device to import. Finding none is no error either.
  EXPECT_EQ(again.exitCode, 0);
  EXPECT_NE(again.out.find("\tWarning: No Device to import found in folder <" + dir.path() + "> ! Exiting...\n"),
            std::string::npos);
  EXPECT_EQ(again.out.find("CSV Import successfull"), std::string::npos);
}

// A real Jet file of the Windows versions (../shared/fixtures/jet/) in place
// of the database: said to be one, with the way to bring its data in.
TEST_P(IngestorProgramTest, AJetFileAsTheDatabaseIsNamedWithTheImportToUse) {
  if (OnServer()) GTEST_SKIP() << "a Jet file in place of the database file is the file engine's";
  const std::string jet = std::string(TREVLO_SHARED_FIXTURES_DIR) + "jet/nwind.mdb";
  if (!fs::exists(jet)) GTEST_SKIP() << "no real Jet file at " << jet;
  WriteDevice("PC1", 1, "");
  // SetUp has already made a database at this path, and copy_file fails on an existing target
  // unless told to overwrite it.
  fs::copy_file(jet, dir / kDatabaseFileName, fs::copy_options::overwrite_existing);
  const auto result = Run({dir.path()});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("is a Jet database file of the Windows version"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("TrevloSetup --import"), std::string::npos) << result.err;
  EXPECT_EQ(test::ReadBytes(dir / kDatabaseFileName), test::ReadBytes(jet)) << "the file is left as it was";
  EXPECT_TRUE(Exists(dir / "Results/PC1.csv")) << "the results wait for a database";
}

TEST_P(IngestorProgramTest, AnUnreadableAccessLogLineIsSetAsideAndTheLaterLinesAreImported) {
  // The broken line stands between two good ones, so the count of two below shows that reading
  // went on after it.
  WriteDevice("PC1", 1, "PC1;joe;2026-12-20 08:00:00;\r\nbroken line\r\nPC1;ann;2026-12-20 09:00:00;\r\n");
  const auto result = Run({dir.path()});
  ASSERT_EQ(result.exitCode, 0);
  EXPECT_EQ(Count("SELECT count(*) FROM AccessLogs"), 2);
  EXPECT_NE(result.out.find("\tWarning: Unable to read an Access logs CSV line for Device <PC1>. The line is set "
                            "aside in <" + dir.path() + "AccessLogs/PC1.csv.bad>.\n"),
            std::string::npos)
      << result.out;
  // The line is kept byte for byte, with its line end.
  EXPECT_EQ(ReadBytes(dir / "AccessLogs/PC1.csv.bad"), "broken line\r\n");
  EXPECT_EQ(AccessLogFiles(), std::vector<std::string>{"PC1.csv.bad"});
  // The next logon is not held up by the bad line.
  WriteDevice("PC1", 1, "PC1;bob;2026-12-21 08:00:00;\r\n");
  ASSERT_EQ(Run({dir.path()}).exitCode, 0);
  EXPECT_EQ(Count("SELECT count(*) FROM AccessLogs WHERE UserID = 'bob'"), 1);
  // The second run neither imports the file set aside nor adds to it.
  EXPECT_EQ(ReadBytes(dir / "AccessLogs/PC1.csv.bad"), "broken line\r\n");
}

// The unreadable lines of a claim are set aside in one append: on a disk
// with room for one of them but not for both, none is set aside and the
// claim waits; the next run, with room, sets each aside once. AccessLogs/ is
// a small tmpfs of a private mount namespace, filled up to 64 KiB.
TEST_P(IngestorProgramTest, UnreadableLinesAreSetAsideAllOrNoneOnAFullDisk) {
  if (::geteuid() != 0) GTEST_SKIP() << "not root: no private mounts";
  // With its line end a line takes 40009 bytes: one fits into the 65536 left free, while both
  // together, 80018, do not. Lines written one at a time would therefore leave the first one
  // behind.
  const std::string first = "broken " + std::string(40000, 'a'), second = "broken " + std::string(40000, 'b');
  WriteDevice("PC1", 1, "");
  const std::string log = "PC1;joe;2026-12-20 08:00:00;\r\n" + first + "\r\n" + second + "\r\nPC1;ann;2026-12-20 09:00:00;\r\n";
  // Written outside AccessLogs/, because the mount will cover that folder; the script copies it in
  // afterwards.
  WriteBytes(dir / "PC1.access", log);
  // Only AccessLogs/ lies on the small disk, so the database and the outputs still have room. The
  // fill file takes all the space and is then cut by 64 KiB. A failing import does not end the
  // script despite set -e, since the assertions judge its output. What the test needs is copied
  // into the tree, because the mounts are not visible outside the namespace.
  static const char* const kScript = R"(set -e
tree=$1 scratch=$2 ingestor=$3
mount -t tmpfs -o size=1m tmpfs "$scratch"
mkdir "$scratch/AccessLogs"
mount --bind "$scratch/AccessLogs" "$tree/AccessLogs"
cp "$tree/PC1.access" "$tree/AccessLogs/PC1.csv"
head -c 2m /dev/zero > "$scratch/fill" 2>/dev/null || true
truncate -s -64k "$scratch/fill"
"$ingestor" "$tree" > "$tree/first.out" 2>&1 || true
cat "$tree/AccessLogs/PC1.csv.bad" > "$tree/first.bad" 2>/dev/null || true
rm "$scratch/fill"
"$ingestor" "$tree" > "$tree/second.out" 2>&1 || true
cat "$tree/AccessLogs/PC1.csv.bad" > "$tree/second.bad"
ls "$tree/AccessLogs" > "$tree/left"
)";
  fs::create_directory(dir / "scratch");
  // The lone "sh" after the script becomes $0, so that the tree, the scratch folder and the
  // program arrive as $1 to $3.
  const auto run = test::RunProgram("/usr/bin/unshare",
                                    {"-m", "--propagation", "private", "/bin/sh", "-c", kScript, "sh", dir.path(),
                                     dir / "scratch", std::string(TREVLO_DIST_DIR) + "Ingestor"});
  // Without first.out the script stopped before the first import, so the mounts could not be set
  // up. A failure after that point is a real one and is caught by the next assertion.
  if (run.exitCode != 0 && !Exists(dir / "first.out")) GTEST_SKIP() << "no private mount namespace here: " << run.err;
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The copy is empty both when the .bad file is missing and when it holds nothing, so either
  // passes.
  EXPECT_EQ(ReadBytes(dir / "first.bad").size(), 0u) << "a full disk sets aside none of the lines";
  EXPECT_NE(ReadBytes(dir / "first.out").find("AccessLogs/PC1.csv.bad"), std::string::npos) << ReadBytes(dir / "first.out");
  const std::string aside = ReadBytes(dir / "second.bad");
  EXPECT_TRUE(aside == first + "\r\n" + second + "\r\n")
      << "each line once, not " << aside.size() << " bytes starting " << aside.substr(0, 10);
  EXPECT_EQ(ReadBytes(dir / "left"), "PC1.csv.bad\n") << ReadBytes(dir / "second.out");
  // The two good lines are stored once, although the program ran twice over the same log.
  EXPECT_EQ(Count("SELECT count(*) FROM AccessLogs WHERE MachineID = 'PC1'"), 2);
}

// A device the database refuses is reported and skipped: the others of its
// batch are stored, and its files wait for a later run.
TEST_P(IngestorProgramTest, ARefusedDeviceIsSkippedAndTheRestOfItsBatchIsStored) {
  for (const char* name : {"PC1", "PC2", "PC3"})
    WriteDevice(name, 2, std::string(name) + ";joe;2026-12-20 08:00:00;\r\n");
  {
    auto db = DefaultDatabaseEngine().OpenDatabase(location, false, false);
    // PC2 is in the database already and its row may not change.
    db->Execute("INSERT INTO Hardware (MachineID, OSName) VALUES ('PC2', 'old')");
    // On the server the trigger needs a function, which raises SQLSTATE 23000, an integrity
    // violation. RAISE(ABORT) in SQLite is reported as a constraint error too, so both engines
    // refuse the row in a like way. The existing PC2 row makes the import update it, which is what
    // fires the trigger.
    if (OnServer()) {
      db->Execute("CREATE FUNCTION Frozen() RETURNS trigger LANGUAGE plpgsql AS "
                  "'BEGIN RAISE EXCEPTION ''frozen'' USING ERRCODE = ''23000''; END'");
      db->Execute("CREATE TRIGGER Frozen BEFORE UPDATE ON Hardware FOR EACH ROW WHEN (OLD.MachineID = 'PC2') "
                  "EXECUTE FUNCTION Frozen()");
    } else {
      db->Execute("CREATE TRIGGER Frozen BEFORE UPDATE ON Hardware WHEN OLD.MachineID = 'PC2' "
                  "BEGIN SELECT RAISE(ABORT, 'frozen'); END");
    }
  }
  const auto result = Run({dir.path()});
  // A refused device does not make the run fail; only the warning tells of it.
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_NE(result.out.find("\tWarning: Unable to write CSV inventory results to the Database for Device <PC2>."),
            std::string::npos)
      << result.out;
  EXPECT_EQ(result.out.find("Database for Device <PC1>"), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find("Database for Device <PC3>"), std::string::npos) << result.out;
  for (const char* name : {"PC1", "PC3"}) {
    EXPECT_EQ(Count("SELECT count(*) FROM Results WHERE MachineID = ?", {CDbValue::Text(name)}), 2) << name;
    EXPECT_EQ(Count("SELECT count(*) FROM AccessLogs WHERE MachineID = ?", {CDbValue::Text(name)}), 1) << name;
    EXPECT_FALSE(Exists(dir / ("Results/" + std::string(name) + ".csv")));
  }
  // Neither the results nor the logon of the refused device may stay behind, or the later run
  // would store the logon twice.
  EXPECT_EQ(Count("SELECT count(*) FROM Results WHERE MachineID = 'PC2'"), 0);
  EXPECT_EQ(Count("SELECT count(*) FROM AccessLogs WHERE MachineID = 'PC2'"), 0);
  EXPECT_TRUE(Exists(dir / "Results/PC2.csv")) << "nothing is lost when the database would not take it";
  // Once the database takes it, PC2 comes in, its logon once.
  DefaultDatabaseEngine().OpenDatabase(location, false, false)->Execute(OnServer() ? "DROP TRIGGER Frozen ON Hardware"
                                                                                   : "DROP TRIGGER Frozen");
  ASSERT_EQ(Run({dir.path()}).exitCode, 0);
  EXPECT_EQ(Count("SELECT count(*) FROM Results WHERE MachineID = 'PC2'"), 2);
  // One logon for each of the three devices: PC2's is not doubled by the earlier attempt.
  EXPECT_EQ(Count("SELECT count(*) FROM AccessLogs"), 3);
  EXPECT_FALSE(Exists(dir / "Results/PC2.csv"));
  EXPECT_TRUE(AccessLogFiles().empty());
}

// An agent that is writing a list file holds it: the device waits for a
// later run instead of being stored with that list empty.
TEST_P(IngestorProgramTest, AListFileAWriterHoldsLeavesTheDeviceAsItWas) {
  WriteDevice("PC1", 3, "");
  ASSERT_EQ(Run({dir.path()}).exitCode, 0);
  ASSERT_EQ(Count("SELECT count(*) FROM Results"), 3);
  WriteDevice("PC1", 2, "PC1;joe;2026-12-20 08:00:00;\r\n");
  CTextFileWriter writer;  // the agent, halfway through replacing the file
  // The writer stays open throughout the next run, and that is what holds the Results file.
  ASSERT_TRUE(writer.Open(dir / "Results/PC1.csv"));
  const auto result = Run({dir.path()});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_NE(result.out.find("\tWarning: Unable to read CSV inventory results for Device <PC1>."), std::string::npos)
      << result.out;
  // Still the three rows of the first import: not two, which the waiting file lists, and not none,
  // which an empty list would give.
  EXPECT_EQ(Count("SELECT count(*) FROM Results"), 3);
  EXPECT_TRUE(Exists(dir / "Results/PC1.csv"));
  // Nobody holds the drives file, yet it stays as well, so that the later run finds the device
  // complete.
  EXPECT_TRUE(Exists(dir / "LogicalDrives/PC1.csv"));
  // Giving up the replacement leaves the file of two results that WriteDevice wrote, and the next
  // run imports those.
  writer.Abort();
  ASSERT_EQ(Run({dir.path()}).exitCode, 0);
  EXPECT_EQ(Count("SELECT count(*) FROM Results"), 2);
  EXPECT_EQ(Count("SELECT count(*) FROM AccessLogs"), 1);
}

// Access-log files that an earlier run took aside: the ones whose lines it
// committed are only removed, the others are imported.
TEST_P(IngestorProgramTest, AClaimLeftByAnEarlierRunIsImportedOnlyWhenItWasNotCommitted) {
  WriteDevice("PC1", 1, "PC1;now;2026-12-21 08:00:00;\r\n");
  // The part between ".csv." and ".ingest" is the claim's token. This one is entered in
  // IngestedClaims below, which marks its lines as already stored.
  WriteBytes(dir / "AccessLogs/PC1.csv.0123456789abcdef.ingest", "PC1;committed;2026-12-20 08:00:00;\r\n");
  // This token is not in the table, so its lines are still to be imported, even though PC7 has no
  // other file in the tree.
  WriteBytes(dir / "AccessLogs/PC7.csv.fedcba9876543210.ingest", "PC7;pending;2026-12-20 09:00:00;\r\n");
  {
    auto db = DefaultDatabaseEngine().OpenDatabase(location, false, false);
    db->Execute("CREATE TABLE IngestedClaims (Token TEXT PRIMARY KEY NOT NULL)");
    db->Execute("INSERT INTO IngestedClaims (Token) VALUES ('0123456789abcdef')");
  }
  const auto result = Run({dir.path()});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  EXPECT_EQ(Count("SELECT count(*) FROM AccessLogs WHERE UserID = 'committed'"), 0);
  EXPECT_EQ(Count("SELECT count(*) FROM AccessLogs WHERE UserID = 'pending'"), 1);
  EXPECT_EQ(Count("SELECT count(*) FROM AccessLogs WHERE UserID = 'now'"), 1);
  EXPECT_TRUE(AccessLogFiles().empty());
  // The token is removed once its file is gone, so the table does not grow with old claims.
  EXPECT_EQ(Count("SELECT count(*) FROM IngestedClaims"), 0);
}

TEST_P(IngestorProgramTest, TheDebugOptionWritesTheLogBesideTheProgramAndImports) {
  // The log appears beside the program, so the program is copied into the test's folder and run
  // from there instead of through Run.
  for (const char* file : {"Ingestor", "libHostFacts.so"})
    fs::copy_file(std::string(TREVLO_DIST_DIR) + file, dir / file);
  const std::string log = dir / (*CLinuxSystem().ComputerName() + ".log");
  // The first case names no folder; the program then takes the one it lies in, which is the same
  // tree, so both cases expect the same path in the output.
  const std::vector<std::string> cases[] = {{"-debug"}, {dir.path(), "/DEBUG"}};
  for (const auto& args : cases) {
    // Removed before each run, so the second case cannot pass on the log of the first.
    fs::remove(log);
    WriteDevice("PC1", 1, "PC1;joe;2026-12-20 08:00:00;\r\n");
    const auto result = test::RunProgram(dir / "Ingestor", args);
    ASSERT_EQ(result.exitCode, 0) << args.size() << result.out;
    EXPECT_NE(result.out.find("Using folder <" + dir.path() + ">"), std::string::npos) << result.out;
    EXPECT_NE(ReadBytes(log).find("Computer properties successfully updated to DAO database.\n"), std::string::npos)
        << args.size();
    EXPECT_FALSE(Exists(dir / "Results/PC1.csv"));
  }
  EXPECT_EQ(Count("SELECT count(*) FROM AccessLogs"), 2);
}

TEST_P(IngestorProgramTest, AFileThatIsNoDatabaseStopsTheImportWithNothingChanged) {
  if (OnServer()) GTEST_SKIP() << "a damaged database file is the file engine's";
  WriteDevice("PC1", 2, "PC1;joe;2026-12-20 08:00:00;\r\n");
  const std::string good = ReadBytes(dir / kDatabaseFileName);
  // An empty file, a page of bytes that are no database, and the first third of a real one. SQLite
  // itself opens an empty file as a new database, so the refusal of that one has to come from the
  // program's own checks.
  for (const std::string& bytes : {std::string(), std::string(4096, '\x33'), good.substr(0, good.size() / 3)}) {
    WriteBytes(dir / kDatabaseFileName, bytes);
    const auto result = Run({dir.path()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.out.find("\tFATAL ERROR: DAO Exception raised ! Exiting...\n"), std::string::npos);
    EXPECT_NE(result.err.find("UNRECOVERABLE ERROR: DAO Exception"), std::string::npos) << result.err;
    EXPECT_EQ(ReadBytes(dir / kDatabaseFileName), bytes) << "the file is left as it was";
    // The device's files outlast a failed run, so writing them once before the loop serves all
    // three cases.
    EXPECT_TRUE(Exists(dir / "Results/PC1.csv"));
    EXPECT_TRUE(Exists(dir / "AccessLogs/PC1.csv"));
  }
}

TEST_P(IngestorProgramTest, ExportWritesTheSettingsAndTheCatalogThenImports) {
  WriteDevice("PC1", 1, "PC1;joe;2026-12-20 08:00:00;\r\n");
  {
    auto db = DefaultDatabaseEngine().OpenDatabase(location, false, false);
    db->Execute("INSERT INTO Config (Name, intValue, textValue) VALUES ('AAA', 5, 'first')");
    // The two Zed rows have file names that differ only in case, and versions that run against the
    // order of insertion. The third row is not marked for checking and must be left out of the
    // export.
    db->Execute("INSERT INTO Apps (VendorID, Name, Version, Filename, Filesize, CheckForThisApp) "
                "VALUES (1, 'Zed', '2', 'ZZZ.exe', 77, ?), (1, 'Zed', '1', 'zzz.exe', 0, ?), "
                "(1, 'Off', '1', 'aaa.exe', 0, ?)",
                {CDbValue::Bool(true), CDbValue::Bool(true), CDbValue::Bool(false)});
  }
  const auto result = Run({dir.path(), "/EXPORT_CONFIG"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  EXPECT_NE(result.out.find("Exporting configuration Settings to CSV file <" + (dir / "Config.csv") + ">...\n"),
            std::string::npos);
  const std::string config = ReadBytes(dir / "Config.csv");
  // AAA sorts ahead of AutoImport, a setting the store already had, so the start of the file is
  // known exactly.
  EXPECT_TRUE(config.starts_with("AAA;5;first\r\nAutoImport;1;\r\n")) << config;
  const std::string apps = ReadBytes(dir / "Apps.csv");
  EXPECT_EQ(apps.find("aaa.exe"), std::string::npos) << "only the rows marked for checking";
  // Version 1 comes first although "ZZZ" precedes "zzz" in byte order: the file names compare
  // without regard to case, and the version decides between them.
  EXPECT_LT(apps.find(";1;zzz.exe;0\r\n"), apps.find(";2;ZZZ.exe;77\r\n")) << "Filename, then Version order";
  EXPECT_LT(apps.find(";Unknown;"), apps.find(";zzz.exe;"));
  EXPECT_EQ(Count("SELECT count(*) FROM Hardware"), 1) << "then the import ran";
}

// Needs no store, so it is a plain test that runs once and not per engine.
TEST(IngestorProgram, UsageAndWrongArguments) {
  const std::string program = std::string(TREVLO_DIST_DIR) + "Ingestor";
  auto result = test::RunProgram(program, {"/HELP"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_NE(result.out.find("Usage:\n\tIngestor /HELP or -HELP"), std::string::npos);
  // Three folders are too many: the same usage text is printed, but the exit code is 1 where a
  // request for help gives 0.
  result = test::RunProgram(program, {"a/", "b/", "c/"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.out.find("Usage:"), std::string::npos);
}

// A suite of TEST_P tests runs only when it is instantiated with its parameters, which happens
// here.
TREVLO_ON_BOTH_ENGINES(IngestorProgramTest);

}  // namespace
}  // namespace trevlo
