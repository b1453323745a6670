// A shared installation made by TrevloSetup --group, written by the real
// agent run as real users of the group, each with a restrictive umask, on
// one computer and then on another (a private host name): every logon and
// every inventory is stored, in the database and in the CSV tree. And a
// database the agent cannot write sends it to the CSV tree.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "store/CsvInteract.h"
#include "store/DaoInteract.h"
#include "tests/support/CsvFields.h"
#include "tests/support/RunProgram.h"
#include "tests/support/SystemUsers.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TableFolders.h"

namespace trevlo {
namespace {

namespace fs = std::filesystem;
using test::Exists;
using test::ReadBytes;
using test::WriteBytes;

using test::kTableFolders;

// Every folder is excluded from the software scan, and every start takes the
// inventory: the runs stay quick and each one writes every table.
constexpr const char* kQuickSettings = "Error;1;\r\nExcludeFolder;1;/\r\nFrequency;0;\r\nVisible;0;\r\n";

struct FileFacts {
  gid_t group = 0;
  mode_t mode = 0;
};

// Uses lstat, so a symbolic link is described itself and not its target. Only the permission bits
// and the set-id and sticky bits are kept: a regular file's 0100664 becomes 0664. A missing file
// gives group 0 and mode 0.
FileFacts FactsOf(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return {};
  return {info.st_gid, info.st_mode & 07777};
}

// A final newline adds no empty line, so the size is the number of records. A carriage return
// before the newline stays in the line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The index counts from 0. A line that is too short gives an empty string, so a missing file or
// field fails a comparison with a user's name instead of reading past the end.
std::string Field(const std::string& line, size_t index) {
  const std::vector<std::string> fields = test::CsvFields(line);
  return index < fields.size() ? fields[index] : std::string();
}

class SharedStoreTest : public ::testing::Test {
 protected:
  // The skip and every failed assertion leave SetUp early, and the test body then does not run.
  // The share is made by the real TrevloSetup from the copied program files, so its groups and
  // modes are those of a real installation.
  void SetUp() override {
    if (const std::string why = test::CanMakeUsers(); !why.empty()) GTEST_SKIP() << why;
    ASSERT_TRUE(group.made()) << group.error();
    ASSERT_TRUE(first.made()) << first.error();
    ASSERT_TRUE(second.made()) << second.error();
    // The users reach the share through the test's folder.
    ::chmod(top.path().c_str(), 0755);
    fs::create_directory(share);
    for (const char* file : {"TrevloInventory", "libHostFacts.so"})
      fs::copy_file(std::string(TREVLO_DIST_DIR) + file, share + file);
    const auto made = test::RunProgram(std::string(TREVLO_DIST_DIR) + "TrevloSetup", {"--group", group.name(), share},
                                       {"TREVLO_ADMIN_PASSWORD=s3cret"});
    ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
    // The same quick settings go into the database and, below, into the CSV file, so a run behaves
    // alike whichever store it ends on.
    Database()->Execute("UPDATE Config SET intValue = 0 WHERE Name IN ('Frequency', 'Visible')");
    Database()->Execute("UPDATE Config SET intValue = 1, textValue = '/' WHERE Name = 'ExcludeFolder'");
    WriteBytes(share + kConfigCsv, kQuickSettings);
  }

  std::unique_ptr<IDatabase> Database() {
    return DefaultDatabaseEngine().OpenDatabase(share + kDatabaseFileName, false, false);
  }
  // The query must have exactly one placeholder, which takes the machine ID, and return its number
  // in the first column.
  long Count(const std::string& sql, const std::string& machineID) {
    return FieldToInt(Database()->OpenRecordset(sql, {CDbValue::Text(machineID)})->GetField(size_t{0}));
  }
  std::string UserOfHardwareRow(const std::string& machineID) {
    auto rows = Database()->OpenRecordset("SELECT UserName FROM Hardware WHERE MachineID = ?",
                                          {CDbValue::Text(machineID)});
    return rows->IsEOF() ? "<none>" : FieldToText(rows->GetField(size_t{0}));
  }
  std::string TableFile(const char* folder, const std::string& machineID) {
    return share + folder + "/" + machineID + ".csv";
  }
  // The display variables are empty, so that the agent does not find the desktop of whoever runs
  // the suite.
  test::ProgramResult Agent(const test::RunAs& as, std::vector<std::string> arguments) {
    return test::RunProgramAs(as, share + "TrevloInventory", arguments, {"DISPLAY=", "WAYLAND_DISPLAY=", "LANG=C"});
  }

