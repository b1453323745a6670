// TrevloFirmware: run as root at boot, copies the firmware facts that only
// root may read to where every user's agent reads them (FirmwareCopy.h).
#include <grp.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/StandardOptions.h"
#include "smbios/FirmwareCopy.h"
#include "smbios/FirmwareCopyWriter.h"

namespace {

constexpr const char* kUsage =
    "Usage: TrevloFirmware [--group NAME] [--root DIR] [--destination DIR]\n"
    "Copies this computer's SMBIOS entry point and table (/sys/firmware/dmi/tables/) and its\n"
    "DMI identification values (/sys/class/dmi/id/), some of which only root may read, to\n"
    "/run/trevlo-inventory/firmware/, where the Trevlo Inventory agent of every user reads\n"
    "them. Run as root at boot, by trevlo-inventory-firmware.service.\n"
    "\n"
    "  --group NAME       the copy belongs to group NAME, and only that group may read it\n"
    "                     (folder 0750, files 0640); without it everyone may (0755, 0644)\n"
    "  --root DIR         read the kernel's files below DIR in place of /\n"
    "  --destination DIR  write the copy to DIR (default: run/trevlo-inventory/firmware/\n"
    "                     below the root); its parent folder must exist\n"
    "  -h, --help         show this text\n"
    "  --version          show the program's version\n"
    "\n"
    "Exit status:\n"
    "  0  the copy is complete (a value the kernel does not have is left out)\n"
    "  1  something could not be read or written (the rest is copied, and what could\n"
    "     not be read keeps its previous copy)\n"
    "  2  a wrong command line\n";

// Hands back 2, the exit status of a wrong command line, so that main can report and leave in one
// statement.
int Usage(const std::string& error) {
  std::fprintf(stderr, "TrevloFirmware: %s\nTry 'TrevloFirmware --help'.\n", error.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace trevlo;
  // Standard options are answered before the others are parsed; the answer becomes the exit status
  // and nothing is copied.
  if (const auto answered = AnswerStandardOptions(argc, argv, "TrevloFirmware", kUsage)) return *answered;
  CFirmwareCopyRequest request;
  bool destinationGiven = false;
  // Each round takes an option and its value, so two arguments; a repeated option replaces the
  // earlier value.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg != "--group" && arg != "--root" && arg != "--destination") return Usage("unknown option " + arg);
    // An empty value is refused too, so value.back() below has a character to look at.
    if (i + 1 >= argc || argv[i + 1][0] == '\0') return Usage(arg + " needs a value");
    const std::string value = argv[++i];
    if (arg == "--group") {
      // getgrnam answers in storage that a later call may overwrite, so only the group's number is
      // kept.
      const group* entry = ::getgrnam(value.c_str());
      if (!entry) return Usage("there is no group " + value);
      request.group = entry->gr_gid;
    } else if (arg == "--root") {
      // The root serves as a plain prefix and must end in a slash: /mnt/disk becomes /mnt/disk/.
      request.root = value.back() == '/' ? value : value + '/';
    } else {
      request.destination = value;
      destinationGiven = true;
    }
  }
  // Worked out after the loop, when the final --root is known; a given --destination is not placed
  // below the root.
  if (!destinationGiven) request.destination = request.root + kFirmwareCopyFolder;

  const CFirmwareCopyResult result = WriteFirmwareCopy(request);
  for (const std::string& error : result.errors) std::fprintf(stderr, "TrevloFirmware: %s\n", error.c_str());
  // A partial copy is reported as well, after its errors. The line is left out only when there
  // were errors and neither the table nor a value was copied.
  if (result.Succeeded() || result.table || !result.values.empty())
    std::printf("TrevloFirmware: copied %s%zu DMI identification value(s) to %s\n",
                result.table ? "the SMBIOS table and " : "", result.values.size(), request.destination.c_str());
  return result.Succeeded() ? 0 : 1;
}
