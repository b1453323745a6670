// Runs a program of the logon-storm bench to its end: its standard output
// captured, its errors passed through, optionally as another user.
#pragma once

#include <string>
#include <vector>

namespace storm {

struct CommandResult {
  int exitCode = -1;  // -1 when a signal ended it or it could not be started
  std::string out;
};

// argv[0] is looked up on PATH. environment: "NAME=value" entries set for the
// program only.
CommandResult RunCommand(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {});

// The same, ending the bench with the program's output when it fails.
std::string RunOrDie(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {});

[[noreturn]] void Die(const std::string& message);

}  // namespace storm
