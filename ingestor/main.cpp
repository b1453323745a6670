// Ingestor: moves the agents' CSV results into the database, and exports the
// settings and the catalog for agents in CSV mode.
#include <clocale>
#include <string>
#include <vector>

#include "hostfacts/HostFacts.h"
#include "ingestor/Ingestor.h"
#include "platform/CommandLine.h"
#include "platform/StandardOptions.h"
#if defined(_WIN32)
#include "platform/win32/System.h"
#else
#include "platform/linux/System.h"
#endif

namespace {

// The long help, shown for -h and --help; /HELP shows the short IDS_USAGE text instead. It
// restates what the code does elsewhere, so keep it in step: the exit codes are Run's return
// values, and the day after which temporary files go is the limit Run passes to the sweep.
constexpr const char* kUsage =
    "Usage: Ingestor [OPTION]... [ROOT_FOLDER] [/EXPORT_CONFIG]\n"
    "Moves the inventories and access logs that agents wrote to the CSV tree of\n"
    "ROOT_FOLDER (default: the program's folder) into the database\n"
    "TrevloInventory.mdb of that folder, then removes the CSV files it moved.\n"
    "\n"
    "Options:\n"
    "  -EXPORT_CONFIG, /EXPORT_CONFIG\n"
    "                      first write the settings and the catalog from the\n"
    "                      database to Config.csv and Apps.csv, for agents in CSV\n"
    "                      mode\n"
    "  -debug              append the stores' progress to <computer>.log beside the\n"
    "                      program\n"
    "  -HELP, /HELP        show the short usage (after the title) and exit\n"
    "  -h, --help          show this help and exit\n"
    "      --version       show the version and exit\n"
    "\n"
    "EXPORT_CONFIG and HELP are found in any letter case anywhere in an argument;\n"
    "-debug anywhere in the command line.\n"
    "\n"
    "Exit status:\n"
    "  0   after an import (also when there was nothing to import) or the usage\n"
    "  1   on a fatal error (no inventory database among them) or wrong arguments\n"
    "\n"
    "Files:\n"
    "  ROOT_FOLDER/TrevloInventory.mdb   the inventory database\n"
    "  ROOT_FOLDER/LogicalDrives/*.csv   the devices to import, with their other\n"
    "                                    files in Hardware/, BIOS/, Results/,\n"
    "                                    Network/, Printers/, Graphics/, AccessLogs/\n"
    "  ROOT_FOLDER/AccessLogs/<device>.csv.bad\n"
    "                                    access-log lines that could not be read,\n"
    "                                    set aside\n"
    "  ROOT_FOLDER/*/*.tmp               writers' temporary files; those older than\n"
    "                                    a day are removed\n"
    "  ROOT_FOLDER/Config.csv, ROOT_FOLDER/Apps.csv\n"
    "                                    written by /EXPORT_CONFIG\n"
    "  <computer>.log                    the debug log, beside the program\n"
    "\n"
    "Links, pipes and other entries that are no regular file, and folders of\n"
    "ROOT_FOLDER that are links, are refused with a warning and never followed.\n";

}  // namespace

// Sets up what the run needs and returns either the code of an answered standard option or that of
// Run.
int main(int argc, char** argv) {
  using namespace trevlo;
  // Has to come first: left to Run, "--help" would match its search for "help" and show the short
  // usage, and "-h" would be taken for a folder.
  if (const auto answered = AnswerStandardOptions(argc, argv, "Ingestor", kUsage)) return *answered;
  // A program starts in the "C" locale. This takes the user's date and time forms only, so the
  // formatting of numbers stays unchanged.
  std::setlocale(LC_TIME, "");
  HostFacts hostFacts;  // the host facts every program of the suite gathers at start
#if defined(_WIN32)
  CWin32System system;
#else
  CLinuxSystem system;
#endif
  // The log is made from the whole command line, before Run parses it. The ingestor keeps
  // references to the system and the log, so both are declared ahead of it and outlive it.
  const std::unique_ptr<IDebugLog> log = MakeProgramDebugLog(system, ArgumentText(argc, argv));
  CIngestor ingestor(system, *log, DefaultDatabaseEngine());
  // Skips the program's name. A debug switch is still in the list here; ParseIngestorArguments
  // drops it.
  return ingestor.Run(std::vector<std::string>(argv + 1, argv + argc));
}
