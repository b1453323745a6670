// The installed programs as a user starts them: --help, -h and --version
// answered on standard output before anything else happens, the manual pages
// made from those answers, the agent's --store, HostInfo's recorded mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/ProgramVersion.h"
#include "platform/System.h"
#include "platform/linux/System.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace trevlo {
namespace {

namespace fs = std::filesystem;
using test::Exists;
using test::ReadBytes;
using test::WriteBytes;

// One row drives both the run of the installed program and the check of its manual page. The
// options are searched as plain text in the usage and in the rendered page, so they must be
// spelled letter for letter as both print them.
struct Program {
  // Also the text the program must print after "Usage: " and before its version, blanks included.
  const char* file;            // in the installed folder
  // The part before the first dot is the name the page must declare: "TrevloInventoryManager.1"
  // must give TrevloInventoryManager, without the blanks of the program's file name.
  const char* page;            // its manual page
  std::vector<const char*> options;  // every option its usage must name
};

// Both the --help test and the manual page test walk this table, so a program without a row here
// is covered by neither. The manager's row exists only in builds that have the manager.
const Program kPrograms[] = {
    {"TrevloInventory", "TrevloInventory.1", {"-debug", "-csv", "-bios[=PATH]", "--store=FOLDER", "/?"}},
#if TREVLO_WITH_MANAGER
    {"Trevlo Inventory Manager", "TrevloInventoryManager.1", {"--store=FOLDER", "-ingestor"}},
#endif
    {"Ingestor", "Ingestor.1", {"ROOT_FOLDER", "/EXPORT_CONFIG", "-debug", "/HELP"}},
    {"Smbview", "Smbview.1", {"-debug", "-help", "TREVLO_SMBIOS_DUMP"}},
    {"DriverInstaller", "DriverInstaller.1", {"-silent", "-remove", "-help"}},
    {"HostInfo", "HostInfo.1", {"--cpuid FILE"}},
    {"TrevloSetup", "TrevloSetup.1", {"--admin", "--password-file", "--no-database", "--group"}},
    {"TrevloFirmware", "TrevloFirmware.1", {"--group NAME", "--root DIR", "--destination DIR"}},
};

// Puts a blank before each argument, so a trace reads "HostInfo -debug --help"; an empty list
// gives an empty string.
std::string Joined(const std::vector<std::string>& arguments) {
  std::string text;
  for (const std::string& argument : arguments) text += " " + argument;
  return text;
}

// Every file below a folder with its bytes: what a run may not change.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  // The keys are full paths, so two snapshots can be compared only when taken of the same folder.
  // What is not a regular file gets the marker "<folder>", which makes even a new empty folder
  // show up. Times and permissions are not recorded.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    files[entry.path().string()] = entry.is_regular_file() ? ReadBytes(entry.path().string()) : "<folder>";
  return files;
}

// The first pass over the later snapshot finds new and changed paths, the second over the earlier
// one finds removed paths. With before {a:1, b:2} and after {a:9, c:3} the result is "changed a",
// "new c", "removed b". An empty result means both hold the same paths and bytes.
std::vector<std::string> Differences(const std::map<std::string, std::string>& before,
                                     const std::map<std::string, std::string>& after) {
  std::vector<std::string> changed;
  for (const auto& [path, bytes] : after) {
    const auto old = before.find(path);
    if (old == before.end()) changed.push_back("new " + path);
    else if (old->second != bytes) changed.push_back("changed " + path);
  }
  for (const auto& [path, bytes] : before)
    if (!after.count(path)) changed.push_back("removed " + path);
  return changed;
}

