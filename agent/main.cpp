// TrevloInventory: the inventory agent, started at every logon.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "agent/AgentApp.h"
#include "agent/AgentUiLoader.h"
#include "agent/BiosProbe.h"
#include "agent/DisplayProbe.h"
#include "agent/DriveScanner.h"
#include "agent/HostProbe.h"
#include "agent/PackageScanner.h"
#include "agent/NetworkProbe.h"
#include "agent/PrinterProbe.h"
#include "hostfacts/HostFacts.h"
#include "platform/FileName.h"
#include "platform/FileVersionInfo.h"
#include "platform/ProgramDebugLog.h"
#include "platform/StandardOptions.h"
#include "platform/System.h"
#include "platform/SystemLog.h"
#include "platform/UserLanguage.h"
#if defined(_WIN32)
#include "agent/TextAgentUi.h"
#include "agent/win32/AgentMutex.h"
#include "agent/win32/ScreenMetrics.h"
#include "agent/win32/SnmpExtensionLoader.h"
#include "agent/windows/BiosRegistry.h"
#include "agent/windows/DisplayRegistry.h"
#include "agent/windows/PrinterRegistry.h"
#include "agent/windows/WindowsHostIdentity.h"
#include "agent/windows/WindowsProcessChecker.h"
#include "platform/win32/Drives.h"
#include "platform/win32/OsVersion.h"
#include "platform/win32/Registry.h"
#include "platform/win32/System.h"
#include "platform/win32/WindowsLibraries.h"
#include "smbios/win32/PhysicalMemory.h"
#else
#include "agent/linux/AgentLockFile.h"
#include "agent/linux/CupsPrinters.h"
#include "agent/linux/DmiIdBios.h"
#include "agent/linux/DpkgStatus.h"
#include "agent/linux/DrmDisplayAdapters.h"
#include "agent/linux/FlatpakInstallation.h"
#include "agent/linux/LinuxHostIdentity.h"
#include "agent/linux/Mib2Loader.h"
#include "agent/linux/Mib2Netlink.h"
#include "agent/linux/ProcessChecker.h"
#include "agent/linux/RpmDatabase.h"
#include "agent/linux/SnapPackages.h"
#include "platform/linux/Drives.h"
#include "platform/linux/OsVersion.h"
#include "platform/linux/System.h"
#include "smbios/linux/PhysicalMemory.h"
#endif

namespace {

// AnswerStandardOptions gets this text whole. Adjacent literals join into one string without a
// break, so each printed line needs its own \n, and an option changed in the parsing has to be
// changed here by hand.
constexpr const char* kUsage =
    "Usage: TrevloInventory [OPTION]...\n"
    "Records this computer in the Trevlo Inventory store: who logged on and, when an\n"
    "inventory is due (the Frequency setting), what the computer is and holds.\n"
    "The store is the database TrevloInventory.mdb when it can be opened, else the\n"
    "CSV tree; both are in the program's folder unless --store names another.\n"
    "\n"
    "Options:\n"
    "  -debug              append every step to <computer>.log beside the program\n"
    "  -csv                use the CSV tree without trying the database\n"
    "  -bios[=PATH]        read the BIOS block from the BIOS line file PATH (in\n"
    "                      double quotes when it holds blanks; default\n"
    "                      BIOS/<computer>.csv of the store) and delete it after\n"
    "  --store=FOLDER      take the store from FOLDER, not from the program's folder\n"
    "  -h, --help, /?      show this help and exit\n"
    "      --version       show the version and exit\n"
    "\n"
    "The options -debug, -csv, -bios and --store are found anywhere in the command\n"
    "line, in any letter case, with a dash or a slash in front; the folder of\n"
    "--store is the rest of its argument as given. The help and the version are\n"
    "only asked for by whole arguments.\n"
    "\n"
    "Exit status:\n"
    "  0   the run ended normally: inventory written, or not due\n"
    "  1   the run ended on a failure (or an unusable --store folder)\n"
    "\n"
    "Environment:\n"
    "  LC_ALL, LC_MESSAGES, LANG    the language of the messages\n"
    "  DISPLAY, WAYLAND_DISPLAY     with a desktop display the status window and the\n"
    "                               messages are shown there, else on standard error\n"
    "  TREVLO_SMBIOS_DUMP           read the SMBIOS table from this dump file\n"
    "\n"
    "Files:\n"
    "  TrevloInventory.mdb          the inventory database of the store\n"
    "  Config.csv, Apps.csv         the settings and the catalog in CSV mode\n"
    "  Hardware/ ... AccessLogs/    the CSV tree: one <computer>.csv in each of its\n"
    "                               folders Hardware, BIOS, Results, LogicalDrives,\n"
    "                               Network, Printers, Graphics and AccessLogs\n"
    "  <computer>.log               the debug log, beside the program\n";

}  // namespace

