// Runs a program to its end, with its output captured; a program that runs
// past the time limit is killed and reported as such. Or starts one in the
// background for the length of a test.
#pragma once

#include <sys/types.h>

#include <optional>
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

// A server started for one test, its standard streams on /dev/null or, when
// outputFile is given, its output and errors appended to that file (the
// environment as for RunProgram); stopped when the object goes: TERM, then
// KILL after five seconds.
class BackgroundProgram {
 public:
  BackgroundProgram(const std::string& program, const std::vector<std::string>& arguments,
                    const std::vector<std::string>& environment = {}, const std::string& outputFile = "");
  ~BackgroundProgram();
  BackgroundProgram(const BackgroundProgram&) = delete;
  BackgroundProgram& operator=(const BackgroundProgram&) = delete;

  // The error number of a failed start, 0 when it started.
  int StartError() const { return m_startError; }
  // Started and not ended yet.
  bool Running();
  // Waits up to timeoutSeconds for the program to end: its exit status, -1
  // when a signal ended it; nothing when it still runs (or never started).
  std::optional<int> WaitForExit(int timeoutSeconds);

 private:
  pid_t m_pid = -1;
  int m_startError = 0;
};

}  // namespace trevlo::test
