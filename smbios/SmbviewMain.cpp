// Smbview: dumps the SMBIOS structures of this computer (or of the dump file
// that TREVLO_SMBIOS_DUMP names) to the screen.
#include <memory>
#include <string>

#include "platform/CommandLine.h"
#include "platform/StandardOptions.h"
#include "platform/System.h"
#include "smbios/Smbview.h"
#if defined(_WIN32)
#include "platform/win32/System.h"
#include "smbios/win32/PhysicalMemory.h"
#else
#include "platform/linux/System.h"
#include "smbios/linux/PhysicalMemory.h"
#endif

namespace {

constexpr const char* kUsage =
    "Usage: Smbview [OPTION]...\n"
    "Prints every structure of this computer's SMBIOS table (the DMI table): a title\n"
    "and the decoded fields of each. The table is read from\n"
    "/sys/firmware/dmi/tables/, else /dev/mem; both are readable by root only.\n"
    "\n"
    "Options:\n"
    "  -debug, /debug      append the progress to <computer>.log beside the program\n"
    "  -help, /help, /h    show the short usage and exit\n"
    "  -h, --help          show this help and exit\n"
    "      --version       show the version and exit\n"
    "\n"
    "-debug is found in any letter case, -help in small letters, anywhere in the\n"
    "command line.\n"
    "\n"
    "Exit status:\n"
    "  0   after the dump or the usage\n"
    "  1   when no table can be loaded (\"error while initializing\")\n"
    "\n"
    "Environment:\n"
    "  TREVLO_SMBIOS_DUMP  read the table from this file, as \"dmidecode --dump-bin\"\n"
    "                      writes it, instead of this computer's\n"
    "\n"
    "Files:\n"
    "  /sys/firmware/dmi/tables/\n"
    "                      the kernel's copy of the table (smbios_entry_point, DMI)\n"
    "  /dev/mem            the firmware's memory, when the kernel offers no copy\n"
    "  <computer>.log      the debug log, beside the program\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace trevlo;
  if (const auto answered = AnswerStandardOptions(argc, argv, "Smbview", kUsage)) return *answered;
  const CSmbviewOptions options = SmbviewOptions(argc > 0 ? argv[0] : "", ArgumentText(argc, argv));
#if defined(_WIN32)
  CWin32System system;
  CWin32PhysicalMemory memory;
#else
  CLinuxSystem system;
  CLinuxPhysicalMemory memory;
#endif
  // "<computer>.log" beside the program when the options ask for it.
  const std::unique_ptr<IDebugLog> log = MakeProgramDebugLog(system, options.debug ? "-debug" : "");
  CDmiReader reader(memory, *log);
  return RunSmbview(options, reader, *log, stdout);
}
