// Runs a program of the Windows build, or one of the system's, and gives its
// exit code and what it wrote on its standard output.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace trevlo::testing {

struct CRunResult {
  unsigned long exitCode = 0;
  std::string output;
};

// Starts commandLine with its standard input or output (the other streams
// this program's own) on a new pipe, whose other end is given in ours; the
// child's end is closed here once it started. False when it cannot start.
enum class PipeTo { Input, Output };
bool StartWithPipe(const std::string& commandLine, PipeTo which, HANDLE& ours, PROCESS_INFORMATION& process);

// commandLine as CreateProcess takes it (UTF-8); nothing when it cannot start.
std::optional<CRunResult> RunProgram(const std::string& commandLine);
// The folder of the running test program, ending in a backslash: the
// installed folder of the Windows build, where its programs are.
std::string DistFolder();

}  // namespace trevlo::testing
