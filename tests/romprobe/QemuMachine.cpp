/*
 * Builds a raw boot disk, runs QEMU on it and gathers what the machine left behind. The disk
 * holds, in this order, the boot sector, the shim, one configuration sector, the structures and
 * the program; the configuration gives the sizes of the last two in sectors, so order and padding
 * must agree with the shim. The guest's output arrives through a debug port and two serial ports,
 * each tied to a file in the run folder, and its exit code through QEMU's own. Missing should be
 * asked before Run, which does not check for its inputs.
 */
#include "QemuMachine.h"

#include <cstdlib>
#include <sstream>

#include "tests/romprobe/Smbios.h"
#include "tests/support/RunProgram.h"

namespace trevlo::test {
namespace {

constexpr size_t kSector = 512;
// Run brings shim.bin to exactly 8 * 512 = 4,096 bytes; a longer shim would be cut.
constexpr size_t kShimSectors = 8;  // what the boot sector loads
const std::string kMachineDir = TREVLO_ROMPROBE_MACHINE_DIR;

// Rounds up to whole sectors: 513 bytes become 1,024, while 512 and 0 stay as they are.
std::string Padded(std::string bytes) {
  bytes.resize((bytes.size() + kSector - 1) / kSector * kSector, '\0');
  return bytes;
}

// The shim's configuration sector; the offsets are those of qemu/shim.asm.
std::string Configuration(const std::string& blob, size_t programSectors, const std::string& tail, const ShimPnp* pnp) {
  // Starts as zeros, so without pnp the words from 08h to 1Fh stay 0.
  std::string c(kSector, '\0');
  c.replace(0, 4, "TRVL");
  PutWord(c, 0x04, static_cast<uint16_t>(Padded(blob).size() / kSector));
  PutWord(c, 0x06, static_cast<uint16_t>(programSectors));
  if (pnp) {
    PutWord(c, 0x08, 1);
    PutWord(c, 0x0A, pnp->selector);
    PutDword(c, 0x0C, pnp->storageBase);
    // The count that function 50h reports may differ from the real one, which goes to 1Ah.
    PutWord(c, 0x12,
            static_cast<uint16_t>(pnp->reportedStructures >= 0 ? pnp->reportedStructures
                                                               : static_cast<int>(pnp->structures.size())));
    PutWord(c, 0x14, pnp->failCall);
    PutWord(c, 0x16, pnp->failCode);
    PutWord(c, 0x18, pnp->endless ? 1 : 0);
    PutWord(c, 0x1A, static_cast<uint16_t>(pnp->structures.size()));
    size_t offset = 0, largest = 0;
    // 64 entries of 4 bytes from 20h end at 120h, clear of the command tail at 180h.
    for (size_t i = 0; i < pnp->structures.size() && i < 64; ++i) {
      // Offsets count from the start of the blob, so they hold only while Run joins the structures
      // in this same order with nothing between them.
      PutWord(c, 0x20 + 4 * i, static_cast<uint16_t>(offset));
      PutWord(c, 0x22 + 4 * i, static_cast<uint16_t>(pnp->structures[i].size()));
      offset += pnp->structures[i].size();
      largest = std::max(largest, pnp->structures[i].size());
    }
    PutWord(c, 0x1C, static_cast<uint16_t>(largest));
    PutWord(c, 0x1E, static_cast<uint16_t>(offset));
  }
  // Laid out like the tail in a DOS program prefix: a length byte, the text, then a CR that the
  // length leaves out. The tail may have at most 126 characters, or the CR would fall outside the
  // sector.
  c[0x180] = static_cast<char>(tail.size());
  c.replace(0x181, tail.size(), tail);
  c[0x181 + tail.size()] = '\r';
  return c;
}

}  // namespace

std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "/usr/bin:/bin");
  // The first folder that has the name wins, and empty PATH entries are skipped.
  for (std::string folder; std::getline(folders, folder, ':');)
    if (!folder.empty() && Exists(folder + "/" + name)) return folder + "/" + name;
  return std::string();
}

