/*
 * Runs CCsvInteract on a temporary folder and checks its return values, the bytes left in the
 * files and the log text. The fixture makes the eight record folders and opens the store on them,
 * so a test starts without files. Many tests write a device with UpdateComputer, then read it
 * back, damage it or hold one of its files, and look at what remains. Log and reporter keep
 * collecting until a test clears them, so a check of the whole log needs a clear after earlier
 * operations. Other tests cover file error texts and exported files read back by the store.
 */
#include "store/CsvInteract.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <chrono>
#include <functional>
#include <thread>

#include "platform/TextFile.h"
#include "store/CsvExport.h"
#include "tests/support/FileHeldElsewhere.h"
#include "tests/support/TempFolder.h"

namespace trevlo {
namespace {

using test::Exists;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// Keeps reported errors for the tests to inspect. Copies are stored, so an entry stays valid after
// the exception it came from is gone.
class RecordingReporter final : public IErrorReporter {
 public:
  void ReportFileException(const CFileException& error) override { files.push_back(error); }
  void ReportException(const std::string& description) override { others.push_back(description); }
  std::vector<CFileException> files;
  std::vector<std::string> others;
};

// GoogleTest builds a new fixture object for each test, so files, log and loaded settings do not
// carry over from one to the next.
class CsvStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder : {csv_folder::kHardware, csv_folder::kLogicalDrives, csv_folder::kResults,
                               csv_folder::kGraphics, csv_folder::kPrinters, csv_folder::kNetwork,
                               csv_folder::kBios, csv_folder::kAccessLogs})
      ::mkdir((dir / folder).c_str(), 0777);
    store.Open(dir.path());
  }
  // The folder constants end in their separator, so folder, ID and extension are simply joined.
  std::string File(const char* folder, const std::string& id = "WKS1") { return dir / (folder + id + ".csv"); }

  TempFolder dir;
  CMemoryDebugLog log;
  RecordingReporter reporter;
  // Members are built in the order of declaration, so log and reporter must stay above the store
  // that is given them.
  CCsvInteract store{log, reporter};
};

// A device with drives, one result and BIOS data. Graphics, printers and network stay empty, so an
// update also has to deal with empty lists.
CComputer Computer() {
  CComputer c;
  c.SetMachineID("WKS1");
  c.OSName = "Linux";
  c.LastCheckDate = "2026-12-20";
  c.UserName = "joe";
  c.Type = 0;
  CLogicalDrive d;
  d.Set("/", "Hard Drive", 1000, 500, "N/A", "ext4", 42);
  // The same drive twice: equal rows must both be written and both be read back.
  c.LogicalDrives = {d, d};
  CAppResult r;
  r.Set(3, "/usr/bin/", "bash", 1234, "");
  c.Results = {r};
  c.BIOS.Set("Maker", "Model", "SN", "Desktop", "Vendor", "1.0", "2020-01-01");
  return c;
}

TEST_F(CsvStoreTest, SettingsLoadStopsAtTheFirstLineWithoutTwoSeparators) {
  // The text value is all that follows the second separator, so the Processes row gives "a;b". The
  // blank line has no separator and ends the load.
  WriteBytes(dir / kConfigCsv, "Frequency;7;whatever;more\r\nProcesses;1;a;b\r\n\r\nVisible;0;\r\n");
  // The load fails, yet the rows ahead of the bad line have already taken effect.
  EXPECT_FALSE(store.LoadSettings());
  EXPECT_EQ(store.GetFrequency(), 7);
  EXPECT_EQ(store.GetProcesses(), "a;b");
  EXPECT_TRUE(store.IsVisible()) << "rows after the blank line are not read";
  // After a bad line the log gets neither an OK nor a reason.
  EXPECT_EQ(log.Text(), "Loading Trevlo Inventory Settings from CSV Database...");

  // Setting names match in any letter case, and a last row without a line end still counts.
  WriteBytes(dir / kConfigCsv, "visible;0;\r\nFrequency;3;");
  log.Clear();
  EXPECT_TRUE(store.LoadSettings());
  EXPECT_FALSE(store.IsVisible());
  EXPECT_EQ(store.GetFrequency(), 3);
  EXPECT_EQ(log.Text(), "Loading Trevlo Inventory Settings from CSV Database...OK.\n");

  std::filesystem::remove(dir / kConfigCsv);
  EXPECT_FALSE(store.LoadSettings());
}

