// The probe's logic, built for this host, over firmware images in memory: both ways of reading the
// structures, the output forms and the edge cases of the structures themselves.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <regex>

#include "tests/romprobe/FakeBios.h"
#include "tests/romprobe/Smbios.h"
#include "tests/support/TempFolder.h"

extern "C" {
#include "romprobe/BiosLayer.h"
#include "romprobe/RomProbe.h"
}

namespace trevlo {
namespace {

namespace fs = std::filesystem;
using test::BiosInformation;
using test::EndOfTable;
using test::Structure;
using test::SystemEnclosure;
using test::SystemInformation;

constexpr uint32_t kTable = 0x000F2000;       // a table below 1 MB
constexpr uint32_t kHighTable = 0x00100000;   // the first address of the flat copy
// Both this address and kPnpHeader are multiples of 16, because the searches look at paragraph
// starts only. A table put at kTable has 0x39F0 (14,832) bytes before it would run into this entry
// point.
constexpr uint32_t kEntryPoint = 0x000F59F0;  // "_SM_", with "_DMI_" 16 bytes on
constexpr uint32_t kPnpHeader = 0x000F6060;
// Three distinct values, so that a mix-up of the header's fields shows in the recorded calls.
constexpr uint16_t kEntryOffset = 0xD113, kEntrySegment = 0xF000, kSelector = 0xF00D;

// The tests compare these texts byte for byte, tabs and line ends included, so a change to the
// program's wording has to be made here too.
const std::string kSyntax =
    "Warning: Missing command line arguments !\n\n\tSyntax: RomProbe.exe <PCNAME> or\n"
    "\t\tRomProbe.exe <PCNAME> Path_to_Filename.csv\n\n\n";
const std::string kNoPnp =
    "Warning: The BIOS doesn't contain the $PnP header, required.\n\tfor SMBIOS/DMIBIOS Functions call support.\n";
const std::string kNoEntryPoint = "No valid DMI BIOS Structure Entry Point Structure found in F0000h-FFFFFh!\n";
// Expected when table support fails but a $PnP header was found; without the header an "Error:"
// line stands in its place. It has no line end, because "\tOK" or "\nError: ..." follows directly.
const std::string kToFunctionCalls =
    "\tWarning: Unable to retreive DMI Tables informations !\nTrying to use SMBIOS/DMIBIOS Functions call support...";

// Keeps empty fields, so the position in the result is the column: "PC01;;;;;;;" gives eight
// fields, the last seven empty.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t end; (end = line.find(';', start)) != std::string::npos; start = end + 1)
    fields.push_back(line.substr(start, end - start));
  // The rest after the last ";" is pushed even when empty, so a line ending with ";" still has its
  // last field.
  fields.push_back(line.substr(start));
  return fields;
}

// The system structure comes between the two others, and the end-of-table structure closes the
// walk. The entry point tests reuse this table at several addresses.
const std::string kTypicalTable = BiosInformation("Acme BIOS", "1.02", "08/23/2002") +
                                  SystemInformation("Maker", "Box", "Rev 2", "SN-1") + SystemEnclosure(0x07) +
                                  EndOfTable();
// The column order that the index checks rely on: 0 computer name, 1 serial number, 2 product with
// its version, 3 BIOS version, 4 BIOS date, 5 system maker, 6 BIOS maker, 7 machine type.
const std::vector<std::string> kTypicalLine = {"PC01",       "SN-1",  "Box Rev 2", "1.02",
                                               "08/23/2002", "Maker", "Acme BIOS", "Tower"};

struct ProbeRun {
  int exitCode = -1;
  std::string screen;
};

// Each test fills the fake firmware in bios, then runs the whole program through Run, Messages or
// Line and looks at the screen, the file written or what the fake recorded. GoogleTest builds a
// new fixture for each test, but cases looped within one test share the same memory and records,
// so these must be cleared or overwritten between them.
class RomProbeTest : public ::testing::Test {
 protected:
  // With only a computer name the program writes to the current folder, so that folder has to be
  // the temporary one. The current folder belongs to the whole process, which is why the old one
  // is kept and put back.
  void SetUp() override {
    m_folder = fs::current_path();
    fs::current_path(dir.path());
  }
  void TearDown() override {
    // Leaves the temporary folder before the fixture's members, and with them dir, are destroyed.
    fs::current_path(m_folder);
    EXPECT_FALSE(bios.readCrossedSegment) << "a far read ran past its segment";
  }

