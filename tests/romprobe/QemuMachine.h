// A bare PC under QEMU with SeaBIOS and no DOS, booting a disk made for each run: the test's boot
// sector, its DOS shim (qemu/shim.asm) and RomProbe.exe with a command tail. What the probe
// printed, the file it wrote, the shim's log and the exit code come back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace trevlo::test {

// The shim's own Plug and Play DMI functions, put in place of the BIOS's: handle n is
// structures[n]. The shim answers 84h (Bad parameter) when a call brings another BIOS selector or
// storage segment than the ones given here.
struct ShimPnp {
  std::vector<std::string> structures;
  uint16_t selector = 0x5EC7;
  uint32_t storageBase = 0x000E1230;
  int reportedStructures = -1;  // -1: the number of structures
  uint16_t failCall = 0;        // the 51h call (from 1) that fails, 0 for none
  uint16_t failCode = 0;
  bool endless = false;  // after the last structure, handle 0 again
};

struct MachineRun {
  int exitCode = -1;           // the probe's; -1 when the machine did not stop through the exit port
  std::string console;         // as written, CR LF line ends
  std::string file;            // everything written to the one file
  std::string log;             // the shim's log: "create <name>", "51h calls <n>", "table <address> <length>"
  std::string Screen() const;  // the console without CR
  std::string LogValue(const std::string& key) const;  // the rest of the log line after key and a blank
};

class QemuMachine {
 public:
  // Empty when everything a run needs is there, else what is missing.
  static std::string Missing();
  // SeaBIOS's ROM image as QEMU loads it by default.
  static std::string SeaBiosImage();

  MachineRun Run(const std::vector<std::string>& arguments, const std::vector<std::string>& qemuOptions = {},
                 const ShimPnp* pnp = nullptr);
  // A file in the run folder, for -smbios file= and -bios.
  std::string Write(const std::string& name, const std::string& bytes);

 private:
  TempFolder m_dir;
};

std::string FindProgram(const std::string& name);  // in PATH; empty when absent

}  // namespace trevlo::test
