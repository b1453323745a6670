// The -bios option: the BIOS block read from a BIOS line file, written by the
// DOS probe or by another agent run.
#pragma once

#include <string>

#include "platform/DebugLog.h"
#include "store/Computer.h"
#include "store/ErrorReporter.h"

namespace trevlo {

// The file the option names: after "=" a path (in double quotes when it holds
// blanks), else folder + "BIOS/" + MachineID + ".csv". Empty when the option
// is absent or its quoted path is not closed. The path keeps the letter case
// it was given in.
std::string BiosFileOptionPath(const std::string& arguments, const std::string& folder,
                               const std::string& machineID);

// Reads the file the option names into the computer's BIOS block; a portable
// machine type makes the computer the portable kind of its system (Windows or
// Linux); the file is deleted after a successful read.
void ReadBiosFile(const std::string& arguments, const std::string& folder, CComputer& computer,
                  IDebugLog& log, IErrorReporter& reporter);

}  // namespace trevlo