  // Takes the arguments by value, because argv needs writable strings that live until rp_main
  // returns.
  ProbeRun Run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "ROMPROBE.EXE");
    std::vector<char*> argv;
    // The pointers are collected only after the program name is inserted, since the insertion
    // moves the strings.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    // argv ends with a null pointer as in a real main; it is not counted in the argument count.
    argv.push_back(nullptr);
    FILE* screen = std::tmpfile();
    ProbeRun run;
    run.exitCode = rp_main(static_cast<int>(arguments.size()), argv.data(), screen);
    // The program left the position at the end of its output. The rewind is also what allows a
    // stream to go from writing to reading.
    std::rewind(screen);
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, screen)) > 0;) run.screen.append(buffer, n);
    std::fclose(screen);
    return run;
  }
  // The screen after the banner, which holds five line ends.
  std::string Messages(const std::vector<std::string>& arguments) {
    // Drops the banner because it holds a date and so cannot be compared as fixed text. The exit
    // code is dropped too; tests that need it use Run.
    const std::string screen = Run(arguments).screen;
    size_t end = 0;
    for (int line = 0; line < 5 && end != std::string::npos; ++line) end = screen.find('\n', end) + 1;
    return screen.substr(end);
  }
  // The fields of the BIOS line written for PC01.
  std::vector<std::string> Line() {
    // A failed run is reported with its screen, which tells more than the missing or wrong fields
    // that follow from it. A later call in the same test writes the same file again.
    const ProbeRun run = Run({"PC01", dir / "line.csv"});
    EXPECT_EQ(run.exitCode, 0) << run.screen;
    return Split(test::ReadBytes(dir / "line.csv"));
  }

  // The entry point carries the table's size as a 16-bit length, so a table must stay under 65,536
  // bytes. A shorter table may be put over a longer one: the remains lie beyond the new length.
  void PutTable(const std::string& table, uint32_t at = kTable, bool smChecksumOk = true) {
    bios.Put(at, table);
    bios.Put(kEntryPoint, test::SmbiosEntryPoint(at, static_cast<uint16_t>(table.size()), smChecksumOk));
  }
  void PutPnpHeader(uint8_t length = 0x21, uint32_t at = kPnpHeader) {
    bios.Put(at, test::PnpHeader(length, kEntryOffset, kEntrySegment, kSelector));
  }
  // Counts the entries directly in the folder, subfolders included, but not what is inside them.
  size_t FilesWritten() const {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()));
  }

  test::FakeBios bios;
  test::TempFolder dir;

 private:
  fs::path m_folder;
};

TEST_F(RomProbeTest, WithoutArgumentsTheBannerTheSyntaxAndTheValuesGoToTheScreen) {
  PutTable(kTypicalTable);
  PutPnpHeader();
  const ProbeRun run = Run({});
  EXPECT_EQ(run.exitCode, 0);
  // Matches a pattern because the date and the line below the dashes vary. The day has no leading
  // zero and no padding. The five line ends here are the five that Messages skips.
  const std::regex banner(
      "\nRomProbe Version 2\\.0\\.3 \\(Build 05\\) Display Utility [A-Z][a-z]{2} [1-9][0-9]? [0-9]{4}\n-{76}\n"
      "[^\n]+\n\n");
  std::smatch match;
  // match_continuous ties the match to the first character. The check has to stop the test on
  // failure, because the next one uses the length of the match.
  ASSERT_TRUE(std::regex_search(run.screen, match, banner, std::regex_constants::match_continuous)) << run.screen;
  // Compares all that is left of the screen, so one extra message fails the test as well.
  EXPECT_EQ(run.screen.substr(match.length()),
            kSyntax +
                "BIOS contains the $PnP header.\nTrying to use Table Support...\tOK\n"
                "Serial Number: SN-1\n Product Name: Box Rev 2\n Bios Version: 1.02\n Bios Date   : 08/23/2002\n"
                " System Manufacturer: Maker\n BIOS Manufacturer: Acme BIOS\n Machine Type: Tower\n");
  EXPECT_EQ(FilesWritten(), 0u);
}

