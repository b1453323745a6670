// The agent program itself, run in fresh copies of the installed folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "platform/DateTime.h"
#include "platform/System.h"
#include "platform/TextEncoding.h"
#include "platform/TextUtil.h"
#include "platform/linux/Drives.h"
#include "platform/linux/Facts.h"
#include "platform/linux/System.h"
#include "store/CsvInteract.h"
#include "tests/support/CsvFields.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TableFolders.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ThisSystem.h"

namespace trevlo {
namespace {

namespace fs = std::filesystem;
using test::Exists;
using test::ReadBytes;
using test::WriteBytes;

using test::kTableFolders;

// Runs the real agent and setup programs as child processes in temporary folders, then checks the
// exit status, standard error and CSV files they leave, and for the agent its debug log too. SetUp
// fills the folder, a test may rewrite Config.csv or Apps.csv, Run starts the agent, and Table and
// Log read back what it wrote under the computer's name. Runs within one test share the folder, so
// a later run sees the files of an earlier one; several tests delete a file between runs for that
// reason. The InstalledFolder tests don't use this fixture and let the setup program build the
// tree.
class AgentProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The agent names its table files and its log after the computer, so the paths built below
    // depend on this value.
    name = *CLinuxSystem().ComputerName();
    // An empty folder with nothing but the program and its library, the two settings files
    // and the table folders.
    for (const char* file : {"TrevloInventory", "libHostFacts.so"})
      fs::copy_file(std::string(TREVLO_DIST_DIR) + file, dir / file);
    for (const char* folder : kTableFolders) fs::create_directory(dir / folder);
    // Every folder is excluded from the software scan: the runs stay quick.
    WriteBytes(dir / "Config.csv", "Error;1;\r\nExcludeFolder;1;/\r\nFrequency;1;\r\nVisible;1;\r\n");
    WriteBytes(dir / "Apps.csv", "1;Unknown;;Unknown;0\r\n2;Shell;1;bash;0\r\n");
  }
  // The log is written only with -debug, so that is the default argument; a test that passes its
  // own list must repeat it to read Log().
  test::ProgramResult Run(std::vector<std::string> arguments = {"-debug"}) {
    // No display: the agent must answer on standard error and never wait.
    return test::RunProgram(dir / "TrevloInventory", arguments, {"DISPLAY=", "WAYLAND_DISPLAY=", "LANG=C"}, 60);
  }
  std::string Table(const std::string& folder) { return ReadBytes(dir / (folder + "/" + name + ".csv")); }
  std::string Log() { return ReadBytes(dir / (name + ".log")); }
  // Rewrites the twelfth field, LastCheckDate, of the computer's Hardware line.
  void SetLastCheckDate(int daysAgo) {
    // The agent must already have written a Hardware line, so a test calls Run before this.
    std::string line = Table("Hardware");
    size_t start = 0;
    // Each pass steps just past one separator, so eleven passes end at the start of the twelfth
    // field. The line must have that many separators: a failed find gives npos, and npos + 1 wraps
    // to 0, back to the start of the line.
    for (int field = 0; field < 11; ++field) start = line.find(';', start) + 1;
    const size_t end = line.find(';', start);
    // Counting in whole calendar days keeps the subtraction right across month and year ends,
    // which editing the date's text would not.
    const auto today = std::chrono::sys_days{LocalDate(std::time(nullptr))};
    line.replace(start, end - start, FormatDate(Date{today - std::chrono::days{daysAgo}}));
    WriteBytes(dir / ("Hardware/" + name + ".csv"), line);
  }

  // GoogleTest builds a new fixture object for each test, so no test sees another's folder.
  test::TempFolder dir;
  std::string name;
};

