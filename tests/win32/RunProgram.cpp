/*
 * Starts a child process with one standard stream on a pipe, and on top of that runs a program to
 * its end and collects its output. StartWithPipe leaves the caller to close the pipe end and the
 * process and thread handles; RunProgram does so after reading, waiting and taking the exit code.
 */
#include "tests/win32/RunProgram.h"

#include <windows.h>

#include "platform/FileName.h"
#include "platform/win32/System.h"
#include "platform/win32/WideText.h"

namespace trevlo::testing {

bool StartWithPipe(const std::string& commandLine, PipeTo which, HANDLE& ours, PROCESS_INFORMATION& process) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!::CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return false;
  // This end must not be inherited: with Input the child would hold a write end of its own
  // standard input and never see it end.
  ours = which == PipeTo::Input ? writeEnd : readEnd;
  const HANDLE theirs = which == PipeTo::Input ? readEnd : writeEnd;
  ::SetHandleInformation(ours, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = which == PipeTo::Input ? theirs : ::GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = which == PipeTo::Output ? theirs : ::GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
  // CreateProcessW may write into the command line, so it gets a buffer of its own.
  std::wstring line = Widen(commandLine);
  const BOOL started =
      ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
  ::CloseHandle(theirs);
  if (!started) ::CloseHandle(ours);
  return started;
}

std::optional<CRunResult> RunProgram(const std::string& commandLine) {
  HANDLE readEnd = nullptr;
  PROCESS_INFORMATION process{};
  if (!StartWithPipe(commandLine, PipeTo::Output, readEnd, process)) return std::nullopt;
  CRunResult result;
  // Reading comes before waiting, as a child that fills the pipe blocks until someone reads and
  // would never exit.
  char buffer[4096];
  DWORD got = 0;
  while (::ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0) result.output.append(buffer, got);
  ::CloseHandle(readEnd);
  ::WaitForSingleObject(process.hProcess, INFINITE);
  ::GetExitCodeProcess(process.hProcess, &result.exitCode);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return result;
}

std::string DistFolder() { return FolderOf(CWin32System().ProgramPath().value_or("")); }

}  // namespace trevlo::testing