  // Two users log on at one computer, then both at another one.
  void TwoUsersOnTwoComputers(bool csv) {
    // The two logons on one host must stay next to each other, as the expected counts follow from
    // the position. The umasks are swapped between the hosts: on the first the strict user creates
    // the files and the other must still write them, on the second the strict user comes to files
    // that exist.
    const struct {
      const test::TestUser* user;
      std::string host;
      std::string umask;
    } logons[] = {{&first, hostA, "077"}, {&second, hostA, "022"}, {&first, hostB, "022"}, {&second, hostB, "077"}};
    for (size_t i = 0; i < std::size(logons); ++i) {
      const auto& logon = logons[i];
      const std::string what = logon.user->name() + " on " + logon.host + " with umask " + logon.umask;
      const auto result = Agent({logon.user, logon.umask, logon.host, {}}, csv ? std::vector<std::string>{"-debug", "-csv"}
                                                                                 : std::vector<std::string>{"-debug"});
      ASSERT_EQ(result.exitCode, 0) << what << "\n" << result.err;
      // The number of logons so far on this host: 1, 2, 1, 2 for positions 0 to 3.
      const long logonsHere = static_cast<long>(i % 2) + 1;
      // Both users of a computer append to its one debug log beside the program.
      const std::string log = ReadBytes(share + logon.host + ".log");
      long sessions = 0;
      for (size_t at = log.find("starting DEBUG session"); at != std::string::npos;
           at = log.find("starting DEBUG session", at + 1))
        ++sessions;
      EXPECT_EQ(sessions, logonsHere) << what << "\n" << result.err;
      // With umask 077 a plainly created file would lose its group bits, and the second user could
      // not append to it.
      EXPECT_EQ(FactsOf(share + logon.host + ".log").mode & 0660, 0660u) << what;
      if (csv) {
        // The access log grows by one line for each logon, the newest last, whereas the Hardware
        // file is read as a single record that names the latest user.
        const std::vector<std::string> access = Lines(ReadBytes(TableFile("AccessLogs", logon.host)));
        ASSERT_EQ(static_cast<long>(access.size()), logonsHere) << what;
        EXPECT_EQ(Field(access.back(), 1), logon.user->name()) << what;
        EXPECT_EQ(Field(ReadBytes(TableFile("Hardware", logon.host)), 12), logon.user->name()) << what;
        for (const char* folder : kTableFolders) {
          const std::string path = TableFile(folder, logon.host);
          const FileFacts facts = FactsOf(path);
          EXPECT_TRUE(Exists(path)) << what << ": " << path;
          EXPECT_EQ(facts.group, group.gid()) << what << ": " << path;
          EXPECT_EQ(facts.mode & 0660, 0660u) << what << ": " << path << " " << std::oct << facts.mode;
          // A leftover temporary file would mean that a table's replacement was not completed.
          EXPECT_FALSE(Exists(path + ".tmp")) << what;
        }
      } else {
        EXPECT_EQ(Count("SELECT count(*) FROM AccessLogs WHERE MachineID = ?", logon.host), logonsHere) << what;
        EXPECT_EQ(UserOfHardwareRow(logon.host), logon.user->name()) << what;
        for (const char* table : {"BIOS", "LogicalDrives", "Network"})
          EXPECT_GE(Count(std::string("SELECT count(*) FROM ") + table + " WHERE MachineID = ?", logon.host), 1)
              << what << ": " << table;
        EXPECT_FALSE(Exists(TableFile("AccessLogs", logon.host))) << what << ": nothing went to the CSV tree";
        // A journal still there after the run would mean a transaction that was not finished.
        EXPECT_FALSE(Exists(share + kDatabaseFileName + "-journal")) << what;
      }
    }
  }