// Builds the program from the bottom up: option text, debug log, platform sources, the probes over
// them, and CAgentApp on top. Both platform branches declare system, debugLog, log, ui, host,
// drives, processes, strings, systemLog, lock and packageScanner under the same names, because the
// closing lines use them for either platform; a name dropped from one branch breaks that build
// only.
int main(int argc, char** argv) {
  using namespace trevlo;
  // Stands first so that asking for the help or the version ends the run, with the status handed
  // back, before any log is opened.
  if (const auto answered = AnswerStandardOptions(argc, argv, "TrevloInventory", kUsage, {"/?"})) return *answered;
  // The store's folder is kept out of the option text: a path holding
  // "/bios" or "-csv" does not ask for them.
  const std::optional<CStoreOption> store = FindStoreOption(argc, argv);
  // No value means that --store was not given and the run goes on; a value with an error text ends
  // it. Standard error is written directly because neither the log nor the user interface exists
  // yet.
  if (store && !store->error.empty()) {
    std::fprintf(stderr, "TrevloInventory: %s\n", store->error.c_str());
    return 1;
  }
  // Only the time category is taken from the environment. This call leaves the number format in
  // the "C" locale, so 1.5 keeps its point and does not become 1,5 under a German locale.
  std::setlocale(LC_TIME, "");
  // The processor, operating system and memory facts, gathered once at start.
  HostFacts hostFacts;

  // The index tells which argument holds --store. Without the option 0 is passed, the place of the
  // program's own name in argv and so not that of an option.
  const std::string arguments = ArgumentText(argc, argv, store ? store->index : 0);

#if defined(_WIN32)
  CWin32System system;
  // Opened before the objects below that take *log. Those dereferences have no check, so a log
  // object has to be there even when -debug was not given.
  const CProgramDebugLog debugLog = OpenProgramDebugLog(system, arguments, "TrevloInventory");
  // A second name for the pointer inside debugLog, not a new owner. Locals go in reverse order, so
  // the log is destroyed after everything declared below it.
  const std::unique_ptr<IDebugLog>& log = debugLog.log;
  const CAgentStrings strings(UserLanguage());
  // No desktop window on Windows yet: the status goes to standard error.
  CTextAgentUi ui;

  // The firmware table through GetSystemFirmwareTable (or a dump named by
  // TREVLO_SMBIOS_DUMP); the registry's BIOS values when it cannot be read.
  CWin32OsVersion osVersion;
  // One registry object serves the BIOS, display, printer and identity sources. biosFallback keeps
  // references to it and to osVersion, so both have to be declared before it and outlive it.
  CWin32Registry registry;
  CWin32Libraries libraries;
  CWin32PhysicalMemory physicalMemory;
  CDmiReader dmiReader(physicalMemory, *log);
  CWindowsBiosRegistry biosFallback(osVersion, registry, *log);
  CBiosProbe bios(dmiReader, biosFallback, *log);

  // Display adapters and printers from the registry, network adapters
  // through "inetmib1.dll".
  CWin32ScreenMetrics metrics;
  CDisplayRegistry displayRegistry(registry, metrics, *log);
  // The braces have one place for each platform's source: this branch fills the first and leaves
  // the second null, the Linux branch does the reverse. The printer probe is built the same way.
  CDisplayProbe display(osVersion, {&displayRegistry, nullptr}, *log);
  CPrinterRegistry printerRegistry(registry, *log);
  CPrinterProbe printers(osVersion, {&printerRegistry, nullptr}, *log);
  CWin32SnmpExtensionLoader snmpExtensions;
  CNetworkProbe network(snmpExtensions, *log);
  CWindowsHostIdentity identity(osVersion, registry, libraries, *log);
  // Filled by position, so the order has to match the fields of the structure CHostProbe takes;
  // the Linux branch gives the same seven in the same order.
  CHostProbe host({hostFacts, bios, display, printers, network, identity, osVersion}, *log);

  CWin32Drives driveSource;
  CDriveScanner drives(driveSource, FileVersionText);
  CWindowsProcessChecker processes(osVersion, libraries, *log);

  CSyslog systemLog("TrevloInventory");
  // Only the waiting time is set here; the mutex is made later, in TryAcquire. getenv gives null
  // when the variable is not set, so AgentLockWait has to accept a null pointer.
  CAgentMutex lock(AgentLockWait(std::getenv("TREVLO_AGENT_LOCK_WAIT")));
  // Windows reports its software through the drive scan only.
  IPackageScanner* const packageScanner = nullptr;
#else
  CLinuxSystem system;
  // The log beside the program, or in the user's state folder when the
  // program's folder cannot take it.
  const CProgramDebugLog debugLog = OpenProgramDebugLog(system, arguments, "trevlo-inventory");
  const std::unique_ptr<IDebugLog>& log = debugLog.log;
  const CAgentStrings strings(UserLanguage());
  const auto programPath = system.ProgramPath();
  // The program's path can be unknown; an empty folder name is then passed on, as an optional
  // without a value must not be dereferenced.
  CLazyAgentUi ui(programPath ? FolderOf(*programPath) : std::string());
  const CLinuxFacts linuxFacts;

  // The firmware tables, read through the kernel's copy (or a dump named by
  // TREVLO_SMBIOS_DUMP); /sys/class/dmi/id when they cannot be read.
  CLinuxPhysicalMemory physicalMemory;
  CDmiReader dmiReader(physicalMemory, *log);
  // The one constant linuxFacts is shared by the BIOS, display, network, identity and drive
  // sources, so it is declared ahead of them all.
  CLinuxDmiIdBios biosFallback(linuxFacts, *log);
  CBiosProbe bios(dmiReader, biosFallback, *log);

  // Display adapters from the kernel's DRM devices, printers from CUPS, network
  // adapters through the MIB-II agent that stands in for "inetmib1.dll".
  CLinuxOsVersion osVersion;
  CLibPciNames pciNames;
  CDrmDisplayAdapters drmDisplays(linuxFacts, pciNames, *log);
  CDisplayProbe display(osVersion, {nullptr, &drmDisplays}, *log);
  CCupsDestinations cupsDestinations;
  CCupsPrinters cupsPrinters(cupsDestinations, *log);
  CPrinterProbe printers(osVersion, {nullptr, &cupsPrinters}, *log);
  CNetlinkInterfaceAddresses interfaceAddresses;
  CLinuxSnmpExtensionLoader snmpExtensions(linuxFacts, interfaceAddresses);
  CNetworkProbe network(snmpExtensions, *log);
  CSystemAddressResolver resolver;
  CLinuxHostIdentity identity(linuxFacts, resolver, *log);
  CHostProbe host({hostFacts, bios, display, printers, network, identity, osVersion}, *log);

  CStatvfsSpace space;
  CLinuxDrives driveSource(linuxFacts, space);
  CDriveScanner drives(driveSource, FileVersionText);
  CLinuxProcessChecker processes(*log);

  // The software the system reports installed (CheckPackages).
  CDpkgStatus dpkg;
  CRpmDatabase rpm;
  // System-wide and per-user Flatpak installations lie in different folders, so two objects of one
  // class read them, told apart by their labels.
  CFlatpakInstallation systemFlatpaks("/var/lib/flatpak", "system");
  CFlatpakInstallation userFlatpaks(UserFlatpakFolder(), "user");
  CSnapPackages snaps;
  // The list holds addresses, not copies. The five sources have to live as long as the scanner,
  // which their declaration before it ensures.
  CPackageScanner packages({&dpkg, &rpm, &systemFlatpaks, &userFlatpaks, &snaps});

  CSyslog systemLog("TrevloInventory");
  CAgentLockFile lock(AgentLockWait(std::getenv("TREVLO_AGENT_LOCK_WAIT")));
  // The Windows branch leaves this pointer null, so whoever receives it has to test it before use.
  IPackageScanner* const packageScanner = &packages;
#endif
  // Declared last and so destroyed first, while the lock, the probes and the log it was given
  // still exist. Without --store the folder is passed as an empty text.
  CAgentApp app({system, *log, ui, host, drives, processes, strings, &systemLog, &lock, &debugLog, packageScanner},
                arguments,
                store ? store->folder : "");
  // The result becomes the exit status of the process, for which the usage text lists 0 and 1.
  return app.InitInstance();
}