TEST_F(CsvStoreTest, CatalogLoadNeedsFourSeparatorsOnEveryLine) {
  WriteBytes(dir / kAppsCsv, "1;Unknown application;;Unknown;0\r\n12;Word;2000;winword.exe;0\r\n13;Tool;1;tool.exe;1500\r\n");
  CApplicationList list;
  EXPECT_TRUE(store.LoadApplications(list));
  // Three rows give two entries: the Unknown row is kept out of the list and supplies the unknown
  // application's ID instead.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].AppID, 12);
  EXPECT_EQ(list[0].Filesize, 0);
  EXPECT_EQ(list[1].Filesize, 1500);
  EXPECT_EQ(store.GetUnknownAppID(), 1);
  // The catalog size 0 matches any file size, here 999.
  EXPECT_NE(list.FindByFile("WINWORD.EXE", 999), nullptr);

  // The second row has three separators, one too few, which fails the whole load.
  WriteBytes(dir / kAppsCsv, "12;Word;2000;winword.exe;0\r\n13;Tool;1;tool.exe\r\n");
  CApplicationList broken;
  EXPECT_FALSE(store.LoadApplications(broken));
}

// Config.csv and Apps.csv are edited and exported on Windows too: a byte
// order mark in front of the first row is no part of it, and a line that is
// not UTF-8 is Windows-1252, as in the record files.
TEST_F(CsvStoreTest, SettingsAndCatalogAreReadLikeTheRecords) {
  // The literal is split after the mark because a hex escape takes all hex digits that follow:
  // without the split, the F of Frequency would become part of \xBF.
  WriteBytes(dir / kConfigCsv, "\xEF\xBB\xBF" "Frequency;5;\r\nProcesses;1;caf\xE9.exe\r\nVisible;0;\r\n");
  ASSERT_TRUE(store.LoadSettings());
  EXPECT_EQ(store.GetFrequency(), 5) << "the first row";
  EXPECT_EQ(store.GetProcesses(), "caf\xC3\xA9.exe");
  EXPECT_FALSE(store.IsVisible());

  WriteBytes(dir / kAppsCsv, "\xEF\xBB\xBF" "1;Unknown;;Unknown;0\r\n2;Caf\xE9 Editor;1;editor.exe;0\r\n"
                             "3;Word;2000;winword.exe;0\r\n");
  CApplicationList list;
  ASSERT_TRUE(store.LoadApplications(list));
  EXPECT_EQ(store.GetUnknownAppID(), 1) << "the first row";
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].Name, "Caf\xC3\xA9 Editor");
  EXPECT_EQ(list[1].Name, "Word") << "UTF-8 lines stay as they are";

  // Only the first line can carry the mark.
  WriteBytes(dir / kConfigCsv, "Visible;1;\r\n\xEF\xBB\xBF" "Frequency;9;\r\n");
  // The second row has its two separators, so the load succeeds, but with the mark's bytes in
  // front its name is not taken as Frequency and the 9 is ignored.
  ASSERT_TRUE(store.LoadSettings());
  EXPECT_EQ(store.GetFrequency(), 5);
}

