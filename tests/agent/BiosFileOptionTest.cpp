/*
 * Checks how the -bios option turns into the path of a CSV file and how that file fills the
 * computer's BIOS block. A bare option builds the path from the agent's folder and the machine
 * name, while a value after "=" names the file itself. Reading can also change the computer's kind
 * and deletes the file, so the tests set the machine ID first and write a fresh file for each
 * read.
 */
#include "agent/BiosFileOption.h"

#include <gtest/gtest.h>

#include "store/CsvInteract.h"
#include "tests/support/TempFolder.h"

namespace trevlo {
namespace {

TEST(BiosFileOption, FindsThePathTheOptionNames) {
  // The switch may start with a dash or a slash, in either letter case, but the path keeps its
  // case. An unquoted path stops before the next option, keeps a leading blank and loses trailing
  // ones. A quoted path may hold blanks, and without its closing quote there is no path.
  const struct {
    const char* arguments;
    const char* path;
  } cases[] = {
      {"", ""},
      {"-debug", ""},
      {"-bios", "/agent/BIOS/WKS1.csv"},
      {"/BIOS -debug", "/agent/BIOS/WKS1.csv"},
      {"-bios=/data/bios.csv /debug", "/data/bios.csv"},
      {"-bios=/Data/BIOS.csv", "/Data/BIOS.csv"},
      {"-BIOS=\"/my files/bios line.csv\" -debug", "/my files/bios line.csv"},
      {"-bios=\"/unterminated", ""},
      {"-bios= /x.csv", " /x.csv"},
      {"-bios=/x.csv   ", "/x.csv"},
      {"-debug -bios=/x.csv", "/x.csv"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BiosFileOptionPath(c.arguments, "/agent/", "WKS1"), c.path) << c.arguments;
  // The machine name becomes part of the path, so one with "../" gives no path at all.
  EXPECT_EQ(BiosFileOptionPath("-bios", "/agent/", "../x"), "");
}

class ReadBiosFileTest : public ::testing::Test {
 protected:
  test::TempFolder dir;
  CMemoryDebugLog log;
  CSilentReporter reporter;
};

// A portable machine type makes the portable kind of the computer's own system.
TEST_F(ReadBiosFileTest, APortableMachineTypeMakesAPortableAndTheFileIsDeleted) {
  const struct {
    uint32_t kind, portable;
  } cases[] = {{kWorkstation, kPortable}, {kServer, kPortable}, {kLinuxWorkstation, kLinuxPortable},
               {kLinuxServer, kLinuxPortable}};
  for (const auto& c : cases) {
    const std::string path = dir / "bios.csv";
    // The second field becomes the serial number, the seventh the BIOS manufacturer, and the
    // eighth decides whether the computer is portable, here in lower case.
    test::WriteBytes(path, "WKS1;SN;Model;1.0;2003-07-12;Maker;Phoenix;notebook");
    CComputer computer;
    computer.SetMachineID("WKS1");
    computer.SetType(c.kind);
    ReadBiosFile("-bios=" + path, dir.path(), computer, log, reporter);
    EXPECT_EQ(computer.Type, c.portable) << c.kind;
    EXPECT_EQ(computer.BIOS.SerialNumber, "SN");
    EXPECT_EQ(computer.BIOS.BIOSManufacturer, "Phoenix");
    EXPECT_FALSE(test::Exists(path));
  }
}

TEST_F(ReadBiosFileTest, AMissingFileLeavesAnEmptyBlock) {
  CComputer computer;
  computer.SetMachineID("WKS1");
  // The old value shows that the block is cleared even when there is no file to fill it from.
  computer.BIOS.SerialNumber = "old";
  ReadBiosFile("-bios", dir.path(), computer, log, reporter);
  EXPECT_EQ(computer.BIOS.SerialNumber, "");
  EXPECT_EQ(computer.BIOS.MachineType, "");
  EXPECT_TRUE(log.Text().ends_with("Failed because file does not exist !\n"));
  log.Clear();
  ReadBiosFile("-debug", dir.path(), computer, log, reporter);
  EXPECT_EQ(log.Text(), "") << "without the option nothing is read";
}

TEST_F(ReadBiosFileTest, ADesktopKeepsItsKind) {
  ::mkdir((dir / "BIOS").c_str(), 0777);
  // The bare option leads to BIOS/WKS1.csv, so that folder must exist first. The line ends in CR
  // LF, which must not stick to the last field.
  test::WriteBytes(dir / "BIOS/WKS1.csv", "WKS1;SN;Model;1.0;2003-07-12;Maker;Phoenix;Desktop\r\n");
  CComputer computer;
  computer.SetMachineID("WKS1");
  computer.SetType(kServer);
  ReadBiosFile("/bios", dir.path(), computer, log, reporter);
  EXPECT_EQ(computer.Type, static_cast<uint32_t>(kServer));
  EXPECT_EQ(computer.BIOS.MachineType, "Desktop");
}

}  // namespace
}  // namespace trevlo
