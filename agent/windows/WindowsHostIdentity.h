// The computer's description and primary IP address on the Windows families:
// the 9x network comment in the registry, the NT server comment through
// netapi32, and the host name's first address through wsock32.
#pragma once

#include "agent/Probes.h"
#include "platform/OsVersion.h"
#include "platform/Registry.h"
#include "platform/WindowsLibraries.h"

namespace trevlo {

class CWindowsHostIdentity final : public IHostIdentity {
 public:
  CWindowsHostIdentity(IOsVersion& version, const IRegistry& registry, IWindowsLibraries& libraries, IDebugLog& log)
      : m_version(version), m_registry(registry), m_libraries(libraries), m_log(log) {}

  std::string Description() override;
  std::string PrimaryIPAddress() override;

 private:
  std::string DescriptionWindows9x();
  std::string DescriptionWindowsNT();

  IOsVersion& m_version;
  const IRegistry& m_registry;
  IWindowsLibraries& m_libraries;
  IDebugLog& m_log;
};

}  // namespace trevlo