  test::TempFolder top;
  // The order of these members matters: the share lies in the temporary folder, and the users are
  // made with a pointer to the group. Destruction runs backwards, so the users go before their
  // group and the folder goes last.
  const std::string share = top / "share/";
  test::TestGroup group{test::UniqueName("trvg")};
  test::TestUser first{test::UniqueName("trva"), {&group}};
  test::TestUser second{test::UniqueName("trvb"), {&group}};
  const std::string hostA = test::UniqueName("trvpca");
  const std::string hostB = test::UniqueName("trvpcb");
};

TEST_F(SharedStoreTest, EveryLogonAndInventoryOfTwoUsersOnTwoComputersReachesTheDatabase) {
  TwoUsersOnTwoComputers(false);
}

TEST_F(SharedStoreTest, EveryLogonAndInventoryOfTwoUsersOnTwoComputersReachesTheCsvTree) {
  TwoUsersOnTwoComputers(true);
}

// A database the agent may read but not write is not opened: the run goes
// to the CSV tree and the database stays as it was.
TEST_F(SharedStoreTest, ADatabaseTheAgentCannotWriteSendsItToTheCsvTree) {
  const std::string database = share + kDatabaseFileName;
  // Each case blocks writing in a different way. The folder mode applies to the share itself and
  // not to the table folders below it, so CSV files can still be made in those when no journal can
  // be made beside the database.
  const struct {
    const char* name;
    mode_t databaseMode;
    mode_t folderMode;
    bool readOnlyMount;
  } cases[] = {
      {"read-only database file", 0444, 02775, false},
      {"read-only folder: no journal can be made", 0664, 02555, false},
      {"database on a read-only mount", 0664, 02775, true},
  };
  const std::string log = share + hostA + ".log";
  for (const auto& c : cases) {
    ::chmod(share.c_str(), 02775);
    // The debug log exists already: it can be appended to even in a read-only folder.
    fs::remove(log);
    WriteBytes(log, "");
    ::chmod(log.c_str(), 0666);
    // Removes what the case before wrote, so that the single access line expected below can only
    // come from this run.
    for (const char* folder : kTableFolders) fs::remove(TableFile(folder, hostA));
    ::chmod(database.c_str(), c.databaseMode);
    ::chmod(share.c_str(), c.folderMode);
    test::RunAs as{&first, "022", hostA, {}};
    // The modes alone would allow writing here; only the mount, which the agent's run sees,
    // refuses it.
    if (c.readOnlyMount) as.readOnly.push_back(database);
    const auto result = Agent(as, {"-debug"});
    ::chmod(share.c_str(), 02775);
    ::chmod(database.c_str(), 0664);

    EXPECT_EQ(result.exitCode, 0) << c.name << "\n" << result.err;
    // The two messages must follow each other directly: the failed database attempt, then the CSV
    // store opened on the same folder.
    EXPECT_NE(ReadBytes(log).find("Trying to open database on folder <" + share + "> with DAO...Failed !\n"
                                  "Creating CCsvInteract object and trying to open database on folder <" +
                                  share + "> with CSV...OK.\n"),
              std::string::npos)
        << c.name << "\n" << ReadBytes(log);
    EXPECT_EQ(Lines(ReadBytes(TableFile("AccessLogs", hostA))).size(), 1u) << c.name;
    EXPECT_EQ(Field(ReadBytes(TableFile("Hardware", hostA)), 12), first.name()) << c.name;
    EXPECT_TRUE(Exists(TableFile("BIOS", hostA))) << c.name;
    // The modes are restored by now, so the database can be opened to show that no case left a row
    // in it.
    EXPECT_EQ(Count("SELECT count(*) FROM AccessLogs WHERE MachineID = ?", hostA), 0) << c.name;
    EXPECT_EQ(Count("SELECT count(*) FROM Hardware WHERE MachineID = ?", hostA), 0) << c.name;
  }
}

}  // namespace
}  // namespace trevlo
