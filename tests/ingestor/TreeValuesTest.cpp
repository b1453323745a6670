// What the agent writes into the CSV tree and Ingestor brings into the
// database, with the real programs: hostile names from the computer forge no
// row, settings exported with line breaks are read back by agents, and each
// device keeps one identity whatever the spelling of its file names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/DebugLog.h"
#include "store/CsvInteract.h"
#include "store/DaoInteract.h"
#include "store/DatabaseSetup.h"
#include "store/ErrorReporter.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TableFolders.h"

namespace trevlo {
namespace {

namespace fs = std::filesystem;
using test::Exists;
using test::ReadBytes;
using test::WriteBytes;

using test::kTableFolders;

class TreeValuesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(install);
    for (const char* file : {"TrevloInventory", "libHostFacts.so"})
      fs::copy_file(std::string(TREVLO_DIST_DIR) + file, install + file);
    for (const char* folder : kTableFolders) fs::create_directory(install + folder);
    CreateInventoryDatabase(install + kDatabaseFileName, "Administrator", "secret");
    WriteBytes(install + kAppsCsv, "1;Unknown;;Unknown;0\r\n2;Shell;1;bash;0\r\n");
  }
  test::ProgramResult Ingestor(std::vector<std::string> arguments) {
    return test::RunProgram(std::string(TREVLO_DIST_DIR) + "Ingestor", arguments, {"LANG=C"});
  }
  test::ProgramResult Agent() {
    return test::RunProgram(install + "TrevloInventory", {"-debug", "-csv"}, {"DISPLAY=", "WAYLAND_DISPLAY=", "LANG=C"});
  }
  std::unique_ptr<IDatabase> Database() {
    return DefaultDatabaseEngine().OpenDatabase(install + kDatabaseFileName, false, false);
  }
  long Count(const std::string& sql, const std::vector<std::string>& texts = {}) {
    CDbParams params;
    for (const std::string& text : texts) params.push_back(CDbValue::Text(text));
    return FieldToInt(Database()->OpenRecordset(sql, params)->GetField(size_t{0}));
  }

  test::TempFolder top;
  const std::string install = top / "install/";
};