TEST_F(RomProbeTest, TheArgumentsChooseTheFileOrNothing) {
  PutTable(kTypicalTable);
  // Gives the second case its target folder, and accounts for the one entry counted after each
  // case.
  fs::create_directory(dir / "sub");
  const std::string line = "SN-1;Box Rev 2;1.02;08/23/2002;Maker;Acme BIOS;Tower";
  // A null file means that nothing is written. Three or more arguments give neither a file nor the
  // syntax text. On Linux /dev/full can be opened but refuses data, which tests a failed write
  // apart from a failed open.
  const struct {
    std::vector<std::string> arguments;
    const char* file;  // written, relative to the current folder
    std::string content;
    int exitCode;
    std::string screenEnd;
  } cases[] = {
      {{"PC01"}, "PC01.csv", "PC01;" + line, 0, "Writing results to file <PC01.csv>...\tOK.\n"},
      {{"pc02", "sub/bios.csv"}, "sub/bios.csv", "pc02;" + line, 0, "Writing results to file <sub/bios.csv>...\tOK.\n"},
      {{"PC03", "x.csv", "y"}, nullptr, "", 0, "Trying to use Table Support...\tOK\n"},
      {{"PC04", "a", "b", "c"}, nullptr, "", 0, "Trying to use Table Support...\tOK\n"},
      {{"PC05", "missing/bios.csv"},
       nullptr,
       "",
       1,
       "Writing results to file <missing/bios.csv>...\tError opening <missing/bios.csv> file in write mode !\n"},
      {{"PC06", "/dev/full"},
       nullptr,
       "",
       1,
       "Writing results to file </dev/full>...\tError writing data to </dev/full> file !\n"},
  };
  for (const auto& c : cases) {
    const ProbeRun run = Run(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments[0];
    EXPECT_TRUE(run.screen.ends_with(c.screenEnd)) << run.screen;
    EXPECT_EQ(run.screen.find("Missing command line"), std::string::npos);
    if (c.file) {
      EXPECT_EQ(test::ReadBytes(dir / c.file), c.content) << "eight fields, no line end";
      // Removes the result so that the count below would show a file written by a later case in
      // the wrong place.
      fs::remove(dir / c.file);
    }
    EXPECT_EQ(FilesWritten(), 1u) << c.arguments[0] << ": only the folder sub is left";
  }
}

TEST_F(RomProbeTest, AFirmwareWithNothingStillGivesTheComputerNameAndSevenEmptyFields) {
  const ProbeRun run = Run({"PC01"});
  // Missing firmware data is not a failure: the line is written and the exit code stays 0.
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.screen.find(kNoPnp + "Trying to use Table Support..." + kNoEntryPoint +
                            "\tError: Unable to retreive DMI Tables informations !\n"
                            "Writing results to file <PC01.csv>...\tOK.\n"),
            std::string::npos)
      << run.screen;
  EXPECT_EQ(test::ReadBytes(dir / "PC01.csv"), "PC01;;;;;;;");
  EXPECT_TRUE(bios.calls.empty()) << "no function calls without the header";
}

