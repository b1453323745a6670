#include "ProgramDebugLog.h"

#include <unistd.h>

#include "platform/CommandLine.h"
#include "platform/DebugLog.h"
#include "platform/FileName.h"
#include "platform/UserStateFolder.h"

namespace trevlo {

namespace {

// Opens the file for appending as the log will; the error text when that
// fails. The program's folder may be a shared one that others write, so a
// link or a pipe put there under the log's name is refused, not followed.
std::string AppendProblem(const std::string& path) {
  std::string problem;
  const int fd = OpenLogForAppend(path, &problem);
  if (fd >= 0) ::close(fd);
  return problem;
}

}  // namespace

CProgramDebugLog OpenProgramDebugLog(ISystem& system, const std::string& arguments,
                                     const std::string& stateSubfolder) {
  CProgramDebugLog result;
  result.log = MakeProgramDebugLog(system, arguments);
  if (!HasCommandOption(arguments, "debug")) return result;
  const auto path = system.ProgramPath();
  const auto name = system.ComputerName();
  if (!path || !name || !IsPlainFileName(*name)) return result;
  const std::string beside = FolderOf(*path) + *name + ".log";
  const std::string problem = AppendProblem(beside);
  if (problem.empty()) return result;

  std::string stateProblem;
  const auto folder = UserStateFolder(stateSubfolder, stateProblem);
  if (!folder) {
    result.reason = beside + " cannot be written: " + problem + "; nor the state folder: " + stateProblem;
    return result;
  }
  result.movedTo = *folder + *name + ".log";
  result.reason = beside + " cannot be written: " + problem;
  result.log = std::make_unique<CFileDebugLog>([&system, folder = *folder] {
    const auto computer = system.ComputerName();
    if (!computer || !IsPlainFileName(*computer)) return std::string();
    return folder + *computer + ".log";
  });
  return result;
}

}  // namespace trevlo
