// The system folder on Linux: where the running kernel keeps its drivers,
// lib/modules/<release> below the facts' root. Nothing when the kernel's
// release cannot be read.
#pragma once

#include <optional>
#include <string>

#include "platform/linux/Facts.h"

namespace trevlo {

std::optional<std::string> LinuxSystemFolder(const CLinuxFacts& facts);

}  // namespace trevlo
