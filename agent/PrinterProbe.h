// The printer probe: fills the Printers list from the registry on the Windows
// families (one layout for all of them) and from the CUPS destinations on
// Linux, chosen by the platform family the version query reports.
#pragma once

#include "agent/Probes.h"
#include "platform/OsVersion.h"

namespace trevlo {

// One family's printers, appended to the Printers list; the source logs its
// own lines and its closing "\tOK.\n" or failure.
class IPrinterSource {
 public:
  virtual ~IPrinterSource() = default;
  virtual void Retrieve(CComputer& computer) = 0;
};

struct CPrinterSources {
  IPrinterSource* windowsFamily = nullptr;  // every platform but Linux
  IPrinterSource* linuxFamily = nullptr;
};

class CPrinterProbe final : public IAdapterProbe {
 public:
  CPrinterProbe(IOsVersion& version, const CPrinterSources& sources, IDebugLog& log)
      : m_version(version), m_sources(sources), m_log(log) {}

  void Retrieve(CComputer& computer) override;

 private:
  IOsVersion& m_version;
  CPrinterSources m_sources;
  IDebugLog& m_log;
};

}  // namespace trevlo
