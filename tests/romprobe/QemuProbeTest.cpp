// RomProbe.exe on a bare QEMU PC (SeaBIOS, the test's own DOS shim): each way the firmware can
// offer its structures, checked against the strings QEMU was given.
#include <gtest/gtest.h>

#include "tests/romprobe/QemuMachine.h"
#include "tests/romprobe/Smbios.h"

namespace trevlo {
namespace {

using test::BiosInformation;
using test::EndOfTable;
using test::Structure;
using test::SystemEnclosure;
using test::SystemInformation;

// The values here and in kType1 come back in kGivenLine, so they have to be changed together.
const std::string kType0 = "type=0,vendor=Trevlo BIOS,version=TB 2.03,date=08/23/2002";
const std::string kType1 = "type=1,manufacturer=Trevlo Systems,product=Model 7,version=Rev C,serial=TRV-0001";
// In the order of the probe's line. Product and version share one field, joined by a blank, and
// the machine type comes from the enclosure that Given adds.
const std::vector<std::string> kGivenLine = {"PC01",       "TRV-0001",       "Model 7 Rev C", "TB 2.03",
                                             "08/23/2002", "Trevlo Systems", "Trevlo BIOS",   "LapTop"};
const char* const kFieldNames[] = {"computer name", "serial number",       "product",           "BIOS version",
                                   "BIOS date",     "system manufacturer", "BIOS manufacturer", "machine type"};
// Leaves the firmware with the 64-bit entry point alone, which the probe does not find. Tests use
// it to take the table away.
const std::string kOnly64 = "pc,smbios-entry-point-type=64";
// These texts are compared with the program's output letter for letter, odd spelling included.
const std::string kNoEntryPoint =
    "Trying to use Table Support...No valid DMI BIOS Structure Entry Point Structure found in F0000h-FFFFFh!\n";
// Ends without a line break because the outcome follows directly: "\tOK" on the same line, or
// "\nError: " and a reason.
const std::string kToFunctionCalls =
    "\tWarning: Unable to retreive DMI Tables informations !\nTrying to use SMBIOS/DMIBIOS Functions call support...";

// Keeps empty fields, so "PC01;;;;;;;" gives eight, seven of them empty.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t end; (end = line.find(';', start)) != std::string::npos; start = end + 1)
    fields.push_back(line.substr(start, end - start));
  fields.push_back(line.substr(start));
  return fields;
}

void ExpectLine(const std::string& line, const std::vector<std::string>& expected) {
  const std::vector<std::string> fields = Fields(line);
  // An ASSERT in a helper leaves the helper and not the test. It protects the loop's indexing; the
  // caller's later checks still run.
  ASSERT_EQ(fields.size(), 8u) << line;
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(fields[i], expected[i]) << kFieldNames[i];
}

// Where the firmware's DMI entry point put the table, as the shim found it.
uint32_t TableAddress(const test::MachineRun& run) {
  // The value reads like "00100000 4E20": eight hex digits of address, a blank, then the length,
  // here 0x100000 and 20,000. Without a "table" line in the log, stoul throws and the test fails.
  return static_cast<uint32_t>(std::stoul(run.LogValue("table").substr(0, 8), nullptr, 16));
}
uint32_t TableLength(const test::MachineRun& run) {
  // Skips the eight address digits and the blank.
  return static_cast<uint32_t>(std::stoul(run.LogValue("table").substr(9), nullptr, 16));
}

// Many type 11 structures of eight 200-character strings, about `size` bytes in all.
std::string OemStrings(size_t size) {
  std::string blob;
  // Handles start at 0x100 to stay clear of the low ones used for the hand-made structures. With
  // at least 1,600 bytes of strings in each structure, a size of 20,000 takes at most 13 of them,
  // and the result may exceed the size by part of the last one.
  for (uint16_t handle = 0x100; blob.size() < size; ++handle)
    blob += Structure(11, 5, {{4, 8}}, std::vector<std::string>(8, std::string(200, 'x')), handle);
  return blob;
}

class QemuProbeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = test::QemuMachine::Missing();
    // A skip in SetUp also keeps the test body from running.
    if (!missing.empty()) GTEST_SKIP() << "needs " << missing;
  }
  // The type 0 and type 1 strings, and a locked laptop enclosure.
  std::vector<std::string> Given() {
    // In 0x89 the high bit is the lock flag and the remaining 0x09 is the laptop type, so the
    // expected "LapTop" also shows that the probe drops the flag.
    return {"-smbios", kType0,    "-smbios",
            kType1,    "-smbios", "file=" + machine.Write("enclosure.bin", SystemEnclosure(0x89))};
  }
  // Keeps the order, first options and then more. That matters for -smbios file= blobs, whose
  // place in the table follows from it.
  std::vector<std::string> With(std::vector<std::string> options, const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    return options;
  }
  // SeaBIOS's ROM with its Plug and Play header changed at `offset` to `byte`.
  std::string PatchedRom(size_t offset, char byte) {
    std::string rom = test::ReadBytes(test::QemuMachine::SeaBiosImage());
    // Searches for the signature together with the version byte and the length byte 0x21, so a
    // bare "$PnP" elsewhere in the ROM is not taken for the header. Offsets count from the "$": 3
    // is the second "P" and 5 the length.
    const size_t header = rom.find(std::string("$PnP\x10\x21", 6));
    EXPECT_NE(header, std::string::npos);
    // EXPECT_NE does not stop the function, so the index needs its own guard. Nothing else in the
    // ROM is adjusted to the changed byte.
    if (header != std::string::npos) rom[header + offset] = byte;
    return machine.Write("bios.bin", rom);
  }

  // Made anew for each test; several runs within one test share its folder.
  test::QemuMachine machine;
};