TEST_F(AgentProgramTest, ACopyInAnEmptyFolderWritesTheSevenFilesAndTheAccessLog) {
  const auto result = Run();
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  const std::string today = FormatLocal(std::time(nullptr), "%Y-%m-%d");
  const std::string hardware = Table("Hardware");
  EXPECT_TRUE(hardware.starts_with(name + ";")) << hardware;
  // The last digit is left open: a time field from 00:00:00 to 00:00:09 passes.
  EXPECT_NE(hardware.find(";00:00:0"), std::string::npos) << hardware;
  EXPECT_NE(hardware.find(";" + today + ";"), std::string::npos) << hardware;
  EXPECT_TRUE(hardware.ends_with("\r\n"));
  // Fourteen separators make the fifteen fields that the tests below index by position.
  EXPECT_EQ(std::count(hardware.begin(), hardware.end(), ';'), 14);
  for (const char* folder : {"LogicalDrives", "Results", "Graphics", "Printers", "Network", "BIOS"})
    EXPECT_TRUE(Exists(dir / (std::string(folder) + "/" + name + ".csv"))) << folder;
  // The line is written even without BIOS facts: seven separators keep the same eight fields that
  // the firmware table tests find filled.
  EXPECT_EQ(Table("BIOS"), name + ";;;;;;;\r\n");
  const std::string access = Table("AccessLogs");
  EXPECT_TRUE(access.starts_with(name + ";")) << access;
  EXPECT_NE(access.find(";" + today + " "), std::string::npos);
  EXPECT_TRUE(access.ends_with(";\r\n"));
  EXPECT_NE(result.err.find("Trevlo Inventory Agent Version 2.01: Inventory finished."), std::string::npos)
      << "the status goes to standard error without a display";
  EXPECT_TRUE(Log().ends_with("Inventory successfully finished.\nExiting...\n\n\n"));

  // The second start the same day only records the logon.
  const auto second = Run();
  EXPECT_EQ(second.exitCode, 0);
  EXPECT_NE(Log().find("Inventory not needed.\nExiting...\n\n\n"), std::string::npos);
  const std::string accessLines = Table("AccessLogs");
  // One line for each start: the second run added to the access log and did not replace it.
  EXPECT_EQ(std::count(accessLines.begin(), accessLines.end(), '\n'), 2);
  // Byte for byte the first run's line, so the second start wrote no inventory over it.
  EXPECT_EQ(Table("Hardware"), hardware);
}

TEST_F(AgentProgramTest, TheFrequencyRuleReadsTheDateAPreviousRunWrote) {
  // This run writes the Hardware line whose date the cases below move back.
  ASSERT_EQ(Run().exitCode, 0);
  WriteBytes(dir / "Config.csv", "ExcludeFolder;1;/\r\nFrequency;7;\r\nVisible;0;\r\n");
  // The cases sit on both sides of the limit: with Frequency 7, a check 6 days old is still good,
  // and one exactly 7 days old is already due.
  const struct {
    int daysAgo;
    bool needed;
  } cases[] = {{6, false}, {7, true}, {30, true}};
  for (const auto& c : cases) {
    // A run that takes an inventory writes today's date again, so the date has to be moved back
    // for every case.
    SetLastCheckDate(c.daysAgo);
    // An "Inventory needed." line left by an earlier run would spoil the 6-day case, so each case
    // starts without a log.
    fs::remove(dir / (name + ".log"));
    const auto result = Run();
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(Log().find("Inventory needed.\n") != std::string::npos, c.needed) << c.daysAgo << " days";
    EXPECT_EQ(result.err, "") << "Visible off shows no status";
  }
}

TEST_F(AgentProgramTest, TheDatabaseIsTriedFirstUnlessCsvIsForced) {
  ASSERT_EQ(Run().exitCode, 0);
  // The folder holds no database, so this attempt fails; the exit status of 0 above shows that the
  // agent then went on with the CSV files.
  EXPECT_NE(Log().find("Trying to open database on folder <" + dir.path() + "> with DAO...Failed !\n"),
            std::string::npos);
  fs::remove(dir / (name + ".log"));
  // The same switches as -csv and -debug, here with a slash and in capitals: both forms are
  // accepted.
  ASSERT_EQ(Run({"/CSV", "/DEBUG"}).exitCode, 0);
  EXPECT_NE(Log().find("CSV use forced by argument -CSV..."), std::string::npos);
  // The log doesn't mention the database class at all, so the forced run skips the attempt instead
  // of failing at it.
  EXPECT_EQ(Log().find("CDaoInteract"), std::string::npos);
}

TEST_F(AgentProgramTest, WithoutDebugThereIsNoLog) {
  ASSERT_EQ(Run({}).exitCode, 0);
  EXPECT_FALSE(Exists(dir / (name + ".log")));
  EXPECT_TRUE(Exists(dir / ("Hardware/" + name + ".csv")));
}

