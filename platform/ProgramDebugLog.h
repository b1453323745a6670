// The debug log of a program that may run from a folder its user cannot write
// (a read-only share, a package's folder, another user's log file there).
#pragma once

#include <memory>
#include <string>

#include "platform/DebugLog.h"
#include "platform/System.h"

namespace trevlo {

struct CProgramDebugLog {
  std::unique_ptr<IDebugLog> log;
  // The log's path when it is not beside the program, empty otherwise.
  std::string movedTo;
  // Why not, for the notice that tells where it went.
  std::string reason;
};

// With -debug (or /debug): "<computer>.log" beside the program when that file
// can be appended to at start (tried once, here, and only as a regular file
// of that name, never through a link); otherwise the same name in
// the user's state folder with the subfolder given. Without the option a log
// that writes nothing, as MakeProgramDebugLog.
CProgramDebugLog OpenProgramDebugLog(ISystem& system, const std::string& arguments,
                                     const std::string& stateSubfolder);

}  // namespace trevlo
