// The display adapter probe: fills the Graphics list from the source of the
// platform family the version query reports (the registry layouts of the
// Windows families, the kernel's DRM devices on Linux).
#pragma once

#include "agent/Probes.h"
#include "platform/OsVersion.h"

namespace trevlo {

// One family's display adapters, appended to the Graphics list; the source
// logs its own lines and its closing "\tOK.\n" or failure.
class IDisplaySource {
 public:
  virtual ~IDisplaySource() = default;
  virtual void Retrieve(const COsVersionInfo& version, CComputer& computer) = 0;
};

// A family without a source here is an unsupported OS.
struct CDisplaySources {
  IDisplaySource* windowsFamily = nullptr;  // platform ids 9x and NT
  IDisplaySource* linuxFamily = nullptr;
};

class CDisplayProbe final : public IAdapterProbe {
 public:
  CDisplayProbe(IOsVersion& version, const CDisplaySources& sources, IDebugLog& log)
      : m_version(version), m_sources(sources), m_log(log) {}

  void Retrieve(CComputer& computer) override;

 private:
  IOsVersion& m_version;
  CDisplaySources m_sources;
  IDebugLog& m_log;
};

}  // namespace trevlo
