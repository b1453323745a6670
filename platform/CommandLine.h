// The command-line conventions the programs share.
#pragma once

#include <memory>
#include <string>

#include "platform/DebugLog.h"
#include "platform/System.h"

namespace trevlo {

// The arguments after the program name, joined by blanks.
std::string ArgumentText(int argc, char** argv);

// Options are found as substrings of the lower-cased argument text, with a
// dash or a slash in front.
bool HasCommandOption(const std::string& arguments, const char* name);

// The debug log of a run: "<computer>.log" in the program's folder when the
// arguments hold -debug (or /debug), both names read anew for every message;
// otherwise a log that writes nothing.
std::unique_ptr<IDebugLog> MakeProgramDebugLog(ISystem& system, const std::string& arguments);

}  // namespace trevlo