TEST_F(CsvStoreTest, LastInventoryDateComesFromTheTwelfthField) {
  // In the first row the IP is field 10, the time field 11 and the date field 12. An empty twelfth
  // field, a short row and an empty file all give 1900-01-01 with the same message.
  const struct {
    const char* content;
    const char* expected;
    const char* logTail;
  } cases[] = {
      {"WKS1;os;v;c;cpu;s;1;2;3;ip;00:00:01;2026-12-01;joe;0;d\r\n", "2026-12-01", "OK.\n"},
      {"WKS1;os;v;c;cpu;s;1;2;3;ip;00:00:01;;joe;0;d\r\n", "1900-01-01",
       "Failed because bad date format ! Using 1900-1-1 as Last Inventory Date.\n"},
      {"WKS1;os;v\r\n", "1900-01-01", "Failed because bad date format ! Using 1900-1-1 as Last Inventory Date.\n"},
      {"", "1900-01-01", "Failed because bad date format ! Using 1900-1-1 as Last Inventory Date.\n"},
  };
  for (const auto& c : cases) {
    WriteBytes(File(csv_folder::kHardware), c.content);
    log.Clear();
    EXPECT_EQ(FormatDate(store.GetLastInventoryDate("WKS1")), c.expected) << c.content;
    EXPECT_EQ(log.Text(), std::string("\tLoading Last Inventory Date from CSV Database...") + c.logTail);
  }
  log.Clear();
  // A device without a Hardware file also gets a date rather than an error, but the log names a
  // different reason.
  EXPECT_EQ(store.GetLastInventoryDate("NEVERSEEN"), kNeverDate);
  EXPECT_NE(log.Text().find("Failed because CSV file for Computer does not exist !"), std::string::npos);
}

TEST_F(CsvStoreTest, UpdateWritesTheSevenFilesInTheirFormats) {
  ASSERT_TRUE(store.UpdateComputer(Computer()));
  // Numbers that were not set are written as -1 and the unset time as 00:00:00; the check date
  // lands in field 12, where GetLastInventoryDate looks for it.
  EXPECT_EQ(ReadBytes(File(csv_folder::kHardware)), "WKS1;Linux;;;;;0;-1;-1;;00:00:00;2026-12-20;joe;0;\r\n");
  EXPECT_EQ(ReadBytes(File(csv_folder::kLogicalDrives)),
            "WKS1;/;Hard Drive;1000;500;N/A;ext4;42\r\nWKS1;/;Hard Drive;1000;500;N/A;ext4;42\r\n");
  EXPECT_EQ(ReadBytes(File(csv_folder::kResults)), "WKS1;3;/usr/bin/;bash;1234;\r\n");
  // An empty list still gets its file. LoadComputer depends on that, since it stops deleting at a
  // missing Graphics file.
  EXPECT_EQ(ReadBytes(File(csv_folder::kGraphics)), "");
  EXPECT_EQ(ReadBytes(File(csv_folder::kPrinters)), "");
  EXPECT_EQ(ReadBytes(File(csv_folder::kNetwork)), "");
  // The columns do not follow the argument order of BIOS.Set: the serial number comes first, the
  // maker fifth and the machine type last.
  EXPECT_EQ(ReadBytes(File(csv_folder::kBios)), "WKS1;SN;Model;1.0;2020-01-01;Maker;Vendor;Desktop\r\n");
  // The log also fixes the order of writing, with Hardware first, Logical Drives second and the
  // applications after the adapters and printers. The tests of interrupted updates rely on it.
  EXPECT_EQ(log.Text(),
            "Updating Computer properties to CSV database...\n"
            "\tUpdate Hardware informations to CSV database...OK.\n"
            "\tUpdating Logical Drives informations to CSV database...OK.\n"
            "\tUpdating Graphic Adapter(s) informations to CSV database...OK.\n"
            "\tUpdating Printer(s) informations to CSV database...OK.\n"
            "\tUpdating Network Adapter(s) informations to CSV database...OK.\n"
            "\tUpdating detected Application(s) to CSV database...OK.\n"
            "\tUpdating BIOS informations to CSV database...OK.\n"
            "Computer properties successfully updated to CSV database.\n");

  CComputer second = Computer();
  second.Results.clear();
  ASSERT_TRUE(store.UpdateComputer(second));
  EXPECT_EQ(ReadBytes(File(csv_folder::kResults)), "") << "files are replaced, not appended to";
}

