// The host probe: fills the Hardware fields of the computer from the host
// facts library and runs the BIOS, display, printer and network probes, in
// a fixed order.
#pragma once

#include "agent/Probes.h"
#include "hostfacts/HostFacts.h"
#include "platform/OsVersion.h"

namespace trevlo {

struct CHostProbeParts {
  HostFacts& facts;
  IBiosProbe& bios;
  IAdapterProbe& display;
  IAdapterProbe& printers;
  IAdapterProbe& network;
  IHostIdentity& identity;
  // The system the agent runs on, which gives the kinds it writes.
  IOsVersion& version;
};

class CHostProbe final : public IHostProbe {
 public:
  CHostProbe(const CHostProbeParts& parts, IDebugLog& log) : m_parts(parts), m_log(log) {}

  // True in every case: what cannot be read keeps its default.
  bool RetrieveHardware(CComputer& computer, bool checkIP, bool checkGraphics, bool checkPrinters) override;

 private:
  void OperatingSystem(CComputer& computer);
  // The first of the three kinds of the system: 0 on Windows, 18 on Linux.
  uint32_t FirstKind();
  void ProcessorFromHostFacts(CComputer& computer);
  void BiosAndProcessor(CComputer& computer);
  void Memory(CComputer& computer);

  CHostProbeParts m_parts;
  IDebugLog& m_log;
};

}  // namespace trevlo
