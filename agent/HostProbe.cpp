/*
 * Collects the hardware facts of the host in a fixed sequence and writes them into one CComputer.
 * RetrieveHardware runs the operating system, BIOS, processor and memory steps unconditionally,
 * the display, printer and network probes on request, and the description and IP address last. The
 * computer's Type passes between steps: OperatingSystem sets it and BiosAndProcessor may replace
 * it with the portable kind.
 */
#include "HostProbe.h"

#include <cinttypes>

#include "platform/TextUtil.h"

namespace trevlo {

// A failed version query counts as Windows.
uint32_t CHostProbe::FirstKind() {
  const std::optional<COsVersionInfo> version = m_parts.version.GetVersion(false);
  return version && version->platformId == kPlatformLinux ? kLinuxWorkstation : kWorkstation;
}

void CHostProbe::OperatingSystem(CComputer& computer) {
  HostFacts& facts = m_parts.facts;
  m_log.Write("\tRetrieving OS Informations...");
  computer.OSName = facts.getOSName();
  computer.OSVersion = facts.getOSVersion();
  computer.OSComment = facts.getOSComment();
  m_log.Write("OK\n");
  // The kind is the system's first kind plus an offset. kWorkstation is 0, so a Linux workstation
  // is 18 + 0 = 18.
  computer.SetType(FirstKind() + (facts.isServer() ? kServer : kWorkstation));
}

void CHostProbe::ProcessorFromHostFacts(CComputer& computer) {
  HostFacts& facts = m_parts.facts;
  m_log.Write("\tRetrieving Processor(s) Informations from HostFacts.dll...");
  computer.ProcessorType = Format("%s %s", facts.getCpuVendor(), facts.getCpuName());
  computer.ProcessorSpeed = Format("~%lu MHz", facts.getCpuFrequency());
  m_log.Printf("%s %s (Family %d Model %d Stepping %d) ~%lu MHz\t", facts.getCpuVendor(), facts.getCpuName(),
               facts.getCpuFamily(), facts.getCpuModel(), facts.getCpuStepping(), facts.getCpuFrequency());
  m_log.Write("OK\n");
  computer.NumberOfProcessor = facts.getCpuNumber();
}

// The firmware tables are preferred; the registry supplies the BIOS block
// and the host facts library the processor where they cannot.
void CHostProbe::BiosAndProcessor(CComputer& computer) {
  IBiosProbe& bios = m_parts.bios;
  // The tables stay loaded until all three readers have run, and are unloaded only on this branch,
  // where loading succeeded.
  if (bios.LoadTables()) {
    if (!bios.BiosFromTables(computer.BIOS)) bios.BiosFromRegistry(computer.BIOS);
    const uint32_t processors = bios.ProcessorsFromTables(computer);
    // Zero covers both a failed search and a table without a countable socket; either way the host
    // facts supply the type, speed and number.
    if (processors > 0) computer.NumberOfProcessor = processors;
    else ProcessorFromHostFacts(computer);
    // PortableKindOf works from the Type already stored, so OperatingSystem must have run before.
    if (bios.IsPortableFromTables()) computer.SetType(PortableKindOf(computer.Type));
    bios.UnloadTables();
  } else {
    bios.BiosFromRegistry(computer.BIOS);
    ProcessorFromHostFacts(computer);
  }
}

void CHostProbe::Memory(CComputer& computer) {
  const HostFacts& facts = m_parts.facts;
  m_log.Write("\tRetrieving Memory Informations...");
  // Bytes to whole megabytes, rounded down: 8,589,934,592 becomes 8192.
  computer.PhysicalMemory = static_cast<int32_t>(facts.getTotalRAM() >> 20);
  computer.PageFileSize = static_cast<int32_t>(facts.getTotalPageFile() >> 20);
  m_log.Printf("Phys: %" PRIu64 " bytes, Swap: %" PRIu64 " bytes. OK\n", facts.getTotalRAM(), facts.getTotalPageFile());
}

bool CHostProbe::RetrieveHardware(CComputer& computer, bool checkIP, bool checkGraphics, bool checkPrinters) {
  OperatingSystem(computer);
  BiosAndProcessor(computer);
  Memory(computer);
  if (checkGraphics) m_parts.display.Retrieve(computer);
  if (checkPrinters) m_parts.printers.Retrieve(computer);
  if (checkIP) m_parts.network.Retrieve(computer);
  m_log.Write("\tRetrieving Computer Description from OS...");
  computer.Description = m_parts.identity.Description();
  m_log.Write("\tRetrieving Primary IP Address...");
  computer.IPAddress = m_parts.identity.PrimaryIPAddress();
  return true;
}

}  // namespace trevlo
