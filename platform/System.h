// The operating-system facts a program asks for at start: its own path, the
// computer's name, the user running it, the time. Programs get them through
// this interface so that tests can give fixed answers.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace trevlo {

class ISystem {
 public:
  virtual ~ISystem() = default;
  // Full path of the running program file.
  virtual std::optional<std::string> ProgramPath() = 0;
  // The computer's name as the inventory knows it.
  virtual std::optional<std::string> ComputerName() = 0;
  // Name of the account that runs the program.
  virtual std::optional<std::string> UserName() = 0;
  virtual std::time_t Now() = 0;
};

// The computer's name in a host name: its first label at full length, dots
// in front of it passed over; nothing when the host name holds no label.
std::optional<std::string> ShortHostName(std::string_view hostName);

}  // namespace trevlo
