// The command-line conventions the programs share.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/DebugLog.h"
#include "platform/System.h"

namespace trevlo {

// The arguments after the program name, joined by blanks; the argument at
// index skip (when there is one) is left out.
std::string ArgumentText(int argc, char** argv, int skip = 0);

// The --store=FOLDER option, found like the other options (in any letter
// case, "-store=" or "/store=" anywhere in an argument); the folder is the
// rest of that one argument as it was given, ending in a separator. A bare
// "--store" is the option without its folder. Nothing when it is absent.
struct CStoreOption {
  int index = 0;       // the argument that holds it
  std::string folder;  // empty when no folder was given
  std::string error;   // why the folder cannot be used; empty when it can
};
std::optional<CStoreOption> FindStoreOption(int argc, char** argv);

// Options are found as substrings of the lower-cased argument text, with a
// dash or a slash in front.
bool HasCommandOption(const std::string& arguments, const char* name);

// The debug log of a run: "<computer>.log" in the program's folder when the
// arguments hold -debug (or /debug), both names read anew for every message;
// otherwise a log that writes nothing.
std::unique_ptr<IDebugLog> MakeProgramDebugLog(ISystem& system, const std::string& arguments);

}  // namespace trevlo
