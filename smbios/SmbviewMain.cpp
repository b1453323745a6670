// Smbview: dumps the SMBIOS structures of this computer (or of the dump file
// that TREVLO_SMBIOS_DUMP names) to the screen.
#include <memory>
#include <string>

#include "platform/CommandLine.h"
#include "platform/System.h"
#include "smbios/LinuxPhysicalMemory.h"
#include "smbios/Smbview.h"

int main(int argc, char** argv) {
  using namespace trevlo;
  const CSmbviewOptions options = SmbviewOptions(argc > 0 ? argv[0] : "", ArgumentText(argc, argv));
  CLinuxSystem system;
  // "<computer>.log" beside the program when the options ask for it.
  const std::unique_ptr<IDebugLog> log = MakeProgramDebugLog(system, options.debug ? "-debug" : "");
  CLinuxPhysicalMemory memory;
  CDmiReader reader(memory, *log);
  return RunSmbview(options, reader, *log, stdout);
}