TEST_F(AgentProgramTest, AMissingTableFolderCancelsTheUpdateAndSaysSo) {
  fs::remove(dir / "Results");
  const auto result = Run();
  EXPECT_EQ(result.exitCode, 1);
  for (const char* written : {"Hardware", "Graphics", "Printers", "Network"})
    EXPECT_TRUE(Exists(dir / (std::string(written) + "/" + name + ".csv"))) << written;
  // The listing file is replaced last, once every other file is written.
  EXPECT_FALSE(Exists(dir / ("LogicalDrives/" + name + ".csv")));
  EXPECT_FALSE(Exists(dir / ("BIOS/" + name + ".csv")));
  EXPECT_NE(Log().find("\tUpdating detected Application(s) to CSV database...Computer properties update to CSV "
                       "database canceled !\n"),
            std::string::npos);
  // The message appears because SetUp's Config.csv has Error set to 1.
  EXPECT_NE(result.err.find("Error while updating Trevlo Inventory database !"), std::string::npos) << result.err;
}

TEST_F(AgentProgramTest, MissingSettingsEndTheRunWithMessage301) {
  fs::remove(dir / "Config.csv");
  const auto result = Run();
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("Error while loading Trevlo Inventory settings"), std::string::npos);
  // The settings are loaded before the logon is recorded, so a run that fails there leaves no
  // access line.
  EXPECT_FALSE(Exists(dir / ("AccessLogs/" + name + ".csv")));
}

// Settings and a catalog saved as UTF-16 with the byte order mark, in either
// byte order, as Windows editors save "Unicode" text (the last line without
// its line end): the agent reads them as their UTF-8 text.
TEST_F(AgentProgramTest, SettingsAndCatalogSavedAsUtf16AreRead) {
  const auto [system, version] = test::ThisSystem();
  const std::string config = "Error;0;\r\nExcludeFolder;1;/\r\nFrequency;0;\r\nVisible;0;";
  // Entry 4242 names this system and its version but no program file, so it can be found although
  // every folder is excluded from the scan.
  const std::string apps = "1;Unknown;;Unknown;0\r\n4242;" + system + ";" + version + ";;0\r\n";
  for (const bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
    const auto utf16 = [bigEndian](const std::string& text) {
      // FF FE is the little-endian byte order mark. Neither byte is zero, so building the string
      // from a literal keeps both.
      std::string bytes = std::string("\xFF\xFE") + Utf8ToUtf16Le(text);
      // Swapping every pair, the mark included, gives big-endian text: FF FE becomes FE FF, and
      // the letter E goes from 45 00 to 00 45.
      if (bigEndian)
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
      return bytes;
    };
    WriteBytes(dir / "Config.csv", utf16(config));
    WriteBytes(dir / "Apps.csv", utf16(apps));
    // Without this the second pass could succeed on the Results file of the first.
    fs::remove(dir / ("Results/" + name + ".csv"));
    const auto result = Run({"-debug", "-csv"});
    EXPECT_EQ(result.exitCode, 0) << result.err << Log();
    // The two empty fields are the folder and the file, since this entry was not found as a file
    // on disk.
    EXPECT_NE(Table("Results").find(name + ";4242;;;0;"), std::string::npos)
        << "the catalog's entry for this system\n" << Table("Results");
    EXPECT_EQ(result.err.find("Error while loading"), std::string::npos) << result.err;
  }
}

TEST_F(AgentProgramTest, TheMessagesFollowTheUsersLanguage) {
  fs::remove(dir / "Config.csv");
  // Run fixes LANG to C, so the program is started directly here. LC_ALL is emptied because a
  // value in it would take precedence over LANG.
  const auto result = test::RunProgram(dir / "TrevloInventory", {}, {"DISPLAY=", "LANG=fr_FR.UTF-8", "LC_ALL="});
  EXPECT_NE(result.err.find("Erreur lors du chargement des paramètres"), std::string::npos) << result.err;
}

std::string Trimmed(std::string text) {
  // For text of nothing but blanks find_first_not_of gives npos and everything is erased; in the
  // next line npos + 1 wraps to 0, so the result is an empty string and not an exception.
  text.erase(0, text.find_first_not_of(" \t"));
  text.erase(text.find_last_not_of(" \t\r\n") + 1);
  return text;
}

