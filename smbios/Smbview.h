// Smbview: prints every SMBIOS structure of the computer, for support staff.
#pragma once

#include <cstdio>
#include <string>

#include "platform/DebugLog.h"
#include "smbios/DmiReader.h"

namespace trevlo {

struct CSmbviewOptions {
  bool help = false;   // "-help", "/help", "-h", "/h", in this letter case
  bool debug = false;  // "-debug", "/debug", in any letter case
};

// programPath as the program was started, arguments the rest of the command line.
CSmbviewOptions SmbviewOptions(const std::string& programPath, const std::string& arguments);

// Prints the usage text, or loads the table and prints each structure with
// its title; the progress goes to log. 0 after the usage text or a complete
// dump, 1 when the table cannot be loaded.
int RunSmbview(const CSmbviewOptions& options, CDmiReader& reader, IDebugLog& log, std::FILE* out);

}  // namespace trevlo
