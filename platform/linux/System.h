// The program's start facts on Linux.
#pragma once

#include <ctime>
#include <optional>
#include <string>

#include "platform/System.h"

namespace trevlo {

// Linux answers: /proc/self/exe; the short host name (ShortHostName); the account of the effective user id; the system clock.
class CLinuxSystem final : public ISystem {
 public:
  std::optional<std::string> ProgramPath() override;
  std::optional<std::string> ComputerName() override;
  std::optional<std::string> UserName() override;
  std::time_t Now() override;
};

}  // namespace trevlo