TEST_F(CsvStoreTest, AMissingFolderStopsTheUpdateAfterTheFilesBeforeIt) {
  // The folder is still empty here, which std::filesystem::remove needs to delete it.
  std::filesystem::remove(dir / "LogicalDrives");
  EXPECT_FALSE(store.UpdateComputer(Computer()));
  // Hardware is written before the drives and is not taken back; Results would have come later and
  // is not created.
  EXPECT_TRUE(Exists(File(csv_folder::kHardware)));
  EXPECT_FALSE(Exists(File(csv_folder::kResults)));
  EXPECT_TRUE(log.Text().ends_with(
      "\tUpdating Logical Drives informations to CSV database...Computer properties update to CSV database canceled !\n"));
}

// The import tool reads a computer under its LogicalDrives file's lock: while
// an update writes any file, that lock is the writer's.
TEST_F(CsvStoreTest, TheListingIsHeldWhileEveryFileOfAnUpdateIsWritten) {
  // The listing must exist before the probed update. Otherwise the probe could fail to open it for
  // another reason than the lock, which counts as a failure below.
  ASSERT_TRUE(store.UpdateComputer(Computer()));
  // Uses the store's own log calls as a hook into the running update: each step message makes it
  // try to open the listing, and the steps at which the lock was not in force are collected.
  class CProbingLog final : public IDebugLog {
   public:
    explicit CProbingLog(std::string listing) : m_listing(std::move(listing)) {}
    void Write(std::string_view text) override {
      // Step messages start with a tab. The update's opening and closing lines do not, and the
      // lock is not demanded there.
      if (!text.starts_with("\t")) return;
      CTextFileReader reader;
      CFileException error;
      // Just a sharing violation proves the lock. The probe runs in the writer's own process, so
      // the lock has to work between two opens of one process as well.
      if (reader.Open(m_listing, &error) || error.m_cause != CFileException::sharingViolation)
        readable.push_back(std::string(text));
    }
    std::vector<std::string> readable;

   private:
    std::string m_listing;
  } probe(File(csv_folder::kLogicalDrives));
  CCsvInteract probed(probe, reporter);
  probed.Open(dir.path());
  ASSERT_TRUE(probed.UpdateComputer(Computer()));
  EXPECT_EQ(probe.readable, std::vector<std::string>{}) << "the listing could be read while these files were written";
}

TEST_F(CsvStoreTest, AFileLockedByAReaderKeepsItsPreviousContent) {
  ASSERT_TRUE(store.UpdateComputer(Computer()));
  const std::string before = ReadBytes(File(csv_folder::kResults));
  // This reader stays open to the end of the test and keeps its lock during the update.
  CTextFileReader reader;
  ASSERT_TRUE(reader.Open(File(csv_folder::kResults)));
  CComputer changed = Computer();
  // With no results left, an update that got through, or one that emptied the file before it had
  // the lock, would leave an empty file and fail the comparison.
  changed.Results.clear();
  EXPECT_FALSE(store.UpdateComputer(changed));
  EXPECT_EQ(ReadBytes(File(csv_folder::kResults)), before);
}