// No display and no desktop: a program that started its work could not hide it.
const std::vector<std::string> kNoDisplay = {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=", "LANG=C"};

// A copy of the installed folder made ready as an installation (database with
// access logging on, CSV tree, settings files), so that any run that got as far
// as the store would leave a trace in it.
class InstalledCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    // The iteration does not descend, so only the files directly in the installed folder are
    // copied.
    for (const auto& entry : fs::directory_iterator(TREVLO_DIST_DIR))
      if (entry.is_regular_file()) fs::copy_file(entry.path(), dir / entry.path().filename().string());
    // The setup program is started from the copy, so the database is made there and not in the
    // installed folder. A failed ASSERT here makes GoogleTest skip the test body.
    const auto setup = test::RunProgram(dir / "TrevloSetup", {}, {"TREVLO_ADMIN_PASSWORD=s3cret pass"});
    ASSERT_EQ(setup.exitCode, 0) << setup.err;
    ASSERT_TRUE(Exists(dir / "TrevloInventory.mdb"));
  }
  test::TempFolder dir;
};

TEST_F(InstalledCopy, HelpAndVersionAnswerOnStandardOutputAndTouchNothing) {
  // Taken once, after the setup, and compared after each run below: a trace left by one run also
  // fails the comparisons that follow it.
  const auto before = Snapshot(dir.path());
  for (const Program& program : kPrograms) {
    // "-debug" in front must not start the work before --help is seen, and with --version and -h
    // together the help wins.
    std::vector<std::vector<std::string>> helps = {{"--help"}, {"-h"}, {"-debug", "--help"}, {"--version", "-h"}};
    if (std::string(program.file) == "TrevloInventory") helps.push_back({"/?"});
    for (const auto& arguments : helps) {
      SCOPED_TRACE(program.file + Joined(arguments));
      const auto result = test::RunProgram(dir / program.file, arguments, kNoDisplay, 30);
      EXPECT_EQ(result.exitCode, 0) << result.err;
      EXPECT_EQ(result.err, "");
      const std::string usage = std::string("Usage: ") + program.file + " ";
      // rfind with position 0 tests only the start of the text. The blank that ends the prefix
      // keeps a longer program name from matching.
      EXPECT_EQ(result.out.rfind(usage, 0), 0u) << result.out;
      for (const char* option : program.options) EXPECT_NE(result.out.find(option), std::string::npos) << option;
      // The newline in front makes the heading begin a line, and the list of exit codes must open
      // with 0.
      for (const char* part : {"--help", "--version", "\nExit status:\n  0 "})
        EXPECT_NE(result.out.find(part), std::string::npos) << part;
      EXPECT_EQ(Differences(before, Snapshot(dir.path())), std::vector<std::string>{});
    }
    for (const auto& arguments : std::vector<std::vector<std::string>>{{"--version"}, {"-debug", "--version"}}) {
      SCOPED_TRACE(program.file + Joined(arguments));
      const auto result = test::RunProgram(dir / program.file, arguments, kNoDisplay, 30);
      EXPECT_EQ(result.exitCode, 0) << result.err;
      // The whole output is compared, so nothing may come before or after this one line.
      EXPECT_EQ(result.out, std::string(program.file) + " " + kSuiteVersion + "\n");
      EXPECT_EQ(result.err, "");
      EXPECT_EQ(Differences(before, Snapshot(dir.path())), std::vector<std::string>{});
    }
  }
}

TEST(ManPages, EveryProgramHasAPageThatFormatsCleanlyAndNamesItsOptions) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.page);
    // The folder and the page name are joined without a separator, so TREVLO_MAN_DIR must end in a
    // slash.
    const std::string page = std::string(TREVLO_MAN_DIR) + program.page;
    ASSERT_TRUE(Exists(page));
    const std::string source = ReadBytes(page);
    EXPECT_NE(source.find(".TH "), std::string::npos);
    const auto groff = test::RunProgram("/usr/bin/groff", {"-man", "-Tutf8", "-ww", "-z", page});
    // groff can warn and still exit with 0, so the error output has to be empty as well.
    EXPECT_EQ(groff.exitCode, 0);
    EXPECT_EQ(groff.err, "") << "groff warnings";
    // lexgrog reads the NAME section as the whatis database would, and prints the name and
    // description it found there.
    const auto whatis = test::RunProgram("/usr/bin/lexgrog", {page});
    EXPECT_EQ(whatis.exitCode, 0) << whatis.out << whatis.err;
    const std::string name = std::string(program.page).substr(0, std::string(program.page).find('.'));
    EXPECT_NE(whatis.out.find(": \"" + name + " - "), std::string::npos) << whatis.out;
    // The rendered page, as man shows it, holds every option of the usage.
    const auto text = test::RunProgram("/usr/bin/groff", {"-man", "-Tutf8", "-P-cbou", "-rLL=200n", page});
    // A plain search works because -P-cbou leaves out the overstriking for bold and underline,
    // which would put backspaces between letters. The line length of 200 keeps options of two
    // words, such as "--destination DIR", from being broken as easily.
    for (const char* option : program.options) EXPECT_NE(text.out.find(option), std::string::npos) << option;
    EXPECT_NE(text.out.find(std::string("Trevlo Inventory ") + kSuiteVersion), std::string::npos);
  }
}