std::string QemuMachine::SeaBiosImage() { return "/usr/share/seabios/bios-256k.bin"; }

std::string QemuMachine::Missing() {
  if (FindProgram("qemu-system-i386").empty()) return "qemu-system-i386 (Debian qemu-system-x86)";
  if (!Exists(SeaBiosImage())) return SeaBiosImage() + " (Debian seabios)";
  if (!Exists(kMachineDir + "boot.bin") || !Exists(kMachineDir + "shim.bin")) return "the test machine (nasm)";
  if (!Exists(std::string(TREVLO_DIST_DIR) + "RomProbe.exe")) return "RomProbe.exe (bcc)";
  return std::string();
}

std::string QemuMachine::Write(const std::string& name, const std::string& bytes) {
  WriteBytes(m_dir / name, bytes);
  return m_dir / name;
}

MachineRun QemuMachine::Run(const std::vector<std::string>& arguments, const std::vector<std::string>& qemuOptions,
                            const ShimPnp* pnp) {
  std::string tail, blob;
  // Each argument brings its own leading blank, as DOS passes it: PC02 and BIOS.CSV give " PC02
  // BIOS.CSV".
  for (const std::string& argument : arguments) tail += " " + argument;
  if (pnp)
    for (const std::string& s : pnp->structures) blob += s;
  const std::string program = Padded(ReadBytes(std::string(TREVLO_DIST_DIR) + "RomProbe.exe"));
  std::string shim = ReadBytes(kMachineDir + "shim.bin");
  shim.resize(kShimSectors * kSector, '\0');
  Write("disk.img", ReadBytes(kMachineDir + "boot.bin") + shim +
                        Configuration(blob, program.size() / kSector, tail, pnp) + Padded(blob) + program);
  // A test may run one machine several times; emptying the files keeps an earlier run's output
  // from being read as this one's.
  for (const char* output : {"console.txt", "file.txt", "log.txt"}) Write(output, "");

  std::vector<std::string> options = {"-machine", "pc",          "-accel",   "tcg",  "-m",
                                      "32",       "-nodefaults", "-display", "none", "-no-reboot"};
  options.insert(options.end(), {"-drive", "file=" + (m_dir / "disk.img") + ",format=raw,if=ide"});
  options.insert(options.end(),
                 {"-debugcon", "file:" + (m_dir / "console.txt"), "-global", "isa-debugcon.iobase=0xe9"});
  // The order of the -serial options decides which port is COM1, so these two must not be swapped.
  options.insert(options.end(), {"-serial", "file:" + (m_dir / "file.txt")});  // COM1: the probe's file
  options.insert(options.end(), {"-serial", "file:" + (m_dir / "log.txt")});   // COM2: the shim's log
  options.insert(options.end(), {"-device", "isa-debug-exit,iobase=0xf4,iosize=0x04"});
  options.insert(options.end(), qemuOptions.begin(), qemuOptions.end());
  const ProgramResult result = RunProgram(FindProgram("qemu-system-i386"), options, {}, 30);

  // A guest code of 0 arrives as 1 and a code of 1 as 3. After a timeout or an even code, exitCode
  // keeps its -1.
  MachineRun run;
  // isa-debug-exit makes QEMU end with the code written times two plus one.
  if (!result.timedOut && result.exitCode > 0 && result.exitCode % 2 == 1) run.exitCode = (result.exitCode - 1) / 2;
  run.console = ReadBytes(m_dir / "console.txt");
  run.file = ReadBytes(m_dir / "file.txt");
  // QEMU's own error output is added so that a failed check printing the log also shows why QEMU
  // did not start.
  run.log = ReadBytes(m_dir / "log.txt") + result.err;
  return run;
}

std::string MachineRun::Screen() const {
  std::string text;
  for (char c : console)
    if (c != '\r') text += c;
  return text;
}

std::string MachineRun::LogValue(const std::string& key) const {
  std::istringstream lines(log);
  // The blank after the key keeps a longer word with the same beginning from matching. The first
  // matching line counts.
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with(key + " ")) return line.substr(key.size() + 1);
  return std::string();
}

}  // namespace trevlo::test