// Another process holds the file (a writer while the file is read, a reader
// while it is written): a file error, a sharing violation, not a missing file.
TEST_F(CsvStoreTest, AFileAnotherProcessHoldsIsASharingViolation) {
  ASSERT_TRUE(store.UpdateComputer(Computer()));
  const struct {
    std::string path;
    // True holds the file as a writer does, false as a reader does. A reader's hold is enough to
    // stop an update.
    bool holdForWriting;
    std::function<void()> operation;
    std::string logTail;
  } cases[] = {
      {File(csv_folder::kHardware), true, [&] { EXPECT_EQ(store.GetLastInventoryDate("WKS1"), kNeverDate); },
       "\tLoading Last Inventory Date from CSV Database...Failed because CSV Exception ! Using 1900-1-1 as Last "
       "Inventory Date.\n"},
      {dir / kConfigCsv, true, [&] { EXPECT_FALSE(store.LoadSettings()); },
       "Loading Trevlo Inventory Settings from CSV Database...Failed because CSV Exception !\n"},
      {File(csv_folder::kBios), true,
       [&] {
         CBiosData bios;
         EXPECT_FALSE(store.ReadBiosFile(File(csv_folder::kBios), bios));
         // A failed ASSERT returns from this lambda alone, and it compiles because the lambda
         // returns void. The count is 1 because the loop clears the reporter before each
         // operation.
         ASSERT_EQ(reporter.files.size(), 1u);
         EXPECT_EQ(reporter.files[0].m_cause, CFileException::sharingViolation);
       },
       "Failed because CSV Exception !\n"},
      {File(csv_folder::kResults), false, [&] { EXPECT_FALSE(store.UpdateComputer(Computer())); },
       "\tUpdating detected Application(s) to CSV database...Failed because CSV Exception !\n"
       "Computer properties update to CSV database canceled !\n"},
      {File(csv_folder::kAccessLogs), true,
       [&] {
         CAccessLog entry;
         entry.MachineID = "WKS1";
         EXPECT_FALSE(store.AddAccessLog(entry));
       },
       "Failed because CSV Exception !\n"},
  };
  for (const auto& c : cases) {
    WriteBytes(dir / kConfigCsv, "Frequency;1;\r\n");
    // UpdateComputer writes no access log, so that case needs an empty file made first to have
    // something to hold.
    if (!Exists(c.path)) WriteBytes(c.path, "");
    test::FileHeldElsewhere held(c.path, c.holdForWriting);
    EXPECT_TRUE(held.Held()) << c.path;
    log.Clear();
    reporter.files.clear();
    c.operation();
    // The tail alone is compared, since an update logs the steps that succeeded before it reached
    // the held file.
    EXPECT_TRUE(log.Text().ends_with(c.logTail)) << log.Text();
  }
}

// The import tool holds a device's files for a moment (its listing while it
// reads the device, its access log while it takes it aside): an agent that
// writes then waits for it instead of failing, and loses nothing.
TEST_F(CsvStoreTest, AFileHeldForAMomentIsWaitedFor) {
  ASSERT_TRUE(store.UpdateComputer(Computer()));
  CAccessLog entry{"WKS1", "joe", "2026-12-20 08:00:00", ""};
  ASSERT_TRUE(store.AddAccessLog(entry));
  const struct {
    std::string path;
    bool holdForWriting;
    std::function<bool()> operation;
  } cases[] = {
      {File(csv_folder::kLogicalDrives), false, [&] { return store.UpdateComputer(Computer()); }},
      {File(csv_folder::kAccessLogs), true, [&] { return store.AddAccessLog(entry); }},
  };
  for (const auto& c : cases) {
    test::FileHeldElsewhere held(c.path, c.holdForWriting);
    ASSERT_TRUE(held.Held()) << c.path;
    // The release has to come from a second thread, because this one is waiting inside the store.
    // The store must be willing to wait longer than the 300 ms.
    std::thread release([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      held.Release();
    });
    // An ASSERT here would return before the join, and destroying a thread that is still joinable
    // ends the whole program.
    EXPECT_TRUE(c.operation()) << c.path << ": " << log.Text();
    release.join();
  }
  // One line from before the hold and one written during it: waiting neither drops the entry nor
  // writes it twice.
  EXPECT_EQ(ReadBytes(File(csv_folder::kAccessLogs)),
            "WKS1;joe;2026-12-20 08:00:00;\r\nWKS1;joe;2026-12-20 08:00:00;\r\n");
}

TEST_F(CsvStoreTest, AComputerNameThatIsNotAFileNameIsRefused) {
  for (const char* id : {"../escape", "a/b", "..", "x\\y"}) {
    CComputer c = Computer();
    // Assigned to the member directly, not through SetMachineID as in Computer().
    c.MachineID = id;
    log.Clear();
    EXPECT_FALSE(store.UpdateComputer(c)) << id;
    EXPECT_NE(log.Text().find("cannot be used as a CSV file name"), std::string::npos) << id;
    CAccessLog entry{id, "joe", "2026-12-20 10:00:00", ""};
    EXPECT_FALSE(store.AddAccessLog(entry));
    EXPECT_EQ(store.GetLastInventoryDate(id), kNeverDate);
    CComputer loaded;
    loaded.MachineID = id;
    EXPECT_FALSE(store.LoadComputer(loaded));
  }
  // Joined to a record folder, "../escape" would lead to Hardware/../escape.csv, which is this
  // path in the folder's root.
  EXPECT_FALSE(Exists(dir / "escape.csv"));
  // The walk is recursive, so a file left inside one of the folders would raise the count above
  // eight.
  EXPECT_EQ(std::distance(std::filesystem::recursive_directory_iterator(dir.path()),
                          std::filesystem::recursive_directory_iterator()),
            8)
      << "nothing but the eight folders";
}

