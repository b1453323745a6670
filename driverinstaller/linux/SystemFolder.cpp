/*
 * Appends lib/modules/ and the kernel release to the root, which must bring its own final
 * separator.
 */
#include "driverinstaller/linux/SystemFolder.h"

namespace trevlo {

std::optional<std::string> LinuxSystemFolder(const CLinuxFacts& facts) {
  const std::string release = facts.KernelRelease();
  if (release.empty()) return std::nullopt;
  return facts.Root() + "lib/modules/" + release;
}

}  // namespace trevlo
