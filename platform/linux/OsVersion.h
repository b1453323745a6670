// The version query on Linux.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/OsVersion.h"

namespace trevlo {

// Linux: platform id kPlatformLinux with the kernel's major, minor and
// patch numbers; nothing else is filled.
class CLinuxOsVersion final : public IOsVersion {
 public:
  explicit CLinuxOsVersion(std::string root = "/") : m_root(std::move(root)) {}
  std::optional<COsVersionInfo> GetVersion(bool extended) override;

 private:
  std::string m_root;
};

}  // namespace trevlo