TEST_F(QemuProbeTest, TheStringsQemuWasGivenReachTheLineFieldByField) {
  const auto run = machine.Run({"PC01"}, Given());
  EXPECT_EQ(run.exitCode, 0) << run.log;
  ExpectLine(run.file, kGivenLine);
  EXPECT_EQ(run.LogValue("create"), "pc01.csv") << "the DOS library lower-cases file names";
  // Confirms which way the table was read: below 1 MB it can be reached by segment and offset,
  // without a flat copy.
  EXPECT_LT(TableAddress(run), 0x100000u) << "read in place";
  EXPECT_TRUE(
      run.Screen().ends_with("BIOS contains the $PnP header.\nTrying to use Table Support...\tOK\n"
                             "Writing results to file <PC01.csv>...\tOK.\n"))
      << run.Screen();
  EXPECT_NE(run.console.find("\r\n"), std::string::npos) << "the screen gets DOS line ends";
}

TEST_F(QemuProbeTest, ATableAboveOneMegabyteIsCopiedFlat) {
  // Three strings of 256 characters make the table large enough for SeaBIOS to place it above 1
  // MB.
  const std::string value = "value=" + std::string(250, 'v');
  const auto run = machine.Run({"PC01"}, With(Given(), {"-smbios", "type=11," + value + "," + value + "," + value}));
  EXPECT_EQ(run.exitCode, 0);
  // Without this check the test could pass on a low table and prove nothing about the flat copy.
  EXPECT_GE(TableAddress(run), 0x100000u);
  ExpectLine(run.file, kGivenLine);
}

TEST_F(QemuProbeTest, ATableLongerThanTheBufferIsWalkedWhole) {
  // The blob comes first; QEMU's own structures and the enclosure follow beyond 16,383 bytes.
  const auto run =
      machine.Run({"PC01"}, With({"-smbios", "file=" + machine.Write("oem.bin", OemStrings(20000))}, Given()));
  EXPECT_EQ(run.exitCode, 0);
  // Makes sure that the table really outgrew the buffer. As the blob was given first, the expected
  // values can be found only by walking on past it.
  EXPECT_GT(TableLength(run), 20000u);
  ExpectLine(run.file, kGivenLine);
}

TEST_F(QemuProbeTest, ATableTooLargeForTheHeapLeavesTheFunctionCalls) {
  // The table is there, and QEMU adds structures of its own to it, so the blank fields expected
  // below show that nothing of it was used. The function calls then fail too, as SeaBIOS has none,
  // yet the probe ends with 0 and writes its line.
  const auto run = machine.Run({"PC01"}, {"-smbios", "file=" + machine.Write("oem.bin", OemStrings(50000))});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.Screen().find("Trying to use Table Support...There was a problem allocating enough memory to copy "
                              "the structures.\n" +
                              kToFunctionCalls + "\nError: Function not supported\n\tOK\n"),
            std::string::npos)
      << run.Screen();
  EXPECT_EQ(run.file, "PC01;;;;;;;");
}

TEST_F(QemuProbeTest, WithoutArgumentsTheValuesGoToTheScreenAndNoFileIsMade) {
  const auto run = machine.Run({}, Given());
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.Screen().ends_with(
      "Serial Number: TRV-0001\n Product Name: Model 7 Rev C\n Bios Version: TB 2.03\n Bios Date   : 08/23/2002\n"
      " System Manufacturer: Trevlo Systems\n BIOS Manufacturer: Trevlo BIOS\n Machine Type: LapTop\n"))
      << run.Screen();
  EXPECT_NE(run.Screen().find("Warning: Missing command line arguments !"), std::string::npos);
  // An empty value here means that the shim logged no file being made.
  EXPECT_EQ(run.LogValue("create"), "");
}

