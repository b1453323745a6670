// The BIOS block from the registry of the Windows families: the 9x family
// keeps it under the system board's enumeration key, the NT family under
// the hardware description.
#pragma once

#include "agent/BiosProbe.h"
#include "platform/OsVersion.h"
#include "platform/Registry.h"

namespace trevlo {

class CWindowsBiosRegistry final : public IBiosFallback {
 public:
  CWindowsBiosRegistry(IOsVersion& version, const IRegistry& registry, IDebugLog& log)
      : m_version(version), m_registry(registry), m_log(log) {}

  // False when the version query fails, the platform is neither family or
  // the key is missing; a value that cannot be read gives "N/A".
  bool Read(CBiosData& bios) override;

 private:
  IOsVersion& m_version;
  const IRegistry& m_registry;
  IDebugLog& m_log;
};

}  // namespace trevlo
