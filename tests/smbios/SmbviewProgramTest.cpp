// Smbview run as a program: on every real dump, with its options, its log
// and its failures. Each run uses a copy of the program in a temporary
// folder, started by a relative path, so that no folder name of the build
// tree can be taken for an option.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/System.h"
#include "platform/TextUtil.h"
#include "platform/linux/System.h"
#include "smbios/DmiReader.h"
#include "smbios/StructureDump.h"
#include "tests/smbios/SmbiosFixtures.h"
#include "tests/smbios/SyntheticTable.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace trevlo {
namespace {

class SmbviewProgram : public ::testing::Test {
 protected:
  SmbviewProgram() {
    m_previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    Install("Smbview");
    // A small table in the dump file layout: the entry point, the table at 20h.
    const std::string table = test::Structure(0, 0, {1, 0, 0, 0, 0}, {"Vendor"}) + test::EndOfTable();
    std::string dump = test::LegacyEntryPoint(0x20, static_cast<uint16_t>(table.size()));
    dump.resize(0x20, '\0');
    test::WriteBytes(dir / "small.dump-bin", dump + table);
  }
  ~SmbviewProgram() override { std::filesystem::current_path(m_previous); }

  // A copy of the program at that place below the folder.
  void Install(const std::string& relativePath) {
    std::filesystem::create_directories(std::filesystem::path(dir / relativePath).parent_path());
    std::filesystem::copy_file(std::string(TREVLO_DIST_DIR) + "Smbview", dir / relativePath);
  }
  test::ProgramResult Run(const std::vector<std::string>& arguments, const std::string& dump,
                          const std::string& program = "./Smbview") {
    return test::RunProgram(program, arguments, {std::string(kDumpVariable) + "=" + dump});
  }
  std::string LogPath() { return dir / (*CLinuxSystem().ComputerName() + ".log"); }

