// Runs a program to its end, with its output captured; a program that runs
// past the time limit is killed and reported as such.
#pragma once

#include <string>
#include <vector>

namespace trevlo::test {

struct ProgramResult {
  int exitCode = -1;  // -1 when it did not exit normally
  bool timedOut = false;
  std::string out;
  std::string err;
};

// environment: "NAME=value" entries added to this process's environment;
// "NAME=" with nothing after removes NAME.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment = {}, int timeoutSeconds = 60);

}  // namespace trevlo::test
