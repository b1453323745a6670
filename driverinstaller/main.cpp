// DriverInstaller: installs (or with -remove removes) the physical-memory
// access driver. Linux needs none, so there it reports an unsupported system.
#include <cstdio>
#include <string>

#include "driverinstaller/DriverInstaller.h"
#include "driverinstaller/LinuxSystemFolder.h"
#include "platform/CommandLine.h"
#include "platform/System.h"
#include "smbios/LinuxPhysicalMemory.h"

int main(int argc, char** argv) {
  using namespace trevlo;
  const CInstallerOptions options = InstallerOptions(argc > 0 ? argv[0] : "", ArgumentText(argc, argv));
  CLinuxSystem system;
  const CLinuxFacts facts;
  CLinuxOsVersion version;
  CLinuxPhysicalMemory memory;
  CDriverInstaller installer({system.ProgramPath(), LinuxSystemFolder(facts), version, memory},
                             [](const std::string& text) { std::fputs(text.c_str(), stdout); });
  return installer.Run(options);
}