TEST_F(RomProbeTest, TheSystemStructureGivesProductSerialAndMaker) {
  // String number 0 gives "(none)", a number without a string gives "(null string)", and an absent
  // version adds nothing to the product. In the last case the length is 6, so offset 6 already
  // holds the "M" of the strings; read as a version number, 77, it would add "(null string)" to
  // the product.
  const struct {
    std::string structure;
    const char *maker, *product, *serial;
  } cases[] = {
      {SystemInformation("M", "Box", "Rev", "S"), "M", "Box Rev", "S"},
      {SystemInformation("M", "", "Rev", "S"), "M", "Rev", "S"},
      {SystemInformation("M", "Box", "", "S"), "M", "Box", "S"},
      {SystemInformation("", "", "", ""), "(none)", "(none)", "(none)"},
      // String numbers with an empty string-set.
      {Structure(1, 0x19, {{4, 1}, {5, 2}, {6, 0}, {7, 1}}), "(null string)", "(null string)", "(null string)"},
      // A number beyond the last string stops at the end of the set.
      {Structure(1, 0x19, {{4, 1}, {5, 1}, {6, 3}, {7, 2}}, {"One", "Two"}), "One", "One (null string)", "Two"},
      {Structure(1, 0x19, {{4, 9}, {5, 0}, {6, 0}, {7, 0}}, {"One"}), "(null string)", "(none)", "(none)"},
      // The 2.0 layout, and a shorter one whose missing fields are no strings.
      {Structure(1, 0x08, {{4, 1}, {5, 2}, {6, 3}, {7, 4}}, {"M", "P", "V", "S"}), "M", "P V", "S"},
      {Structure(1, 0x06, {{4, 1}, {5, 2}}, {"M", "P"}), "M", "P", "(none)"},
  };
  for (const auto& c : cases) {
    PutTable(c.structure + EndOfTable());
    const auto f = Line();
    // Stops here on a wrong count, because the checks below index up to field 7.
    ASSERT_EQ(f.size(), 8u);
    EXPECT_EQ(f[5], c.maker);
    EXPECT_EQ(f[2], c.product);
    EXPECT_EQ(f[1], c.serial);
    EXPECT_EQ(f[3], "") << "no BIOS structure";
    EXPECT_EQ(f[7], "") << "no enclosure: the line ends with \";\"";
  }
}

TEST_F(RomProbeTest, ValuesHoldAtMost79Characters) {
  const std::string a(100, 'a'), b(60, 'b'), c(60, 'c');
  PutTable(BiosInformation(a, "1", "d") + SystemInformation("M", b, c, "S") + EndOfTable());
  const std::string name(100, 'N');
  ASSERT_EQ(Run({name}).exitCode, 0);
  // The cut applies to the name before the file name is built from it, so the file is 79
  // characters plus ".csv".
  const std::string cut = name.substr(0, 79);
  const auto f = Split(test::ReadBytes(dir / (cut + ".csv")));
  ASSERT_EQ(f.size(), 8u);
  EXPECT_EQ(f[0], cut);
  EXPECT_EQ(f[6], a.substr(0, 79));
  // The limit holds for the joined value: 60 characters, the space and 18 of the version make 79.
  EXPECT_EQ(f[2], b + " " + c.substr(0, 18));
}

// Firmware strings are the firmware maker's: none adds a line or moves a field.
TEST_F(RomProbeTest, NoFirmwareStringAddsALineOrMovesAField) {
  PutTable(BiosInformation("Acme;BIOS\r\nPC02;forged", "1.0;2", "08/23\n2002") +
           SystemInformation("Ma;ker", "Box\r", "Rev\n2", "SN;1") + SystemEnclosure(0x07) + EndOfTable());
  const ProbeRun run = Run({"PC01", dir / "line.csv"});
  ASSERT_EQ(run.exitCode, 0) << run.screen;
  const std::string line = test::ReadBytes(dir / "line.csv");
  // Each ";" becomes a comma and each CR or LF one space, so lengths do not change. "Box\r" ends
  // in a space and the joining space follows, hence two before "Rev 2".
  EXPECT_EQ(line, "PC01;SN,1;Box  Rev 2;1.0,2;08/23 2002;Ma,ker;Acme,BIOS  PC02,forged;Tower");
}