TEST_F(QemuProbeTest, APathArgumentNamesTheFileAndMoreArgumentsWriteNothing) {
  // The number of arguments decides the file: one gives the computer name and a file named after
  // it, two give name and path, and three write nothing although the table is still read.
  auto run = machine.Run({"PC02", "BIOS.CSV"}, Given());
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.LogValue("create"), "bios.csv");
  EXPECT_EQ(Fields(run.file)[0], "PC02");

  run = machine.Run({"PC03", "BIOS.CSV", "MORE"}, Given());
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.LogValue("create"), "");
  // Run empties the output file before it starts, so the line of the PC02 run cannot show up here.
  EXPECT_EQ(run.file, "");
  EXPECT_TRUE(run.Screen().ends_with("Trying to use Table Support...\tOK\n"));

  run = machine.Run({"PC04", "NOSUCH\\X.CSV"}, Given());
  // The one case here with an exit code of 1: a file that cannot be opened counts as failure,
  // while missing BIOS data does not.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.Screen().ends_with(
      "Writing results to file <NOSUCH\\X.CSV>...\tError opening <NOSUCH\\X.CSV> file in write mode !\n"))
      << run.Screen();
}

TEST_F(QemuProbeTest, HandMadeStructuresFollowTheRulesOfTheWalk) {
  // Two BIOS structures: the second counts. A memory controller without a closing zero word is
  // directly followed by the last system structure. An enclosure code without a name.
  const std::string memoryController = Structure(5, 0x0F, {{4, 3}, {5, 6}}).substr(0, 0x0F);
  // The order of the list is the order in the table. Both system structures are read and the later
  // one replaces the earlier, so "L-2" and "Late Box" are expected. The late one sits right behind
  // the shortened memory controller, and a walk that skipped too far would leave the "Early"
  // values in place.
  const std::vector<std::string> files = {
      BiosInformation("First BIOS", "F1", "01/01/2001") + BiosInformation("Second BIOS", "S2", "02/02/2002", 1),
      SystemInformation("Early Maker", "Early", "", "E-1", 2),
      memoryController + SystemInformation("Late Maker", "Late Box", "", "L-2", 4), SystemEnclosure(0x1E, 5)};
  std::vector<std::string> options;
  // One file per option, s0.bin to s3.bin; the first holds two structures.
  for (size_t i = 0; i < files.size(); ++i)
    options.insert(options.end(), {"-smbios", "file=" + machine.Write("s" + std::to_string(i) + ".bin", files[i])});
  const auto run = machine.Run({"PC01"}, options);
  EXPECT_EQ(run.exitCode, 0);
  ExpectLine(run.file,
             {"PC01", "L-2", "Late Box", "S2", "02/02/2002", "Late Maker", "Second BIOS", "Unknown Chassis Type (1E)"});
}

TEST_F(QemuProbeTest, StringLookupsAndLengthsOnTheRealProgram) {
  // No product name, a number beyond the set, a maker of 100 characters.
  const std::string system = Structure(1, 0x19, {{4, 1}, {5, 0}, {6, 2}, {7, 5}}, {std::string(100, 'M'), "V only"});
  // The bytes at 4 to 7 are the string numbers of maker, product, version and serial number.
  // Number 1 is the long maker, 0 means no product, 2 is "V only", and 5 points past the two
  // strings there are.
  const auto run = machine.Run({"PC01"}, {"-smbios", "file=" + machine.Write("system.bin", system)});
  EXPECT_EQ(run.exitCode, 0);
  const auto f = Fields(run.file);
  ASSERT_EQ(f.size(), 8u);
  // Of the 100 characters, 79 are kept.
  EXPECT_EQ(f[5], std::string(79, 'M'));
  // With no product name the version stands alone, without a blank before it.
  EXPECT_EQ(f[2], "V only");
  // A number beyond the set gives this text, unlike number 0, which gives nothing.
  EXPECT_EQ(f[1], "(null string)");
}

TEST_F(QemuProbeTest, AnSm3EntryPointAloneIsNothingFoundAndSeaBiosHasNoDmiFunctions) {
  const auto run = machine.Run({"PC01"}, With(Given(), {"-machine", kOnly64}));
  EXPECT_EQ(run.exitCode, 0);
  // The 64-bit entry point has no "_DMI_" part, and that is what the shim looks for to log the
  // table.
  EXPECT_EQ(run.LogValue("table"), "") << "no \"_DMI_\" for the shim either";
  EXPECT_TRUE(
      run.Screen().ends_with("BIOS contains the $PnP header.\n" + kNoEntryPoint + kToFunctionCalls +
                             "\nError: Function not supported\n\tOK\nWriting results to file <PC01.csv>...\tOK.\n"))
      << run.Screen();
  EXPECT_EQ(run.file, "PC01;;;;;;;");
}

