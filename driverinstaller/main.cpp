// DriverInstaller: installs (or with -remove removes) the physical-memory
// access driver. Linux needs none, so there it reports an unsupported system.
#include <cstdio>
#include <optional>
#include <string>

#include "driverinstaller/DriverInstaller.h"
#include "platform/CommandLine.h"
#include "platform/StandardOptions.h"
#include "platform/System.h"
#if defined(_WIN32)
#include "driverinstaller/win32/SystemFolder.h"
#include "platform/win32/OsVersion.h"
#include "platform/win32/System.h"
#include "smbios/win32/PhysicalMemory.h"
#else
#include "driverinstaller/linux/SystemFolder.h"
#include "platform/linux/OsVersion.h"
#include "platform/linux/System.h"
#include "smbios/linux/PhysicalMemory.h"
#endif

namespace {

// The text for the standard options. It lists -h beside --help, apart from -help, /help and /h,
// whose shorter usage comes from CDriverInstaller::Run.
constexpr const char* kUsage =
    "Usage: DriverInstaller [OPTION]...\n"
    "Copies the physical-memory access driver that the SMBIOS reader needs on Windows\n"
    "from the program's folder into the system folder and registers it, after\n"
    "removing an earlier installation. Linux needs no such driver: there it reports\n"
    "an unsupported system and exits with 1.\n"
    "\n"
    "Options:\n"
    "  -silent, /silent, -s, /s\n"
    "                      print nothing\n"
    "  -remove, /remove, -r, /r\n"
    "                      only remove the driver\n"
    "  -help, /help, /h    show the short usage and exit\n"
    "  -h, --help          show this help and exit\n"
    "      --version       show the version and exit\n"
    "\n"
    "The options are found in any letter case anywhere in the command line.\n"
    "\n"
    "Exit status:\n"
    "  0   success, or after the usage\n"
    "  1   failure, and always on Linux\n"
    "\n"
    "Files:\n"
    "  WinIO.sys, WinIO.VxD  the driver of the NT and of the 9x family, beside the\n"
    "                        program\n";

}  // namespace

// Standard options are answered first and end the program with their own code. Otherwise the
// platform's services are gathered, handed to the installer, and its result becomes the exit
// status.
int main(int argc, char** argv) {
  using namespace trevlo;
  if (const auto answered = AnswerStandardOptions(argc, argv, "DriverInstaller", kUsage)) return *answered;
  // With argc 0, argv[0] is a null pointer, from which no std::string may be built; the empty text
  // stands in for it.
  const CInstallerOptions options = InstallerOptions(argc > 0 ? argv[0] : "", ArgumentText(argc, argv));
#if defined(_WIN32)
  // Each branch must define the same names, system, version, memory and systemFolder, since the
  // shared code below uses them.
  CWin32System system;
  CWin32OsVersion version;
  CWin32PhysicalMemory memory;
  const std::optional<std::string> systemFolder = Win32SystemFolder();
#else
  CLinuxSystem system;
  const CLinuxFacts facts;
  CLinuxOsVersion version;
  CLinuxPhysicalMemory memory;
  // An empty result is passed on as it is; the installer reports it when it checks the platform.
  const std::optional<std::string> systemFolder = LinuxSystemFolder(facts);
#endif
  // The installer holds version and memory by reference, so they are declared before it and
  // outlive it. fputs adds no line end; the messages bring their own.
  CDriverInstaller installer({system.ProgramPath(), systemFolder, version, memory},
                             [](const std::string& text) { std::fputs(text.c_str(), stdout); });
  return installer.Run(options);
}
