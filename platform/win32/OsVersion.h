// The version query of a Win32 system. RtlGetVersion answers the version the
// system is (GetVersionEx reports 6.2 to every program without a manifest
// from Windows 8.1 on); the service pack text comes as the system gives it.
#pragma once

#include "platform/OsVersion.h"

namespace trevlo {

class CWin32OsVersion final : public IOsVersion {
 public:
  std::optional<COsVersionInfo> GetVersion(bool extended) override;
};

}  // namespace trevlo