TEST_F(CsvStoreTest, AccessLogLinesAreAppended) {
  CAccessLog entry{"WKS1", "joe", "2026-12-20 08:00:00", ""};
  ASSERT_TRUE(store.AddAccessLog(entry));
  entry.UserID = "ann";
  ASSERT_TRUE(store.AddAccessLog(entry));
  EXPECT_EQ(ReadBytes(File(csv_folder::kAccessLogs)),
            "WKS1;joe;2026-12-20 08:00:00;\r\nWKS1;ann;2026-12-20 08:00:00;\r\n");
  // Adding a log line does not create a missing folder; it fails.
  std::filesystem::remove_all(dir / "AccessLogs");
  EXPECT_FALSE(store.AddAccessLog(entry));
}

TEST_F(CsvStoreTest, LoadComputerReadsTheTreeAndDeletesWhatItMoved) {
  ASSERT_TRUE(store.UpdateComputer(Computer()));
  CComputer loaded;
  loaded.MachineID = "WKS1";
  // Drops the update's messages, so that starts_with below sees the beginning of the load.
  log.Clear();
  ASSERT_TRUE(store.LoadComputer(loaded));
  EXPECT_EQ(loaded.LastCheckDate, "2026-12-20");
  EXPECT_EQ(loaded.LogicalDrives.size(), 2u);
  ASSERT_EQ(loaded.Results.size(), 1u);
  EXPECT_EQ(loaded.Results[0].Filename, "bash");
  EXPECT_EQ(loaded.BIOS.SerialNumber, "SN");
  EXPECT_TRUE(Exists(File(csv_folder::kHardware))) << "the Hardware file carries the last check date";
  // These six files are gone after a successful load, so a second load of the same device would
  // lack its drives.
  for (const char* folder : {csv_folder::kLogicalDrives, csv_folder::kGraphics, csv_folder::kPrinters,
                             csv_folder::kNetwork, csv_folder::kResults, csv_folder::kBios})
    EXPECT_FALSE(Exists(File(folder))) << folder;
  EXPECT_TRUE(log.Text().starts_with("Loading Computer properties from CSV database...\n"
                                     "\tReading Hardware informations from CSV file <" +
                                     File(csv_folder::kHardware) + ">...OK.\n"));
  EXPECT_TRUE(log.Text().ends_with("Computer properties successfully loaded from CSV database.\n"));
}

TEST_F(CsvStoreTest, LoadComputerWithoutGraphicsFileStopsDeletingThere) {
  ASSERT_TRUE(store.UpdateComputer(Computer()));
  std::filesystem::remove(File(csv_folder::kGraphics));
  CComputer loaded;
  loaded.MachineID = "WKS1";
  // A missing Graphics file does not fail the load, and Results is still read. It affects the
  // deleting alone: LogicalDrives is deleted before Graphics is reached, the four below would
  // follow and therefore stay.
  ASSERT_TRUE(store.LoadComputer(loaded));
  EXPECT_EQ(loaded.Results.size(), 1u);
  EXPECT_FALSE(Exists(File(csv_folder::kLogicalDrives)));
  for (const char* folder : {csv_folder::kPrinters, csv_folder::kNetwork, csv_folder::kResults, csv_folder::kBios})
    EXPECT_TRUE(Exists(File(folder))) << folder;
}

