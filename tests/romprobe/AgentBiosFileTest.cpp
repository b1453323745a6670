// The agent's -bios option over a file that RomProbe.exe wrote on a QEMU PC: the agent records
// the values in its own BIOS line.
#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <filesystem>

#include "tests/romprobe/QemuMachine.h"
#include "tests/romprobe/Smbios.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace trevlo {
namespace {

namespace fs = std::filesystem;

// The agent names the computer by its short host name.
std::string ComputerName() {
  utsname names{};
  ::uname(&names);
  const std::string name = names.nodename;
  // Without a dot, find gives npos and substr keeps the whole name; "pc7.office" becomes "pc7".
  return name.substr(0, name.find('.'));
}

// Splits at semicolons and keeps empty fields, so "a;;b" gives three and an empty line gives one
// empty field. Nothing is trimmed: the last field keeps a closing CR LF.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t end; (end = line.find(';', start)) != std::string::npos; start = end + 1)
    fields.push_back(line.substr(start, end - start));
  fields.push_back(line.substr(start));
  return fields;
}

TEST(AgentBiosFile, TheAgentRecordsTheValuesRomProbeWrote) {
  const std::string missing = test::QemuMachine::Missing();
  // GTEST_SKIP returns from the test body, so no machine is started when something is missing.
  if (!missing.empty()) GTEST_SKIP() << "needs " << missing;
  test::QemuMachine machine;
  const auto run =
      machine.Run({"DOSPC"}, {"-smbios", "type=0,vendor=Trevlo BIOS,version=TB 2.03,date=08/23/2002", "-smbios",
                              "type=1,manufacturer=Trevlo Systems,product=Model 7,version=Rev C,serial=TRV-0001",
                              "-smbios", "file=" + machine.Write("enclosure.bin", test::SystemEnclosure(0x0A))});
  // These two are ASSERTs because run.file is the input of the agent below; after a wrong line the
  // later checks would say nothing about the agent.
  ASSERT_EQ(run.exitCode, 0) << run.log;
  ASSERT_EQ(run.file, "DOSPC;TRV-0001;Model 7 Rev C;TB 2.03;08/23/2002;Trevlo Systems;Trevlo BIOS;Notebook");

  // A copy of the installed agent in an empty store.
  test::TempFolder dir;
  for (const char* file : {"TrevloInventory", "libHostFacts.so"})
    fs::copy_file(std::string(TREVLO_DIST_DIR) + file, dir / file);
  for (const char* folder :
       {"Hardware", "BIOS", "Results", "LogicalDrives", "Network", "Printers", "Graphics", "AccessLogs"})
    fs::create_directory(dir / folder);
  test::WriteBytes(dir / "Config.csv", "Error;1;\r\nExcludeFolder;1;/\r\nFrequency;1;\r\nVisible;0;\r\n");
  test::WriteBytes(dir / "Apps.csv", "1;Unknown;;Unknown;0\r\n");
  // The file name holds a blank, which is why the -bios option below puts quotes round the path.
  const std::string biosFile = dir / "from dos.csv";
  test::WriteBytes(biosFile, run.file);

  const auto agent = test::RunProgram(dir / "TrevloInventory", {"-csv", "-bios=\"" + biosFile + "\""},
                                      {"DISPLAY=", "WAYLAND_DISPLAY=", "LANG=C"});
  ASSERT_EQ(agent.exitCode, 0) << agent.err;
  const std::string name = ComputerName();
  // The agent puts its own computer name in place of DOSPC; the other seven fields pass unchanged,
  // and the line gains a CR LF that the probe's file does not have.
  EXPECT_EQ(test::ReadBytes(dir / ("BIOS/" + name + ".csv")),
            name + ";TRV-0001;Model 7 Rev C;TB 2.03;08/23/2002;Trevlo Systems;Trevlo BIOS;Notebook\r\n");
  const auto hardware = Fields(test::ReadBytes(dir / ("Hardware/" + name + ".csv")));
  // Guards the index below: hardware[13] is the fourteenth of fifteen fields.
  ASSERT_EQ(hardware.size(), 15u);
  EXPECT_EQ(hardware[13], "20") << "a notebook enclosure makes a portable computer, here a Linux notebook";
  EXPECT_FALSE(test::Exists(biosFile)) << "the file is deleted once read";
}

}  // namespace
}  // namespace trevlo