TEST_F(QemuProbeTest, FunctionCallsThroughThePnpEntryPoint) {
  test::ShimPnp pnp;
  pnp.structures = {BiosInformation("Trevlo BIOS", "TB 2.03", "08/23/2002", 0),
                    SystemInformation("Trevlo Systems", "Model 7", "Rev C", "TRV-0001", 1), SystemEnclosure(0x89, 2),
                    EndOfTable(3)};
  // With the table out of reach the probe has to use the shim's functions. They answer only when
  // the probe passes on the selector and storage segment that it was given, so a full line also
  // proves those arguments.
  auto run = machine.Run({"PC01"}, {"-machine", kOnly64}, &pnp);
  EXPECT_EQ(run.exitCode, 0) << run.log;
  ExpectLine(run.file, kGivenLine);
  // Logged as four digits and compared as text.
  EXPECT_EQ(run.LogValue("51h calls"), "0004");
  EXPECT_TRUE(run.Screen().ends_with(kToFunctionCalls + "\tOK\nWriting results to file <PC01.csv>...\tOK.\n"))
      << run.Screen();

  // A failing call ends them with its text; values read before stay.
  pnp.failCall = 2;
  // Call 2 is the one for the system structure. The BIOS fields from call 1 stay, while the system
  // fields and the machine type, which would come from call 3, remain empty.
  pnp.failCode = 0x83;
  run = machine.Run({"PC01"}, {"-machine", kOnly64}, &pnp);
  EXPECT_NE(run.Screen().find(kToFunctionCalls + "\nError: Invalid handle\n\tOK\n"), std::string::npos) << run.Screen();
  EXPECT_EQ(run.file, "PC01;;;TB 2.03;08/23/2002;;Trevlo BIOS;");
  // The failed call is counted, and no further one follows it.
  EXPECT_EQ(run.LogValue("51h calls"), "0002");

  // Handles that never reach FFFFh: no more calls than 50h reported structures.
  pnp.failCall = 0;
  // After handle 3 the shim gives handle 0 again. The probe stops after 4 calls because function
  // 50h reported 4 structures.
  pnp.endless = true;
  run = machine.Run({"PC01"}, {"-machine", kOnly64}, &pnp);
  EXPECT_EQ(run.exitCode, 0);
  ExpectLine(run.file, kGivenLine);
  EXPECT_EQ(run.LogValue("51h calls"), "0004");
}

TEST_F(QemuProbeTest, WithoutThePnpHeaderOnlyTheTableIsTried) {
  // Turns the signature into "$PnX", so the probe finds no header, while the table stays as it
  // was.
  const std::string rom = PatchedRom(3, 'X');
  auto run = machine.Run({"PC01"}, With(Given(), {"-bios", rom}));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(
      run.Screen().ends_with("Warning: The BIOS doesn't contain the $PnP header, required.\n"
                             "\tfor SMBIOS/DMIBIOS Functions call support.\n"
                             "Trying to use Table Support...\tOK\nWriting results to file <PC01.csv>...\tOK.\n"))
      << run.Screen();
  ExpectLine(run.file, kGivenLine);

  // With both ways closed the message is an error rather than the warning that leads on to the
  // function calls. The probe still writes a line with the computer name and ends with 0.
  run = machine.Run({"PC01"}, With(Given(), {"-bios", rom, "-machine", kOnly64}));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.Screen().ends_with(kNoEntryPoint + "\tError: Unable to retreive DMI Tables informations !\n"
                                                     "Writing results to file <PC01.csv>...\tOK.\n"))
      << run.Screen();
  EXPECT_EQ(run.file, "PC01;;;;;;;");
}

TEST_F(QemuProbeTest, AHeaderOfAnotherLengthIsUsedAfterTheMessage) {
  // Sets the length byte to 0x20, which the message prints in decimal as 32 against the expected
  // 0x21. The header is still accepted, as the line after the message shows.
  const auto run = machine.Run({"PC01"}, With(Given(), {"-bios", PatchedRom(5, 0x20)}));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.Screen().find("A PnP Header was found but the length was 32.A PnPBIOS Spec V1.0A compliant BIOS has "
                              "a length of 0x21\nBIOS contains the $PnP header.\n"),
            std::string::npos)
      << run.Screen();
  ExpectLine(run.file, kGivenLine);
}

}  // namespace
}  // namespace trevlo