TEST_F(CsvStoreTest, LoadComputerNeedsHardwareAndDrives) {
  CComputer loaded;
  loaded.MachineID = "WKS1";
  EXPECT_FALSE(store.LoadComputer(loaded));
  // Two fields are too few for a Hardware row. The empty listing beside it is there to show that a
  // failed load leaves it in place.
  WriteBytes(File(csv_folder::kHardware), "WKS1;broken\r\n");
  WriteBytes(File(csv_folder::kLogicalDrives), "");
  log.Clear();
  EXPECT_FALSE(store.LoadComputer(loaded));
  EXPECT_NE(log.Text().find("Failed because bad CSV format !\nComputer properties load from CSV database canceled !\n"),
            std::string::npos);
  EXPECT_TRUE(Exists(File(csv_folder::kLogicalDrives))) << "nothing is deleted after a failed load";
}

TEST_F(CsvStoreTest, ReadErrorsOfRecordReadersAreReported) {
  // A folder in place of the file opens but cannot be read.
  ::mkdir(File(csv_folder::kHardware).c_str(), 0777);
  CComputer loaded;
  loaded.MachineID = "WKS1";
  EXPECT_FALSE(store.LoadComputer(loaded));
  // A read error goes to the reporter with the file's path and to the log as well.
  ASSERT_EQ(reporter.files.size(), 1u);
  EXPECT_EQ(reporter.files[0].m_strFileName, File(csv_folder::kHardware));
  EXPECT_NE(log.Text().find("Failed because CSV Exception !\n"), std::string::npos);
}

TEST_F(CsvStoreTest, BiosFileReaderKeepsTheLastGoodLine) {
  const std::string path = dir / "bios-line.csv";
  // Five fields are enough for a line. The second line replaces the first as a whole: its missing
  // machine type becomes N/A and does not keep Tower.
  WriteBytes(path, "A;SN1;M1;V1;D1;S1;B1;Tower\r\nB;SN2;M2;V2;D2\r\n");
  CBiosData bios;
  ASSERT_TRUE(store.ReadBiosFile(path, bios));
  EXPECT_EQ(bios.SerialNumber, "SN2");
  EXPECT_EQ(bios.MachineType, "N/A");

  // The second line is too short, so the result is false, but the values of the good line before
  // it remain.
  WriteBytes(path, "A;SN1;M1;V1;D1\r\nB;bad\r\n");
  log.Clear();
  EXPECT_FALSE(store.ReadBiosFile(path, bios));
  EXPECT_EQ(bios.SerialNumber, "SN1");
  EXPECT_TRUE(log.Text().ends_with("Failed because bad CSV format !\n"));

  log.Clear();
  EXPECT_FALSE(store.ReadBiosFile(dir / "none.csv", bios));
  // A missing file clears the data: the SN1 of the previous read must not survive.
  EXPECT_EQ(bios.SerialNumber, "");
  EXPECT_EQ(log.Text(), "\tReading BIOS informations from CSV file <" + (dir / "none.csv") +
                            ">...Failed because file does not exist !\n");
}

TEST(FileErrorReport, FillsNameCauseAndOsError) {
  // %1 is the file name, %2 the text of the cause and %3 the OS error number, while the
  // exception's constructor takes cause, number and name.
  const std::string text = "File %1: %2 (OS error %3)";
  EXPECT_EQ(FormatFileErrorReport(text, CFileException(CFileException::diskFull, 28, "/x/Results/A.csv")),
            "File /x/Results/A.csv: The disk is full (OS error 28)");
  EXPECT_EQ(FormatFileErrorReport(text, CFileException(CFileException::sharingViolation, 11, "f")),
            "File f: There was a sharing violation (OS error 11)");
  EXPECT_STREQ(FileErrorCauseText(CFileException::genericException), "An unspecified error occurred");
  EXPECT_STREQ(FileErrorCauseText(CFileException::endOfFile), "The end of file was reached");
}