// A "key : value" entry of /proc/cpuinfo or /proc/meminfo, the first one.
std::string ProcEntry(const std::string& file, const std::string& key) {
  std::istringstream lines(ReadBytes(file));
  std::string line;
  // The whole trimmed key must match, so "model" does not find "model name". With several
  // processors the first one's entry is returned.
  while (std::getline(lines, line))
    if (Trimmed(line.substr(0, line.find(':'))) == key) return Trimmed(line.substr(line.find(':') + 1));
  // A missing key gives an empty string. The callers differ in what follows: atof turns it into 0,
  // while stoul throws.
  return std::string();
}

// The Hardware line against what Linux itself says, each read here on its own.
TEST_F(AgentProgramTest, TheHardwareLineCarriesThisComputersFacts) {
  ASSERT_EQ(Run().exitCode, 0);
  const std::vector<std::string> f = test::CsvFields(Table("Hardware"));
  // The checks below index up to f[14], so a shorter line must stop the test here.
  ASSERT_EQ(f.size(), 15u);
  const CLinuxFacts linux;
  EXPECT_EQ(f[1], linux.OsReleaseValue("PRETTY_NAME"));
  const std::string release = linux.KernelRelease();
  const std::string versionId = linux.OsReleaseValue("VERSION_ID");
  // Without a VERSION_ID the first two parts of the kernel release are expected. For
  // 6.8.0-45-generic the inner find gives 1, the outer one starts at 2 and gives 3, and the first
  // 3 characters are 6.8.
  EXPECT_EQ(f[2], versionId.empty() ? release.substr(0, release.find('.', release.find('.') + 1)) : versionId)
      << release;
  EXPECT_TRUE(f[3].starts_with(release)) << f[3];
  const std::string vendor = ProcEntry("/proc/cpuinfo", "vendor_id");
  // For any other vendor the maker is empty and the processor name is not checked.
  const char* maker = vendor == "AuthenticAMD" ? "Advanced Micro Devices " : vendor == "GenuineIntel" ? "Intel Corporation " : "";
  if (*maker) {
    EXPECT_TRUE(f[4].starts_with(maker)) << f[4];
    EXPECT_EQ(Trimmed(f[4].substr(std::strlen(maker))), ProcEntry("/proc/cpuinfo", "model name"));
  }
  // Where /proc/cpuinfo has no "cpu MHz" entry this is 0, and the comparison below is skipped.
  const double kernelMHz = std::atof(ProcEntry("/proc/cpuinfo", "cpu MHz").c_str());
  ASSERT_TRUE(f[5].starts_with("~") && f[5].ends_with(" MHz")) << f[5];
  if (kernelMHz > 0) {
    // Time lost to other programs between the counter reads only adds ticks,
    // so on a busy computer the measured clock can be well above the kernel's,
    // never well below it.
    const double measured = std::atof(f[5].c_str() + 1);
    EXPECT_GT(measured, kernelMHz * 0.9) << f[5];
    EXPECT_LT(measured, kernelMHz * 3) << f[5];
  }
  std::istringstream cpuinfo(ReadBytes("/proc/cpuinfo"));
  int processors = 0;
  // rfind from position 0 can only match at the start of the line, so each line that begins with
  // "processor" adds one.
  for (std::string line; std::getline(cpuinfo, line);) processors += line.rfind("processor", 0) == 0;
  EXPECT_EQ(f[6], std::to_string(processors));
  const unsigned long memKb = std::stoul(ProcEntry("/proc/meminfo", "MemTotal"));
  const unsigned long swapKb = std::stoul(ProcEntry("/proc/meminfo", "SwapTotal"));
  // Adding 655360 bytes (640 KiB) before the shift rounds up once the part beyond a whole MiB
  // reaches 384 KiB. For 1000000 kB that part is 576 KiB, so 976 becomes 977; for 999624 kB it is
  // 200 KiB and the result stays 976.
  EXPECT_EQ(f[7], std::to_string((memKb * 1024 + 655360) >> 20));
  EXPECT_EQ(f[8], std::to_string((swapKb * 1024 + 655360) >> 20));
  EXPECT_NE(f[9], "N/A");
  EXPECT_NE(f[9].rfind("127.", 0), 0u) << "never a loopback address";
  EXPECT_EQ(f[12], *CLinuxSystem().UserName());
  // A Linux kind: 20 for a portable enclosure, else 19 for a server (a server
  // variant, or nobody logged on at a seat) and 18 for a workstation.
  const bool server = ToLowerAscii(linux.OsReleaseValue("VARIANT_ID")).find("server") != std::string::npos ||
                      !linux.HasDesktopSessions();
  // A portable enclosure is accepted as reported; only the choice between server and workstation
  // is worked out again here.
  if (f[13] != "20") {
    EXPECT_EQ(f[13], server ? "19" : "18");
  }
  const std::string pretty = linux.EnvFileValue("etc/machine-info", "PRETTY_HOSTNAME");
  EXPECT_EQ(f[14], pretty.empty() ? "N/A" : pretty);
}