TEST_F(RomProbeTest, TheEnclosureByteGivesItsNameWithoutTheLockBit) {
  // Bit 7 is the lock and is masked off before the name is looked up: 0x89 gives 9, "LapTop", and
  // 0xFF gives 7F. Codes without a name are shown in hexadecimal.
  const struct {
    uint8_t code;
    const char* name;
  } cases[] = {
      {0x01, "Other"},
      {0x03, "Desktop"},
      {0x89, "LapTop"},
      {0x17, "Rack Mount Chassis"},
      {0x0E, "SubNotebook"},
      {0x00, "Unknown Chassis Type (0)"},
      {0x80, "Unknown Chassis Type (0)"},
      {0x18, "Unknown Chassis Type (18)"},
      {0x1E, "Unknown Chassis Type (1E)"},
      {0xFF, "Unknown Chassis Type (7F)"},
  };
  for (const auto& c : cases) {
    PutTable(SystemEnclosure(c.code) + EndOfTable());
    const auto f = Line();
    ASSERT_EQ(f.size(), 8u) << "never a \";\" in the machine type";
    EXPECT_EQ(f[7], c.name) << int(c.code);
  }
}

// Later structures overwrite the values of earlier ones of the same type, for the BIOS and the
// enclosure alike.
TEST_F(RomProbeTest, TheLastStructureOfATypeIsTheOneWritten) {
  PutTable(BiosInformation("First", "1", "d1") + SystemEnclosure(3) + BiosInformation("Second", "2", "d2") +
           SystemEnclosure(9) + EndOfTable());
  const auto f = Line();
  EXPECT_EQ(f[6], "Second");
  EXPECT_EQ(f[3], "2");
  EXPECT_EQ(f[4], "d2");
  EXPECT_EQ(f[7], "LapTop");
}

TEST_F(RomProbeTest, AMemoryControllerStructureEndsAtItsFormattedAreaUnlessAZeroWordFollows) {
  const std::string controller = Structure(5, 0x0F, {{4, 3}, {5, 6}});  // formatted area + "\0\0"
  const std::string system = SystemInformation("Maker", "Box", "", "SN");
  // The first table has 17 bytes for the controller, the second only its 15. There a search for
  // two zero bytes would find them at offsets 8 and 9 of the system structure and go on from
  // inside it.
  for (const std::string& table : {controller + system, controller.substr(0, 0x0F) + system}) {
    PutTable(table + EndOfTable());
    const auto f = Line();
    EXPECT_EQ(f[5], "Maker");
    EXPECT_EQ(f[1], "SN");
  }
}

TEST_F(RomProbeTest, TheEntryPointIsTheFirstValidDmiParagraph) {
  // A decoy with a bad checksum lies lower; a second valid one higher up.
  const std::string other = BiosInformation("Higher", "2", "d") + EndOfTable();
  bios.Put(0x000F8000, other);
  bios.Put(0x000FC000, test::SmbiosEntryPoint(0x000F8000, static_cast<uint16_t>(other.size())));
  // Only the "_DMI_" half is kept, without "_SM_".
  std::string decoy = test::SmbiosEntryPoint(0x000F8000, static_cast<uint16_t>(other.size())).substr(0x10);
  // Byte 0x0C lies behind the table's length and address, so both stay usable and only the
  // checksum breaks. A search that took the decoy would write "Higher".
  decoy[0x0C] ^= 1;
  bios.Put(0x000F1000, decoy);
  PutTable(kTypicalTable);
  EXPECT_EQ(Line(), kTypicalLine);

  // Only paragraphs count; the last one, FFFFh:0000h, is searched too.
  bios.Put(kEntryPoint, std::string(0x20, '\0'));
  bios.Put(0x000FC000, std::string(0x20, '\0'));
  // 8 bytes off a paragraph, which puts "_DMI_" at F4018h, off a paragraph too.
  bios.Put(0x000F4008, test::SmbiosEntryPoint(kTable, static_cast<uint16_t>(kTypicalTable.size())));
  EXPECT_NE(Run({"PC01"}).screen.find(kNoEntryPoint), std::string::npos);
  // The "_DMI_" half alone is enough to be found. Its 15 bytes end at FFFFEh, just inside the
  // searched area.
  bios.Put(0x000FFFF0, test::SmbiosEntryPoint(kTable, static_cast<uint16_t>(kTypicalTable.size())).substr(0x10));
  EXPECT_EQ(Line(), kTypicalLine);
}

