// The process test of the Windows families: tool-help snapshots on 9x,
// PSAPI on NT. A process "uses" a program when one of its modules has a path
// containing the name.
#pragma once

#include "agent/Probes.h"
#include "platform/OsVersion.h"
#include "platform/WindowsLibraries.h"

namespace trevlo {

class CWindowsProcessChecker final : public IProcessChecker {
 public:
  CWindowsProcessChecker(IOsVersion& version, IWindowsLibraries& libraries, IDebugLog& log)
      : m_version(version), m_libraries(libraries), m_log(log) {}

  bool IsProcessRunning(const std::string& name) override;

 private:
  bool Windows9x(const std::string& lowerName);
  bool WindowsNT(const std::string& lowerName);

  IOsVersion& m_version;
  IWindowsLibraries& m_libraries;
  IDebugLog& m_log;
};

}  // namespace trevlo