  static constexpr const char* kDumpVariable = "TREVLO_SMBIOS_DUMP";
  test::TempFolder dir;
  std::filesystem::path m_previous;
};

constexpr const char* kUsage =
    "Smbview dump to screen DMI Table Structures of a computer.\n\n"
    "Usage:\n"
    "\t-debug or /debug force the program to create a log file <ComputerName.log> in the same directory as "
    "the "
    "executable.\n"
    "\t-help or /help or -h or /h show the program  usage.\n\n";

TEST_F(SmbviewProgram, HelpOptionsAreMatchedWithTheirLetterCase) {
  for (const char* option : {"/h", "-help", "/help", "x-hy"}) {
    const auto result = Run({option}, dir / "small.dump-bin");
    EXPECT_EQ(result.exitCode, 0) << option;
    EXPECT_EQ(result.out, kUsage) << option;
  }
  // "-h" alone is the suite's --help: the complete usage.
  const auto whole = Run({"-h"}, dir / "small.dump-bin");
  EXPECT_EQ(whole.exitCode, 0);
  EXPECT_TRUE(whole.out.starts_with("Usage: Smbview [OPTION]...\n")) << whole.out;
  for (const char* option : {"-H", "/HELP", "-x"}) {
    const auto result = Run({option}, dir / "small.dump-bin");
    EXPECT_EQ(result.exitCode, 0) << option;
    EXPECT_TRUE(result.out.starts_with("Structure: BIOS Information (Type 0)\n")) << option << result.out;
  }
}

TEST_F(SmbviewProgram, TheProgramPathCounts) {
  Install("tools-h/Smbview");
  EXPECT_EQ(Run({}, dir / "small.dump-bin", "./tools-h/Smbview").out, kUsage);
  // A folder separator is no option slash: below a folder "h..." it dumps.
  Install("home/Smbview");
  EXPECT_TRUE(Run({}, dir / "small.dump-bin", "./home/Smbview").out.starts_with("Structure: "));
}

TEST_F(SmbviewProgram, TheDebugOptionAppendsToTheComputersLog) {
  EXPECT_EQ(Run({}, dir / "small.dump-bin").exitCode, 0);
  EXPECT_FALSE(test::Exists(LogPath())) << "no log without the option";
  const std::string run =
      "Initializing DMI BIOS API...\n"
      "\t\tLoading WinIO driver...OK.\n"
      "\t\tMapping low memory address 0xF0000 to 0xFFFFF into linear address range...OK\n"
      "\t\tCopying this memory range to buffer...OK.\n"
      "\t\tSearching Pnp BIOS Header in buffer...OK.\n"
      "\t\tAllocating 46 bytes memory buffer for DMI Table Structures...OK\n"
      "\t\tMapping DMI Tables from low memory address 0x20 into linear address range...OK\n"
      "\t\tCopying 23 bytes DMI Table Structures to buffer...OK\n"
      "\t\tUnmapping DMI Tables from linear address range...OK\n"
      "\t\tUnmapping 0xF0000 to 0xFFFFF low memory from linear address range...OK.\n"
      "Initializing DMI Structure search for all structure type...OK\n"
      "Searching DMI structure...\n"
      "\tDMI Structure BIOS Information (Type 0) found.\n"
      "\tDMI Structure End-of-Table (Type 127) found.\n"
      "DMI structure search finished.\n"
      "Shutting down DMI BIOS API...OK.\n\n";
  EXPECT_EQ(Run({"-DEBUG"}, dir / "small.dump-bin").exitCode, 0);
  EXPECT_EQ(Run({"/debug"}, dir / "small.dump-bin").exitCode, 0);
  EXPECT_EQ(test::ReadBytes(LogPath()), run + run);
}

TEST_F(SmbviewProgram, ATableThatCannotBeLoadedEndsWithCodeOne) {
  test::WriteBytes(dir / "zeros.dump-bin", std::string(100, '\0'));
  const struct {
    std::string dump;
    const char* logEnd;
  } cases[] = {
      {dir / "missing.dump-bin", "\t\tLoading WinIO driver...Failed !\nFailed !\n\n"},
      {dir / "zeros.dump-bin", "(_SM3_) in buffer...Not found !\nFailed !\n\n"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(LogPath());
    const auto result = Run({"-debug"}, c.dump);
    EXPECT_EQ(result.exitCode, 1) << c.dump;
    EXPECT_EQ(result.out, "error while initializing\n") << c.dump;
    const std::string log = test::ReadBytes(LogPath());
    EXPECT_TRUE(log.starts_with("Initializing DMI BIOS API...\n")) << log;
    EXPECT_TRUE(log.ends_with(c.logEnd)) << log;
  }
}

// A dump that is no file but an endless device is refused at once, with its
// reason; the run's address space is limited, so that reading it whole ends
// the run instead of the machine's memory.
TEST_F(SmbviewProgram, AnEndlessDeviceAsTheDumpIsRefusedUnread) {
  const auto result = test::RunProgram("/bin/sh", {"-c", "ulimit -v 1048576 && exec ./Smbview -debug"},
                                       {std::string(kDumpVariable) + "=/dev/zero"}, 30);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, "error while initializing\n");
  EXPECT_EQ(result.err, "TREVLO_SMBIOS_DUMP: /dev/zero: not a regular file\n");
  EXPECT_TRUE(test::ReadBytes(LogPath()).ends_with("\t\tLoading WinIO driver...Failed !\nFailed !\n\n"));
}

// Every structure of every real dump: its title from the type, and the three
// header lines with the type, length and handle dmidecode reports.
TEST_F(SmbviewProgram, EveryFixtureDumpIsPrintedWhole) {
  if (!test::HaveSmbiosFixtures()) GTEST_SKIP() << "no shared fixtures beside the project";
  for (const std::string& name : test::FixtureDumps()) {
    const auto result = Run({}, test::SmbiosFixtures() + name + ".dump-bin");
    ASSERT_EQ(result.exitCode, 0) << name << result.out;
    std::string expected;
    for (const test::CDecodedStructure& s :
         test::ParseDecoderText(test::FixtureFile(name, ".dmidecode.txt"))) {
      const int code = CDmiReader::TypeCode(static_cast<uint8_t>(s.type));
      expected += Format("Structure: %s (Type %d)\n", StructureTypeName(code).c_str(), code);
      expected += Format("%d %02Xh %04Xh (%dt)\n", s.type, s.length, s.handle, s.handle);
    }
    // The same summary of the program's output: each title and the values
    // of the three lines after it.
    std::string printed;
    std::istringstream lines(result.out);
    for (std::string line; std::getline(lines, line);) {
      if (!line.starts_with("Structure: ")) continue;
      printed += line + "\n";
      for (int i = 0; i < 3 && std::getline(lines, line); ++i)
        printed += (i ? " " : "") + line.substr(line.find_first_not_of(' ', line.find(':') + 1));
      printed += "\n";
    }
    EXPECT_EQ(printed, expected) << name;
  }
}

}  // namespace
}  // namespace trevlo