// One whole scan of this computer: its mount points as drives, with sizes and
// file counts, and programs of the catalog found where they are.
TEST_F(AgentProgramTest, TheScanListsThisComputersDrivesAndFindsItsPrograms) {
  // This replaces SetUp's settings, and with them the exclusion of every folder, so the file
  // system is really walked.
  WriteBytes(dir / "Config.csv", "Visible;0;\r\n");
  WriteBytes(dir / "Apps.csv", "1;Unknown;;Unknown;0\r\n2;Shell;1;bash;0\r\n3;Shell;1;sh;0\r\n");
  ASSERT_EQ(Run().exitCode, 0);
  const std::string drives = Table("LogicalDrives");
  EXPECT_TRUE(drives.starts_with(name + ";/;Hard Drive;")) << drives;
  const std::vector<std::string> root = test::CsvFields(drives.substr(0, drives.find("\r\n")));
  ASSERT_EQ(root.size(), 8u);
  const auto space = CStatvfsSpace().Space("/");
  ASSERT_TRUE(space);
  // Only the total is compared, in whole MiB rounded down; free space could change between the
  // scan and this reading.
  EXPECT_EQ(root[3], std::to_string(space->totalBytes >> 20));
  EXPECT_GT(std::stol(root[7]), 1000) << "files counted";
  const std::string results = Table("Results");
  EXPECT_NE(results.find(";2;/usr/bin/;bash;"), std::string::npos) << results.substr(0, 400);
  EXPECT_EQ(results.find(";/proc/"), std::string::npos) << "no other file system is walked from /";
}

// The agent on a table taken from another machine (a laptop's firmware).
TEST_F(AgentProgramTest, TheBiosBlockAndThePortableKindComeFromTheFirmwareTable) {
  const std::string dump = std::string(TREVLO_SHARED_FIXTURES_DIR) + "smbios/hw-toshiba-satellite-pro-l70a-sm27.dump-bin";
  if (!Exists(dump)) GTEST_SKIP() << "no shared fixtures beside the project";
  // Started directly because Run has no way to add TREVLO_SMBIOS_DUMP to the environment.
  const auto result = test::RunProgram(dir / "TrevloInventory", {"-debug"},
                                       {"DISPLAY=", "TREVLO_SMBIOS_DUMP=" + dump});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(Table("BIOS"), name + ";XD198915C;SATELLITE PRO L70-A PSKNFE-00300FCE;1.60;04/18/2014;TOSHIBA;"
                                  "Insyde Corp.;Notebook\r\n");
  const std::vector<std::string> f = test::CsvFields(Table("Hardware"));
  ASSERT_EQ(f.size(), 15u);
  EXPECT_EQ(f[13], "20") << "a notebook enclosure makes a portable computer, here a Linux notebook";
  // An exact value, unlike the range allowed for a measured clock: with a dump the speed comes
  // from its table, and so does the count of one processor below.
  EXPECT_EQ(f[5], "~2600 MHz");
  EXPECT_EQ(f[6], "1");
  EXPECT_NE(Log().find("\tTrying to load BIOS DMI Tables structures into memory...\n"), std::string::npos);
}

