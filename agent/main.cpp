// TrevloInventory: the inventory agent, started at every logon.
#include <clocale>
#include <cstdlib>
#include <string>

#include "agent/AgentApp.h"
#include "agent/AgentUiLoader.h"
#include "agent/BiosProbe.h"
#include "agent/DisplayProbe.h"
#include "agent/DriveScanner.h"
#include "agent/HostProbe.h"
#include "agent/NetworkProbe.h"
#include "agent/PrinterProbe.h"
#include "agent/linux/AgentLockFile.h"
#include "agent/linux/CupsPrinters.h"
#include "agent/linux/DmiIdBios.h"
#include "agent/linux/DrmDisplayAdapters.h"
#include "agent/linux/LinuxHostIdentity.h"
#include "agent/linux/Mib2Loader.h"
#include "agent/linux/Mib2Netlink.h"
#include "agent/linux/ProcessChecker.h"
#include "hostfacts/HostFacts.h"
#include "platform/FileName.h"
#include "platform/FileVersionInfo.h"
#include "platform/LinuxDrives.h"
#include "platform/ProgramDebugLog.h"
#include "platform/System.h"
#include "platform/SystemLog.h"
#include "platform/UserLanguage.h"
#include "smbios/LinuxPhysicalMemory.h"

int main(int argc, char** argv) {
  using namespace trevlo;
  std::setlocale(LC_TIME, "");
  // The processor, operating system and memory facts, gathered once at start.
  HostFacts hostFacts;

  const std::string arguments = ArgumentText(argc, argv);

  CLinuxSystem system;
  // The log beside the program, or in the user's state folder when the
  // program's folder cannot take it.
  const CProgramDebugLog debugLog = OpenProgramDebugLog(system, arguments, "trevlo-inventory");
  const std::unique_ptr<IDebugLog>& log = debugLog.log;
  const CAgentStrings strings(UserLanguage());
  const auto programPath = system.ProgramPath();
  CLazyAgentUi ui(programPath ? FolderOf(*programPath) : std::string());
  const CLinuxFacts linuxFacts;

  // The firmware tables, read through the kernel's copy (or a dump named by
  // TREVLO_SMBIOS_DUMP); /sys/class/dmi/id when they cannot be read.
  CLinuxPhysicalMemory physicalMemory;
  CDmiReader dmiReader(physicalMemory, *log);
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
  CHostProbe host({hostFacts, bios, display, printers, network, identity}, *log);

  CStatvfsSpace space;
  CLinuxDrives driveSource(linuxFacts, space);
  CDriveScanner drives(driveSource, FileVersionText);
  CLinuxProcessChecker processes(*log);

  CSyslog systemLog("TrevloInventory");
  CAgentLockFile lock(AgentLockWait(std::getenv("TREVLO_AGENT_LOCK_WAIT")));
  CAgentApp app({system, *log, ui, host, drives, processes, strings, &systemLog, &lock, &debugLog}, arguments);
  return app.InitInstance();
}
