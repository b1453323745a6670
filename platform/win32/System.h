// The program's start facts on a Win32 system.
#pragma once

#include <ctime>
#include <optional>
#include <string>

#include "platform/System.h"

namespace trevlo {

// Win32 answers: GetModuleFileNameW; the NetBIOS computer name; the user of
// the process's token (GetUserNameW); the system clock.
class CWin32System final : public ISystem {
 public:
  std::optional<std::string> ProgramPath() override;
  std::optional<std::string> ComputerName() override;
  std::optional<std::string> UserName() override;
  std::time_t Now() override;
};

}  // namespace trevlo