// The two files agents read, exported from values holding line breaks and
// ";": every row stays one row with its fields in place, and an agent's
// reading of both goes to the end.
TEST_F(CsvStoreTest, ExportedSettingsAndCatalogWithLineBreaksReadBackWhole) {
  ASSERT_TRUE(WriteConfigCsv(dir / kConfigCsv, {{"ExcludeFolder", "1", "/x\r\n/y;z"}, {"Frequency", "7", ""}}));
  ASSERT_TRUE(WriteAppsCsv(dir / kAppsCsv, {{"1", "Unknown", "", "Unknown", "0"},
                                           {"5", "Ed;it\nor", "1\r\n", "ed;it\r\n.exe", "0"},
                                           {"6", "Shell", "5", "bash", "0"}}));
  // Each line break character becomes one blank, so CR LF gives two. The ";" can stay here because
  // the text value runs to the end of its line.
  EXPECT_EQ(ReadBytes(dir / kConfigCsv), "ExcludeFolder;1;/x  /y;z\r\nFrequency;7;\r\n");
  ASSERT_TRUE(store.LoadSettings()) << log.Text();
  EXPECT_EQ(store.GetFrequency(), 7);
  EXPECT_EQ(store.GetExcludeFolder(), "/x  /y;z") << "the text value is the rest of its line";
  CApplicationList list;
  ASSERT_TRUE(store.LoadApplications(list)) << log.Text();
  ASSERT_EQ(list.size(), 2u);
  // bash was exported after the other entry but comes first in the list, which ends up in file
  // name order.
  EXPECT_EQ(list[0].Filename, "bash");
  // A catalog row is split at each ";", so one inside a value is exported as a comma: "Ed;it\nor"
  // becomes "Ed,it or".
  EXPECT_EQ(list[1].Name, "Ed,it or");
  EXPECT_EQ(list[1].Filename, "ed,it  .exe");
  EXPECT_EQ(list[1].Version, "1  ");
  EXPECT_TRUE(list.IsInFileNameOrder());
}

// A device's files under another spelling of its name than the one asked
// for are its files: ".CSV", other letter case, a name in Windows-1252.
TEST_F(CsvStoreTest, ADeviceIsOneDeviceUnderEverySpellingOfItsFileNames) {
  CComputer c = Computer();
  ASSERT_TRUE(store.UpdateComputer(c));
  // Three of the seven files get the other spelling, and the rest keep WKS1, so the device's files
  // are found under mixed names.
  for (const char* folder : {csv_folder::kHardware, csv_folder::kLogicalDrives, csv_folder::kBios})
    std::filesystem::rename(File(folder), dir / (std::string(folder) + "wks1.CSV"));
  WriteBytes(dir / (std::string(csv_folder::kLogicalDrives) + "CAF\xC9.csv"), "CAF\xC9;/;Hard Drive;1;1;;ext4;1\r\n");
  WriteBytes(dir / (std::string(csv_folder::kHardware) + "CAF\xC9.csv"), "CAF\xC9;Windows;;;;;1;1;1;;;2026-12-20;joe;0;\r\n");
  // A second listing that differs from CAF\xC9.csv in letter case alone; the two must count as one
  // device.
  WriteBytes(dir / (std::string(csv_folder::kLogicalDrives) + "caf\xC9.csv"), "caf\xC9;/;Hard Drive;1;1;;ext4;1\r\n");
  EXPECT_EQ(CsvDevicesIn(dir.path()), (std::vector<std::string>{"CAF\u00C9", "wks1"}))
      << "one device per name, letter case ignored, as UTF-8";

  CCsvInteract reader{log, reporter};
  reader.Open(dir.path());
  CComputer back;
  back.MachineID = "WKS1";
  ASSERT_TRUE(reader.ReadComputer(back)) << log.Text();
  EXPECT_EQ(back.LogicalDrives.size(), 2u);
  EXPECT_EQ(back.BIOS.SerialNumber, "SN");
  EXPECT_EQ(reader.GetLastInventoryDate("WKS1"), Date{std::chrono::sys_days{std::chrono::year{2026} / 12 / 20}});
  CComputer cafe;
  // Asked for in UTF-8, where the last letter takes two bytes, while the file name on disk holds
  // it as the single byte C9.
  cafe.MachineID = "CAF\u00C9";
  ASSERT_TRUE(reader.ReadComputer(cafe)) << log.Text();
  EXPECT_EQ(cafe.OSName, "Windows");
  // Each of the two listings has one row, so a result of 2 would mean that they had been added
  // together.
  EXPECT_EQ(cafe.LogicalDrives.size(), 1u);
}

}  // namespace
}  // namespace trevlo
