// TrevloSetup: makes a folder ready for the agents. Without an argument it
// prepares the folder it is installed in.
#include <cstdio>
#include <string>

#include "platform/FileName.h"
#include "platform/System.h"
#include "setup/Installation.h"

int main(int argc, char** argv) {
  using namespace trevlo;
  std::string folder;
  if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "/HELP"))) {
    std::fprintf(stderr, "Usage: TrevloSetup [FOLDER]\n"
                         "Creates the CSV store folders, Config.csv and Apps.csv in FOLDER (default: the\n"
                         "folder of this program). Files that exist are kept.\n");
    return argc > 2 ? 2 : 0;
  }
  if (argc == 2) {
    folder = argv[1];
    if (folder.empty() || folder.back() != kPathSeparator) folder += kPathSeparator;
  } else {
    CLinuxSystem system;
    const auto path = system.ProgramPath();
    if (!path) {
      std::fprintf(stderr, "TrevloSetup: cannot find the program's own folder\n");
      return 1;
    }
    folder = FolderOf(*path);
  }
  const CSetupResult result = PrepareInstallation(folder);
  for (const std::string& made : result.created) std::printf("created %s\n", made.c_str());
  for (const std::string& error : result.errors) std::fprintf(stderr, "TrevloSetup: %s\n", error.c_str());
  if (result.ok() && result.created.empty()) std::printf("%s is ready; nothing to do\n", folder.c_str());
  return result.ok() ? 0 : 1;
}
