/*
 * Turns the kernel release text into version numbers. Each further part is read only if the
 * previous number ended at a dot: "6.1.0-18-amd64" gives 6, 1 and 0, while "6.1-rc1" leaves
 * buildNumber at its default.
 */
#include "platform/linux/OsVersion.h"

#include <cstdlib>

#include "platform/linux/Facts.h"

namespace trevlo {

std::optional<COsVersionInfo> CLinuxOsVersion::GetVersion(bool) {
  const std::string release = CLinuxFacts(m_root).KernelRelease();
  if (release.empty()) return std::nullopt;
  COsVersionInfo info;
  info.platformId = kPlatformLinux;
  char* end = nullptr;
  info.majorVersion = static_cast<uint32_t>(std::strtoul(release.c_str(), &end, 10));
  if (end && *end == '.') info.minorVersion = static_cast<uint32_t>(std::strtoul(end + 1, &end, 10));
  if (end && *end == '.') info.buildNumber = static_cast<uint32_t>(std::strtoul(end + 1, &end, 10));
  return info;
}

}  // namespace trevlo