TEST_F(RomProbeTest, ABadSmChecksumIsOnlyAWarning) {
  // The changed byte lies in the "_SM_" half, so the checksum of the "_DMI_" half, which decides,
  // still holds.
  PutTable(kTypicalTable, kTable, false);
  EXPECT_EQ(Messages({"PC01"}), kNoPnp +
                                    "Trying to use Table Support...Warning: _SM_ Structure Entry Point Structure does "
                                    "not checksum to 00h.\n\tOK\nWriting results to file <PC01.csv>...\tOK.\n");
  EXPECT_EQ(Split(test::ReadBytes(dir / "PC01.csv")), kTypicalLine);
}

TEST_F(RomProbeTest, ATableBelowOneMegabyteIsReadInPlace) {
  // The table starts 16 bytes below 1 MB and runs past it: the start address alone decides between
  // reading in place and copying.
  PutTable(kTypicalTable, 0x000FFFF0);
  EXPECT_EQ(Line(), kTypicalLine);
  EXPECT_EQ(bios.events, std::vector<std::string>{}) << "no flat copy";
}

TEST_F(RomProbeTest, ATableAtOrAboveOneMegabyteIsCopiedWithTheA20GateOpen) {
  const std::string length = std::to_string(kTypicalTable.size());
  // The order counts: the gate's state has to be asked before it is opened, and put back only
  // after the copy. A gate that was open already is left open.
  const struct {
    int a20;
    bool answers;
    std::vector<std::string> events;
  } cases[] = {
      {0, true, {"post EE", "a20?", "a20=1", "copy 00100000 " + length + " a20=1", "a20=0"}},
      {1, true, {"post EE", "a20?", "a20=1", "copy 00100000 " + length + " a20=1", "a20=1"}},
      // A BIOS that cannot tell the state is not told to restore one.
      {0, false, {"post EE", "a20?", "a20=1", "copy 00100000 " + length + " a20=0"}},
  };
  for (const auto& c : cases) {
    bios.a20 = c.a20;
    bios.a20Answers = c.answers;
    // The fake outlives the loop's passes, so the events of the case before must go.
    bios.events.clear();
    PutTable(kTypicalTable, kHighTable);
    EXPECT_EQ(Line(), kTypicalLine);
    EXPECT_EQ(bios.events, c.events);
  }
}

TEST_F(RomProbeTest, AFlatCopyThatCannotRunFailsTableSupport) {
  PutTable(kTypicalTable, 0x01FFFB80);
  PutPnpHeader();
  bios.flatCopyResult = BL_NOT_REAL_MODE;
  // A maker other than the table's "Maker" proves that the values come from the function calls.
  // With no BIOS or enclosure structure here, those fields stay empty.
  bios.structures = {SystemInformation("Pnp Maker", "Box", "", "SN")};
  EXPECT_EQ(Messages({"PC01"}),
            "BIOS contains the $PnP header.\nTrying to use Table Support...Unable to copy the structures above 1 MB: "
            "this needs a 386 or later in real mode, without a memory manager.\n" +
                kToFunctionCalls + "\tOK\nWriting results to file <PC01.csv>...\tOK.\n");
  EXPECT_EQ(test::ReadBytes(dir / "PC01.csv"), "PC01;SN;Box;;;Pnp Maker;;");
}

// Over 16,383 bytes the table is read piecewise, in place as well as from its copy.
TEST_F(RomProbeTest, ATableLongerThanTheBufferIsWalkedWhole) {
  std::string table;
  // Each structure takes 5 + 8 * 201 + 1 = 1,614 bytes, so 13 of them make 20,982. The eleventh
  // spans offsets 16,140 to 17,753 and so crosses the buffer's limit.
  for (uint16_t handle = 0x100; table.size() < 20000; ++handle)
    table += Structure(11, 5, {{4, 8}}, std::vector<std::string>(8, std::string(200, 'x')), handle);
  table += kTypicalTable;
  // The lower address is not kTable, because a table this long would overlap the entry point
  // there.
  for (const uint32_t at : {0x000C0000u, kHighTable}) {
    PutTable(table, at);
    EXPECT_EQ(Line(), kTypicalLine) << std::hex << at;
  }
}