// The agent with its store elsewhere: everything of the store goes there, the
// debug log stays beside the program. The store's path holds "-csv", "/bios"
// and "-h", partly in capitals: the path asks for none of them and keeps its case.
TEST(AgentStore, TheStoreFolderTakesEverythingButTheDebugLog) {
  test::TempFolder program, share;
  for (const char* file : {"TrevloInventory", "libHostFacts.so"})
    fs::copy_file(std::string(TREVLO_DIST_DIR) + file, program / file);
  const std::string store = share / "Inventory-CSV/Bios-H/x-h";
  fs::create_directories(store);
  for (const char* folder : {"Hardware", "BIOS", "Results", "LogicalDrives", "Network", "Printers", "Graphics",
                             "AccessLogs"})
    fs::create_directory(store + "/" + folder);
  WriteBytes(store + "/Config.csv", "Error;1;\r\nExcludeFolder;1;/\r\nFrequency;1;\r\nVisible;0;\r\nLogAccess;1;\r\n");
  WriteBytes(store + "/Apps.csv", "1;Unknown;;Unknown;0\r\n");
  const std::string name = *CLinuxSystem().ComputerName();
  // Read and removed if the path were taken for -bios.
  WriteBytes(store + "/BIOS/" + name + ".csv", name + ";FROM-A-BIOS-FILE;;;;;;\r\n");
  // Taken before the run, so it lacks the log; the log is therefore erased from the later snapshot
  // before the two are compared.
  const auto programFiles = Snapshot(program.path());

  const auto result = test::RunProgram(program / "TrevloInventory", {"-debug", "--store=" + store}, kNoDisplay);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_TRUE(Exists(store + "/Hardware/" + name + ".csv"));
  EXPECT_TRUE(Exists(store + "/AccessLogs/" + name + ".csv"));
  EXPECT_EQ(ReadBytes(store + "/BIOS/" + name + ".csv").find("FROM-A-BIOS-FILE"), std::string::npos);
  const std::string log = ReadBytes(program / (name + ".log"));
  // The folder was given without a slash at its end, and the log must show it with one added and
  // its capitals unchanged.
  EXPECT_NE(log.find("on folder <" + store + "/> with DAO"), std::string::npos) << log;
  EXPECT_EQ(log.find("CSV use forced"), std::string::npos);
  auto after = Snapshot(program.path());
  after.erase(program / (name + ".log"));
  EXPECT_EQ(Differences(programFiles, after), std::vector<std::string>{}) << "only the log beside the program";
}

