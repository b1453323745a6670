#include "PrinterProbe.h"

namespace trevlo {

void CPrinterProbe::Retrieve(CComputer& computer) {
  m_log.Write("\tRetrieving Printer(s) Informations...\n");
  // The registry layout is the same on every Windows platform, so only Linux
  // needs the version query to be answered.
  const std::optional<COsVersionInfo> version = m_version.GetVersion(false);
  IPrinterSource* source =
      version && version->platformId == kPlatformLinux ? m_sources.linuxFamily : m_sources.windowsFamily;
  if (source) {
    source->Retrieve(computer);
  } else if (!version) {
    m_log.Write("\tFailed in call to <GetVersionEx> function !\n");
  } else {
    m_log.Write("\tFailed because unsupported OS !\n");
  }
}

}  // namespace trevlo