TEST_F(RomProbeTest, AStructureCutByTheTableLengthIsTheLastOne) {
  const std::string table = BiosInformation("Acme", "1", "d") + SystemInformation("Maker", "Box", "", "ABCDEFG");
  const size_t cut = table.find("ABCDEFG") + 3;  // inside the serial number
  // The whole table is in memory and only the length in the entry point is short, so PutTable does
  // not fit. Reading past that length would show as "ABCDEFG".
  bios.Put(kHighTable, table);
  bios.Put(kEntryPoint, test::SmbiosEntryPoint(kHighTable, static_cast<uint16_t>(cut)));
  const auto f = Line();
  EXPECT_EQ(f[6], "Acme");
  EXPECT_EQ(f[1], "ABC") << "the copy ends with the table length";
}

TEST_F(RomProbeTest, AStructureShorterThanItsHeaderEndsTheWalk) {
  // A type 5 of length 0 would otherwise never move on.
  PutTable(BiosInformation("Acme", "1", "d") + std::string("\x05\x00\x34\x12", 4) +
           SystemInformation("Maker", "Box", "", "SN") + EndOfTable());
  const auto f = Line();
  EXPECT_EQ(f[6], "Acme");
  // The system structure behind the broken header is well formed, so an empty maker shows that the
  // walk did stop.
  EXPECT_EQ(f[5], "");
}

TEST_F(RomProbeTest, ThePnpHeaderNeedsItsSignatureAChecksumAndTheEntryPointFields) {
  // A length of 0x20 is accepted with a remark, and FFFF0h is the last paragraph searched. With
  // 0x10 the checksum is valid, but the entry segment at 0Fh already ends outside the header.
  const struct {
    uint8_t length;
    uint32_t at;
    bool corrupt;
    std::string messages;
  } cases[] = {
      {0x21, kPnpHeader, false, "BIOS contains the $PnP header.\n"},
      {0x20, kPnpHeader, false,
       "A PnP Header was found but the length was 32.A PnPBIOS Spec V1.0A compliant BIOS has a length of 0x21\n"
       "BIOS contains the $PnP header.\n"},
      {0x21, 0x000FFFF0, false, "BIOS contains the $PnP header.\n"},
      {0x21, kPnpHeader, true, kNoPnp},
      {0x21, kPnpHeader + 4, false, kNoPnp},
      {0x10, kPnpHeader, false, kNoPnp},  // too short to hold an entry point
  };
  for (const auto& c : cases) {
    bios.Put(c.at, test::PnpHeader(c.length, kEntryOffset, kEntrySegment, kSelector));
    // Replaces the low byte of the entry offset, 0x13, after the checksum was made, so the sum is
    // no longer 0.
    if (c.corrupt) bios.Put(c.at + 0x0D, "x");
    // With a header the fallback is tried, and having no structures it ends at once with an
    // invalid handle. Without one no calls are made and the error is final.
    EXPECT_EQ(Messages({"PC01"}), c.messages + "Trying to use Table Support..." + kNoEntryPoint +
                                      (c.messages == kNoPnp ? "\tError: Unable to retreive DMI Tables informations !\n"
                                                            : kToFunctionCalls + "\nError: Invalid handle\n\tOK\n") +
                                      "Writing results to file <PC01.csv>...\tOK.\n")
        << int(c.length) << " at " << std::hex << c.at;
    // Clears the header, as the next case would otherwise find this one.
    bios.Put(c.at, std::string(0x40, '\0'));
  }
}

