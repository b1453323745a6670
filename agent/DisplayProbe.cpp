/*
 * Asks for the platform id and passes the computer to the display source of that family. A failed
 * version query records one placeholder adapter, while an unsupported platform adds none.
 */
#include "DisplayProbe.h"

namespace trevlo {

void CDisplayProbe::Retrieve(CComputer& computer) {
  m_log.Write("\tRetrieving Graphic Adapter(s) Informations...\n");
  const std::optional<COsVersionInfo> version = m_version.GetVersion(false);
  if (!version) {
    m_log.Write("\tFailed in call to <GetVersionEx> function !\n");
    CGraphicAdapter unknown;
    unknown.Set(kNotAvailable, kNotAvailable, -1, kNotAvailable);
    computer.Graphics.push_back(std::move(unknown));
    return;
  }
  IDisplaySource* source = nullptr;
  if (version->platformId == kPlatformWindows9x || version->platformId == kPlatformWindowsNT)
    source = m_sources.windowsFamily;
  else if (version->platformId == kPlatformLinux)
    source = m_sources.linuxFamily;
  // Null means either an unknown platform id or a family whose source was not supplied.
  if (!source) {
    m_log.Write("\tFailed because unsupported OS !\n");
    return;
  }
  source->Retrieve(*version, computer);
}

}  // namespace trevlo