TEST(AgentStore, AStoreFolderThatCannotBeUsedIsRefusedAndNothingIsWritten) {
  test::TempFolder program;
  for (const char* file : {"TrevloInventory", "libHostFacts.so"})
    fs::copy_file(std::string(TREVLO_DIST_DIR) + file, program / file);
  WriteBytes(program / "Config.csv", "Error;1;\r\nVisible;0;\r\n");
  WriteBytes(program / "not-a-folder", "");
  const auto before = Snapshot(program.path());
  // In the two joined paths "/" binds tighter than "+", so the full path is built first and then
  // put after the option. "/STORE=" also checks the spelling with a slash and capitals.
  const struct {
    std::string argument;
    const char* message;
  } cases[] = {{"--store=", "--store needs a folder"},
               {"--store", "--store needs a folder: --store=FOLDER"},
               {"/STORE=" + program / "missing", "does not exist"},
               {"--store=" + program / "not-a-folder", "is not a folder"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    std::vector<std::string> binaries = {program / "TrevloInventory"};
    // Used here as an ordinary expression, so TREVLO_WITH_MANAGER must be defined with a value,
    // such as 0, even when the manager is not built.
    if (TREVLO_WITH_MANAGER) binaries.push_back(std::string(TREVLO_DIST_DIR) + "Trevlo Inventory Manager");
    for (const std::string& binary : binaries) {
      const auto result = test::RunProgram(binary, {"-debug", c.argument}, kNoDisplay);
      EXPECT_EQ(result.exitCode, 1);
      EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    EXPECT_EQ(Differences(before, Snapshot(program.path())), std::vector<std::string>{});
  }
}

// Without a recording's clock, system and memory nothing of this computer is
// printed as if it were the recorded processor's.
TEST(HostInfoRecording, ShowsTheRecordedProcessorAloneUnderItsHeading) {
  const std::string recording = std::string(TREVLO_SHARED_FIXTURES_DIR) + "cpuid/amd-0600f20-fx-8350.cpuid";
  // The skip ends the whole test, the checks of a broken recording and of a missing argument
  // included.
  if (!Exists(recording)) GTEST_SKIP() << "no shared fixtures beside the project";
  const std::string hostInfo = std::string(TREVLO_DIST_DIR) + "HostInfo";
  const auto result = test::RunProgram(hostInfo, {"--cpuid", recording});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out.rfind("recorded processor: " + recording + "\n", 0), 0u) << result.out;
  EXPECT_NE(result.out.find("\ngetCpuName: AMD FX(tm)-8350 Eight-Core Processor"), std::string::npos);
  EXPECT_NE(result.out.find("\ngetCpuNumber: 1\n"), std::string::npos);
  // Family 21 is 15h: the base family 15 plus the extended family 6, as CPUID splits it.
  EXPECT_NE(result.out.find("\ngetCpuFamily: 21\n"), std::string::npos);
  for (const char* live : {"getCpuFrequency", "getOSName", "isServer", "getTotalRAM", "getAvailableVirtual"})
    EXPECT_EQ(result.out.find(live), std::string::npos) << live;
  // This computer alone has them all.
  const auto live = test::RunProgram(hostInfo, {});
  // Finding these names in a run without a recording shows that their absence above comes from the
  // recording and not from a changed spelling.
  for (const char* line : {"getCpuFrequency: ", "getOSName: ", "getTotalRAM: "})
    EXPECT_NE(live.out.find(line), std::string::npos) << line;
  EXPECT_EQ(live.out.find("recorded processor"), std::string::npos);

  test::TempFolder dir;
  // The row breaks off after three numbers. Such a recording must end with exit code 1 and a
  // message, and with no partial report on standard output.
  WriteBytes(dir / "broken.cpuid", "00000000 00000000 0000000d\n");
  const auto broken = test::RunProgram(hostInfo, {"--cpuid", dir / "broken.cpuid"});
  EXPECT_EQ(broken.exitCode, 1);
  EXPECT_NE(broken.err.find("HostInfo: "), std::string::npos);
  EXPECT_EQ(broken.out, "");
  // A missing file name is a usage error: exit code 2 with the usage on the error output, unlike
  // --help, which prints it on standard output and exits with 0.
  const auto wrong = test::RunProgram(hostInfo, {"--cpuid"});
  EXPECT_EQ(wrong.exitCode, 2);
  EXPECT_EQ(wrong.err.rfind("Usage: HostInfo", 0), 0u);
}

}  // namespace
}  // namespace trevlo