TEST_F(RomProbeTest, FunctionCallsReadOneStructureAfterTheOther) {
  PutPnpHeader();
  bios.storageBase = 0x000E8123;
  bios.infoCode = 0x82;  // not tested: the structures are asked for all the same
  bios.structures = {BiosInformation("Acme BIOS", "1.02", "08/23/2002", 0),
                     SystemInformation("Maker", "Box", "Rev 2", "SN-1", 1), SystemEnclosure(0x07, 2), EndOfTable(3)};
  EXPECT_EQ(Messages({"PC01"}), "BIOS contains the $PnP header.\nTrying to use Table Support..." + kNoEntryPoint +
                                    kToFunctionCalls + "\tOK\nWriting results to file <PC01.csv>...\tOK.\n");
  EXPECT_EQ(Split(test::ReadBytes(dir / "PC01.csv")), kTypicalLine);
  // One call for the information and one for each of the four structures; none follows the
  // end-of-table structure.
  ASSERT_EQ(bios.calls.size(), 5u);
  for (size_t i = 0; i < bios.calls.size(); ++i) {
    const test::PnpCall& call = bios.calls[i];
    EXPECT_EQ(call.function, i == 0 ? 0x50u : 0x51u);
    EXPECT_EQ(call.entryOffset, kEntryOffset);
    EXPECT_EQ(call.entrySegment, kEntrySegment);
    EXPECT_EQ(call.selector, kSelector);
    if (i == 0) continue;
    EXPECT_EQ(call.handle, i - 1);
    // The segment is the storage base divided by 16: 0xE8123 gives 0xE812, and the low digit is
    // dropped.
    EXPECT_EQ(call.storageSegment, 0xE812u);
    EXPECT_TRUE(call.bufferCleared);
  }
}

TEST_F(RomProbeTest, AReturnCodeEndsTheCallsWithItsText) {
  PutPnpHeader();
  bios.structures = {BiosInformation("Acme BIOS", "1.02", "08/23/2002"), SystemInformation("M", "P", "", "S")};
  // The codes without a text include one in the gap after 0x87 and 0xFF81, which shows that the
  // whole value is compared and not its low byte.
  const struct {
    unsigned code;
    const char* text;
  } cases[] = {
      {0x81, "Unknown Function"},     {0x82, "Function not supported"},
      {0x83, "Invalid handle"},       {0x84, "Bad parameter"},
      {0x85, "Invalid subfunction"},  {0x86, "No change"},
      {0x87, "Add structure failed"}, {0x8D, "Read only"},
      {0x90, "Lock not supported"},   {0x91, "Currently locked"},
      {0x92, "Invalid lock"},         {0x01, "Unknown error code"},
      {0x88, "Unknown error code"},   {0xFF81, "Unknown error code"},
  };
  for (const auto& c : cases) {
    bios.calls.clear();
    // Handle 0 still answers and handle 1 fails, so the BIOS fields are filled and the system
    // fields are not.
    bios.failAt = {{1, c.code}};
    EXPECT_NE(Messages({"PC01"}).find(kToFunctionCalls + "\nError: " + c.text + "\n\tOK\n"), std::string::npos)
        << std::hex << c.code;
    EXPECT_EQ(test::ReadBytes(dir / "PC01.csv"), "PC01;;;1.02;08/23/2002;;Acme BIOS;")
        << "values before the failure stay";
    // The information call, handle 0 and the failing handle 1: nothing is asked after a failure.
    EXPECT_EQ(bios.calls.size(), 3u);
  }
}

TEST_F(RomProbeTest, HandlesThatNeverEndAreAskedForNoMoreOftenThanThereAreStructures) {
  PutPnpHeader();
  bios.structures = {BiosInformation("A", "1", "d"), SystemInformation("M", "P", "", "S"), SystemEnclosure(3)};
  bios.endless = true;
  EXPECT_EQ(Line(), (std::vector<std::string>{"PC01", "S", "P", "1", "d", "M", "A", "Desktop"}));
  // The limit is the number of structures reported by the first call, here three.
  EXPECT_EQ(bios.calls.size(), 1u + 3u);

  // A BIOS that reports no number: every possible handle at most.
  bios.calls.clear();
  bios.reportedStructures = 0;
  Line();
  // 0xFF00 is 65,280 calls, one for each handle from 0 to 0xFEFF, so the loop ends even when the
  // BIOS gives no limit.
  EXPECT_EQ(bios.calls.size(), 1u + 0xFF00u);
}

}  // namespace
}  // namespace trevlo