// The agent runs in a private mount namespace with a host name of its own.
// /media becomes a scratch tmpfs (a RAM disk, not searched), and on it a
// real folder is mounted (a read-only overlay, a file system of its own) at a
// mount point whose name holds a line feed and a drive line; in that folder, a folder whose name holds a line feed and
// a Results line. Every other folder is excluded from the scan.
TEST_F(TreeValuesTest, LineFeedsInAMountPointAndAFolderNameForgeNoRow) {
  if (::geteuid() != 0) GTEST_SKIP() << "not root: no private mounts";
  const std::string host = "trvlines" + std::to_string(::getpid());
  const std::string source = top / "source/";
  const std::string folder = "x\n" + host + ";2;FORGEDPATH;forged.exe;1;v\rend";
  fs::create_directories(source + folder);
  WriteBytes(source + "bash", "#!");
  WriteBytes(source + folder + "/bash", "#!");
  const std::string mountPoint = "/media/d\n" + host + ";FORGEDDRIVE;Hard Drive;1;1;v;f;1";

  // Every top-level folder but /media is left out of the scan; a fragment
  // matches any path that holds it.
  std::string excluded;
  for (const auto& entry : fs::directory_iterator("/"))
    if (entry.path() != "/media") excluded += (excluded.empty() ? "" : ",") + entry.path().string();
  WriteBytes(install + kConfigCsv, "Error;0;\r\nExcludeFolder;1;" + excluded + "\r\nFrequency;0;\r\nVisible;0;\r\n");

  static const char* const kScript = R"(set -e
source=$1 point=$2 host=$3
shift 3
hostname "$host"
mount -t tmpfs tmpfs /media
mkdir "$point" /media/empty
mount -t overlay overlay -o "lowerdir=$source:/media/empty" "$point"
exec "$@"
)";
  const auto agent = test::RunProgram(
      "/usr/bin/unshare",
      {"-m", "-u", "--propagation", "private", "/bin/sh", "-c", kScript, "sh", source, mountPoint, host,
       install + "TrevloInventory", "-debug", "-csv"},
      {"DISPLAY=", "WAYLAND_DISPLAY=", "LANG=C"});
  if (agent.exitCode != 0 && agent.err.find("mount") != std::string::npos && !Exists(install + host + ".log"))
    GTEST_SKIP() << "no private mount namespace here: " << agent.err;
  ASSERT_EQ(agent.exitCode, 0) << agent.err << ReadBytes(install + host + ".log");
  for (const char* table : {"LogicalDrives", "Results"}) {
    const std::string lines = ReadBytes(install + table + "/" + host + ".csv");
    for (size_t at = 0; (at = lines.find('\n', at)) != std::string::npos; ++at)
      EXPECT_TRUE(at > 0 && lines[at - 1] == '\r') << table << ": a line end in a value\n" << lines;
  }

  const std::string written =
      ReadBytes(install + "LogicalDrives/" + host + ".csv") + ReadBytes(install + "Results/" + host + ".csv");
  const auto ingest = Ingestor({install});
  ASSERT_EQ(ingest.exitCode, 0) << ingest.out << ingest.err;
  SCOPED_TRACE(written);
  EXPECT_EQ(Count("SELECT count(*) FROM LogicalDrives WHERE DriveLetter = 'FORGEDDRIVE'"), 0);
  EXPECT_EQ(Count("SELECT count(*) FROM Results WHERE Filename = 'forged.exe' OR Filepath = 'FORGEDPATH'"), 0);
  const std::string drive = "/media/d " + host + ",FORGEDDRIVE,Hard Drive,1,1,v,f,1/";
  EXPECT_EQ(Count("SELECT count(*) FROM LogicalDrives WHERE MachineID = ? AND DriveLetter = ?", {host, drive}), 1)
      << "the mount point is one drive, its line breaks blanks and its \";\" commas";
  EXPECT_EQ(Count("SELECT count(*) FROM Results WHERE MachineID = ? AND Filename = 'bash' AND Filepath IN (?, ?)",
                  {host, drive, drive + "x " + host + ",2,FORGEDPATH,forged.exe,1,v end/"}),
            2)
      << "one row per found file, in its folder";
  EXPECT_EQ(Count("SELECT count(*) FROM Results WHERE MachineID = ?", {host}), 2);
  EXPECT_EQ(Count("SELECT count(DISTINCT MachineID) FROM LogicalDrives"), 1);
}

// Settings with line breaks in a text value, exported by Ingestor as the
// manager and TrevloSetup export them: an agent in CSV mode reads them all.
TEST_F(TreeValuesTest, ExportedSettingsWithLineBreaksAreReadByAgentsInCsvMode) {
  {
    auto db = Database();
    db->Execute("UPDATE Config SET intValue = 0 WHERE Name IN ('Frequency', 'Visible', 'Error')");
    db->Execute("UPDATE Config SET intValue = 1, textValue = '/' WHERE Name = 'ExcludeFolder'");
    db->Execute("UPDATE Config SET intValue = 1, textValue = ? WHERE Name = 'RemoteControl'",
                {CDbValue::Text("vncviewer\r\n$IP_ADDR$;-shared\n")});
    db->Execute("UPDATE Config SET intValue = 1, textValue = ? WHERE Name = 'Company'",
                {CDbValue::Text("Acme\nLtd")});
  }
  const auto exported = Ingestor({"-export_config", install});
  ASSERT_EQ(exported.exitCode, 0) << exported.out << exported.err;
  const std::string config = ReadBytes(install + kConfigCsv);
  EXPECT_NE(config.find("\r\nRemoteControl;1;vncviewer  $IP_ADDR$;-shared \r\n"), std::string::npos) << config;
  EXPECT_NE(config.find("\r\nCompany;1;Acme Ltd\r\n"), std::string::npos) << config;

  const auto agent = Agent();
  const std::string name = [] {
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    const std::string full(host);
    return full.substr(0, full.find('.'));
  }();
  const std::string log = ReadBytes(install + name + ".log");
  ASSERT_EQ(agent.exitCode, 0) << agent.err << log;
  EXPECT_NE(log.find("Loading Trevlo Inventory Settings from CSV Database...OK.\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Inventory successfully finished."), std::string::npos) << log;
  EXPECT_TRUE(Exists(install + "Hardware/" + name + ".csv"));
}