// A laptop's SMBIOS 3 table in a dump that holds fewer bytes than the maximum
// its entry point gives (raised here to 64 KiB, as firmware gives it): the
// agent records the table's BIOS block and processor, not this machine's.
TEST_F(AgentProgramTest, AnSmbios3TableShorterThanItsMaximumIsRecorded) {
  const std::string fixture = std::string(TREVLO_SHARED_FIXTURES_DIR) + "smbios/hw-lenovo-thinkpad-t490-sm31.dump-bin";
  if (!Exists(fixture)) GTEST_SKIP() << "no shared fixtures beside the project";
  std::string dump = ReadBytes(fixture);
  ASSERT_TRUE(dump.starts_with("_SM3_"));
  // The four bytes are a little-endian number: 00 00 01 00 reads as 00010000h, which is 65536.
  dump[0x0C] = 0, dump[0x0D] = 0, dump[0x0E] = 1, dump[0x0F] = 0;  // 10000h
  // The checksum byte must be zero while the sum is taken, or its old value would be counted in
  // the new one.
  dump[5] = 0;
  uint8_t sum = 0;
  for (int i = 0; i < 0x18; ++i) sum = static_cast<uint8_t>(sum + dump[i]);
  // The 24 bytes of the entry point must add up to 0 modulo 256. If the others sum to 3Ah, the
  // byte becomes C6h, and together they make 100h.
  dump[5] = static_cast<char>(-sum);
  WriteBytes(dir / "t490.dump-bin", dump);
  const auto result =
      test::RunProgram(dir / "TrevloInventory", {"-debug"}, {"DISPLAY=", "TREVLO_SMBIOS_DUMP=" + dir / "t490.dump-bin"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(Table("BIOS"), name + ";PF1NKFHN;20N2CTO1WW ThinkPad T490;N2IET92W (1.70 );09/21/2020;LENOVO;LENOVO;"
                                  "Notebook\r\n");
  const std::vector<std::string> f = test::CsvFields(Table("Hardware"));
  ASSERT_EQ(f.size(), 15u);
  EXPECT_EQ(f[5], "~1800 MHz") << "the table's processor";
  EXPECT_EQ(f[6], "1");
  EXPECT_EQ(f[13], "20");
  // The size logged is what the dump really holds, not the 65536 bytes its entry point now allows.
  EXPECT_NE(Log().find("Copying 3320 bytes DMI Table Structures to buffer...OK\n"), std::string::npos) << Log();
}

TEST(InstalledFolder, SetupPreparesTheTreeTheDatabaseAndTheSettingsFiles) {
  test::TempFolder dir;
  const std::string setup = std::string(TREVLO_DIST_DIR) + "TrevloSetup";
  auto result = test::RunProgram(setup, {dir.path()}, {"TREVLO_ADMIN_PASSWORD=s3cret pass"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  for (const char* folder : kTableFolders) EXPECT_TRUE(fs::is_directory(dir / folder)) << folder;
  ASSERT_TRUE(Exists(dir / "TrevloInventory.mdb"));
  EXPECT_FALSE(Exists(dir / "TrevloInventory.mdb.new"));
  const std::string config = ReadBytes(dir / "Config.csv");
  std::string previous;
  for (const char* setting : {"CheckFileVersion;0;", "CheckGraphics;1;", "CheckIP;1;", "CheckPrinters;1;", "Error;1;",
                              "ExcludeFolder;0;", "Frequency;1;", "LogAccess;1;", "Processes;0;",
                              "SearchUnkownApps;0;", "Visible;1;"}) {
    // The leading line break ties the match to the start of a line, so a setting's name inside
    // another line doesn't count. It also means that none of these settings may be on the file's
    // first line.
    const size_t at = config.find("\r\n" + std::string(setting));
    EXPECT_NE(at, std::string::npos) << setting;
    EXPECT_TRUE(previous.empty() || config.find("\r\n" + previous) < at) << setting << " in Name order";
    previous = setting;
  }
  CNullDebugLog log;
  CSilentReporter reporter;
  // The files that setup made are read back through the store class, so this also shows that the
  // class can load them.
  CCsvInteract store(log, reporter);
  store.Open(dir.path());
  CApplicationList catalog;
  ASSERT_TRUE(store.LoadApplications(catalog));
  EXPECT_TRUE(catalog.IsInFileNameOrder());
  EXPECT_NE(store.GetUnknownAppID(), 0);
  EXPECT_NE(catalog.FindByFile("bash", 1), nullptr);

  // A second run keeps what is there and needs no password.
  WriteBytes(dir / "Config.csv", "Frequency;9;\r\n");
  // The empty password is accepted only because the database already exists; in a new folder the
  // same call ends with 1, as the next test shows.
  result = test::RunProgram(setup, {dir.path()}, {"TREVLO_ADMIN_PASSWORD="});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(ReadBytes(dir / "Config.csv"), "Frequency;9;\r\n");
}

TEST(InstalledFolder, SetupWithoutPasswordMakesNoDatabaseAndSaysSo) {
  test::TempFolder dir;
  const std::string setup = std::string(TREVLO_DIST_DIR) + "TrevloSetup";
  auto result = test::RunProgram(setup, {dir.path()}, {"TREVLO_ADMIN_PASSWORD="});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("no Administrator password was given"), std::string::npos) << result.err;
  EXPECT_FALSE(Exists(dir / "TrevloInventory.mdb"));
  test::WriteBytes(dir / "pw", "from a file\n");
  // The same folder again: the failed run above does not prevent a later one from making the
  // database.
  result = test::RunProgram(setup, {"--admin", "root", "--password-file", dir / "pw", dir.path()});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_TRUE(Exists(dir / "TrevloInventory.mdb"));

  test::TempFolder csvOnly;
  // With --no-database no password is needed, so the empty one is no error here.
  result = test::RunProgram(setup, {"--no-database", csvOnly.path()}, {"TREVLO_ADMIN_PASSWORD="});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_FALSE(Exists(csvOnly / "TrevloInventory.mdb"));
  EXPECT_TRUE(Exists(csvOnly / "Apps.csv"));
}

// CheckPackages on: this computer's dpkg packages are found applications, the
// catalogued one under its entry and the others under Unknown as the rule
// asks; off or absent from an older store's settings: none.
TEST_F(AgentProgramTest, CheckPackagesRecordsTheInstalledPackagesAndNothingWhenOffOrAbsent) {
  if (!fs::exists("/var/lib/dpkg/status")) GTEST_SKIP() << "no dpkg database on this computer";
  // The format has no line break, so the output is the bare version and can be compared as it
  // stands below.
  const auto dpkgVersion = test::RunProgram("/usr/bin/dpkg-query", {"-W", "-f", "${Version}", "dpkg"});
  ASSERT_EQ(dpkgVersion.exitCode, 0) << dpkgVersion.err;
  // The capitals are deliberate: the package is called dpkg, and entry 3 must be found for it
  // whatever the case.
  WriteBytes(dir / "Apps.csv", "1;Unknown;;Unknown;0\r\n2;Shell;1;bash;0\r\n3;Package manager;;DPKG;0\r\n");
  // Frequency 0 makes every run take an inventory, so the three cases can follow each other on the
  // same day.
  const std::string settings = "ExcludeFolder;1;/\r\nFrequency;0;\r\nVisible;0;\r\nSearchUnkownApps;1;exe,dpkg\r\n";
  // The empty row stands for settings that have no CheckPackages line at all, which must act like
  // 0.
  const struct {
    const char* row;
    bool recorded;
  } cases[] = {{"CheckPackages;1;\r\n", true}, {"CheckPackages;0;\r\n", false}, {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    WriteBytes(dir / "Config.csv", settings + c.row);
    // A Results file from the case before would otherwise pass for this run's own.
    fs::remove(dir / ("Results/" + name + ".csv"));
    ASSERT_EQ(Run().exitCode, 0) << Log();
    // Only rows with "dpkg:" in the folder field are collected; that is what tells a package from
    // a program file.
    std::vector<std::vector<std::string>> packages;
    std::istringstream lines(Table("Results"));
    for (std::string line; std::getline(lines, line);)
      if (auto fields = test::CsvFields(line); fields.size() == 6 && fields[2] == "dpkg:") packages.push_back(fields);
    if (!c.recorded) {
      EXPECT_TRUE(packages.empty()) << Table("Results");
      continue;
    }
    EXPECT_GT(packages.size(), 100u);
    const auto dpkg = std::find_if(packages.begin(), packages.end(), [](const auto& f) { return f[3] == "dpkg"; });
    // The iterator is dereferenced below, so a missing dpkg row must end the test here.
    ASSERT_NE(dpkg, packages.end()) << Table("Results");
    EXPECT_EQ((*dpkg)[1], "3") << "the catalog names the package in another case";
    EXPECT_EQ((*dpkg)[5], dpkgVersion.out);
    EXPECT_GT(std::stol((*dpkg)[4]), 0);
    EXPECT_TRUE(std::all_of(packages.begin(), packages.end(),
                            [](const auto& f) { return f[1] == "1" || f[3] == "dpkg"; }))
        << "every other package is Unknown";
    EXPECT_NE(Log().find("\t<dpkg:>: "), std::string::npos) << Log();
  }
}

}  // namespace
}  // namespace trevlo