// Device files named ".CSV", in other letter cases, or in Windows-1252 (a
// Windows agent's name), a name whose lines cannot hold it: Ingestor takes each device once, under one name,
// with all its files, and removes what it imported.
TEST_F(TreeValuesTest, EachDeviceIsOneDeviceWhateverTheSpellingOfItsFileNames) {
  CNullDebugLog log;
  CSilentReporter reporter;
  CCsvInteract csv(log, reporter);
  csv.Open(install);
  for (const char* name : {"UPPER", "Mixed", "Semi;colon"}) {
    CComputer c;
    c.SetMachineID(name);
    c.OSName = "Linux";
    c.LastCheckDate = "2026-12-20";
    CLogicalDrive d;
    d.Set("/", "Hard Drive", 100, 50, "N/A", "ext4", 10);
    c.LogicalDrives = {d};
    ASSERT_TRUE(csv.UpdateComputer(c));
    ASSERT_TRUE(csv.AddAccessLog(CAccessLog{name, "joe", "2026-12-20 08:00:00", ""}));
  }
  for (const char* folder : kTableFolders)
    fs::rename(install + folder + "/UPPER.csv", install + folder + "/UPPER.CSV");
  for (const char* folder : {"Hardware", "BIOS", "AccessLogs"})
    fs::rename(install + folder + "/Mixed.csv", install + folder + "/MIXED.csv");
  // A Windows agent's computer "CAFÉ", its name and lines in Windows-1252.
  const std::string cafe = "CAF\xC9";
  WriteBytes(install + "Hardware/" + cafe + ".csv", cafe + ";Windows;;;;;1;1;1;;;2026-12-20;jos\xE9;0;\r\n");
  WriteBytes(install + "LogicalDrives/" + cafe + ".csv", cafe + ";C:\\;Hard Drive;1;1;;NTFS;1\r\n");
  WriteBytes(install + "AccessLogs/" + cafe + ".csv", cafe + ";jos\xE9;2026-12-20 08:00:00;\r\n");

  const auto ingest = Ingestor({install});
  ASSERT_EQ(ingest.exitCode, 0) << ingest.out << ingest.err;
  const std::string utf8Cafe = "CAF\xC3\x89";
  // "Semi;colon": its lines hold "Semi,colon", its file names it.
  for (const std::string& device : {std::string("UPPER"), std::string("Mixed"), std::string("Semi;colon"), utf8Cafe}) {
    SCOPED_TRACE(device);
    EXPECT_NE(ingest.out.find("Importing CSV results for Device <" + device + ">"), std::string::npos) << ingest.out;
    for (const char* table : {"Hardware", "LogicalDrives", "AccessLogs"})
      EXPECT_EQ(Count(std::string("SELECT count(*) FROM ") + table + " WHERE MachineID = ?", {device}), 1) << table;
  }
  EXPECT_EQ(Count("SELECT count(*) FROM Hardware"), 4);
  EXPECT_EQ(Count("SELECT count(*) FROM AccessLogs"), 4) << "no access-log row under a second name";
  EXPECT_EQ(Count("SELECT count(*) FROM Hardware WHERE UserName = ?", {"jos\xC3\xA9"}), 1);
  for (const char* folder : {"LogicalDrives", "BIOS", "Results", "AccessLogs"}) {
    EXPECT_FALSE(Exists(install + folder + "/UPPER.CSV")) << folder;
    EXPECT_FALSE(Exists(install + folder + "/" + cafe + ".csv")) << folder;
  }
  EXPECT_FALSE(Exists(install + "AccessLogs/MIXED.csv"));
  EXPECT_TRUE(Exists(install + "Hardware/UPPER.CSV")) << "the Hardware file stays";
}

}  // namespace
}  // namespace trevlo
