// TrevloSetup: makes a folder ready: the CSV tree, the inventory database with
// its first Administrator, and the agents' settings files. Without a folder it
// prepares the folder it is installed in.
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "import/ImportSource.h"
#include "platform/FileName.h"
#include "platform/StandardOptions.h"
#include "platform/System.h"
#include "platform/linux/System.h"
#include "setup/ImportLines.h"
#include "setup/Installation.h"
#include "setup/SharedInstallation.h"
#include "store/Database.h"
#include "store/DatabaseSetup.h"
#include "store/StoreLocation.h"

namespace {

// Also printed on standard error, with status 2, for a command line main does not accept. The
// options and exit statuses listed here are tied to main's loop and its returns by hand, so change
// them together.
constexpr const char* kUsage =
    "Usage: TrevloSetup [OPTION]... [FOLDER]\n"
    "Prepares FOLDER (default: the folder of this program) for Trevlo Inventory: the CSV\n"
    "store folders, the database TrevloInventory.mdb with a first Administrator, and the\n"
    "Config.csv and Apps.csv that agents read in CSV mode. What exists is kept, so it can\n"
    "be run again at any time.\n"
    "\n"
    "Options:\n"
    "  --admin NAME           the first Administrator's name (default Administrator)\n"
    "  --password-file FILE   the Administrator's password is FILE's first line\n"
    "  --no-database          prepare a CSV-only installation, without a database\n"
    "  --server CONNINFO      keep the inventory on a PostgreSQL server: CONNINFO (a libpq\n"
    "                         connection string or service name, no password in it) names\n"
    "                         an existing database; the schema, the settings, the catalog,\n"
    "                         the Administrator and the roles trevlo_agent, trevlo_ingestor\n"
    "                         and trevlo_console are made when it holds no inventory yet,\n"
    "                         and TrevloInventory.server beside the programs names it\n"
    "  --import FILE          then import everything from the inventory database FILE\n"
    "                         (an older installation's: this version's, an older\n"
    "                         layout, or a Jet or ACE file of the Windows versions):\n"
    "                         its catalog, settings, operators and devices, with the\n"
    "                         messages of the manager's import. FILE is read first;\n"
    "                         when it cannot be read nothing is made.\n"
    "                         With --server: the new server inventory takes the whole\n"
    "                         of the inventory file FILE (a TrevloInventory.mdb: devices,\n"
    "                         their inventories, access logs, settings, catalog and\n"
    "                         operators), all or nothing; a server that holds an\n"
    "                         inventory is refused\n"
    "  --group NAME           make the installation shared by the users of group NAME:\n"
    "                         FOLDER, its CSV folders, the database, Config.csv and\n"
    "                         Apps.csv belong to the group; the folders are setgid and\n"
    "                         group-writable, the files group-readable and -writable.\n"
    "                         Run again, it mends the groups and modes of an existing\n"
    "                         installation, the files the agents wrote included.\n"
    "  -h, --help             show this help and exit\n"
    "  --version              show the version and exit\n"
    "\n"
    "Without --password-file the password is taken from the environment variable\n"
    "TREVLO_ADMIN_PASSWORD, else typed at the terminal; it is needed only when the\n"
    "database is made.\n"
    "\n"
    "Exit status:\n"
    "  0  the folder is ready (and FILE imported without a warning)\n"
    "  1  something could not be made or mended, or the import warned or failed\n"
    "  2  a bad command line, or a group that does not exist\n";

// Reads a line from the terminal without showing it.
std::string ReadHidden(const char* prompt) {
  // The prompt goes to standard error, so it still shows when standard output is redirected.
  std::fprintf(stderr, "%s", prompt);
  std::fflush(stderr);
  termios old{};
  // tcgetattr fails when standard input is not a terminal; the line is then read with no settings
  // changed or put back.
  const bool terminal = ::tcgetattr(STDIN_FILENO, &old) == 0;
  if (terminal) {
    termios quiet = old;
    // Only the echo goes off; line editing such as erasing a character keeps working. TCSAFLUSH
    // also drops what was typed before the switch.
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  }
  std::string line;
  std::getline(std::cin, line);
  // Reached after a failed read too, so end of input does not leave the terminal without echo; the
  // line is then empty.
  if (terminal) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &old);
  // The Enter that ended the line was not echoed, so the cursor is moved on here.
  std::fprintf(stderr, "\n");
  return line;
}

// Takes the password from the file, else the environment, else the terminal. No value with error
// set means a failure that ends the program; no value with error empty means only that none was
// given, which matters later if a database has to be made. Callers must therefore test error
// first.
std::optional<std::string> Password(const char* file, std::string& error) {
  if (file) {
    std::ifstream in(file);
    std::string line;
    // A file with no line at all fails here, while an empty first line is read as an empty
    // password, which main refuses.
    if (!in || !std::getline(in, line)) {
      error = std::string("cannot read the password file ") + file;
      return std::nullopt;
    }
    // getline removes only the line feed, so a file with Windows line ends gives "abc\r" for abc;
    // the carriage return must not become part of the password.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }
  // A variable that is set but empty counts as not set.
  if (const char* value = std::getenv("TREVLO_ADMIN_PASSWORD"); value && *value) return std::string(value);
  // With nobody to ask, the run goes on without a password instead of failing: a server that holds
  // an inventory already needs none.
  if (!::isatty(STDIN_FILENO)) return std::nullopt;
  const std::string first = ReadHidden("Password for the Administrator: ");
  const std::string again = ReadHidden("The same password again: ");
  if (first != again) {
    error = "the two passwords differ";
    return std::nullopt;
  }
  return first;
}

}  // namespace

// Works in an order that puts refusals before changes: the command line, the group, the import
// source and the password are settled first. Only then does PrepareInstallation make things,
// ShareInstallation give them to the group, and the import fill the database. Each step prints its
// own messages, and the exit status sums them up.
int main(int argc, char** argv) {
  using namespace trevlo;
  if (const auto answered = AnswerStandardOptions(argc, argv, "TrevloSetup", kUsage, {"/HELP"})) return *answered;
  CSetupOptions options;
  options.administrator = kDefaultAdministrator;
  const char* passwordFile = nullptr;
  const char* groupName = nullptr;
  const char* importFile = nullptr;
  std::string folder;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option given last, without its value, fails this test and falls through to the usage
    // text: for "TrevloSetup --admin", i is 1 and argc is 2, so 1 + 1 < 2 is false.
    if (arg == "--group" && i + 1 < argc) {
      groupName = argv[++i];
    } else if (arg == "--admin" && i + 1 < argc) {
      options.administrator = argv[++i];
    } else if (arg == "--password-file" && i + 1 < argc) {
      passwordFile = argv[++i];
    } else if (arg == "--server" && i + 1 < argc) {
      options.server = ServerConnectionOf(argv[++i]);
      if (options.server.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
      }
    } else if (arg == "--import" && i + 1 < argc) {
      importFile = argv[++i];
    } else if (arg == "--no-database") {
      options.makeDatabase = false;
    } else if (folder.empty() && !arg.empty() && arg[0] != '-') {
      // Only the first plain word is the folder; a second one, an empty argument or an unknown
      // option ends in the usage text.
      folder = arg;
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  // To a new server the whole file moves as it is; else the old
  // installation's data comes through the import of another database.
  if (importFile && !options.server.empty()) {
    options.importFile = importFile;
    // A null importFile from here on means that no import follows the preparation, so the check
    // against --no-database and the opening of a source are skipped as well.
    importFile = nullptr;
  }
  // An unknown group is refused before anything is made.
  std::optional<gid_t> group;
  if (groupName) {
    group = GroupByName(groupName);
    if (!group) {
      std::fprintf(stderr, "TrevloSetup: there is no group %s; nothing was changed\n", groupName);
      return 2;
    }
  }
  if (importFile && !options.makeDatabase) {
    std::fprintf(stderr, "TrevloSetup: --import needs the database; it cannot go with --no-database\n");
    return 2;
  }
  // The old database is read before anything is made: one that cannot be
  // read leaves the folder as it was.
  CImportLines importLines;
  // Stays open across the preparation until the import at the end; null means that there is
  // nothing to import.
  std::unique_ptr<CImportSource> source;
  if (importFile) {
    source = OpenImportSource(importLines, importFile);
    if (!source) {
      std::fprintf(stderr, "TrevloSetup: %s cannot be imported; nothing was changed\n", importFile);
      return 1;
    }
  }
  if (folder.empty()) {
    const auto path = CLinuxSystem().ProgramPath();
    if (!path) {
      std::fprintf(stderr, "TrevloSetup: cannot find the program's own folder\n");
      return 1;
    }
    folder = FolderOf(*path);
  } else if (folder.back() != kPathSeparator) {
    // From here on names are appended to folder directly: /srv/inv must become /srv/inv/ for
    // /srv/inv/TrevloInventory.mdb to come out.
    folder += kPathSeparator;
  }

  // Run again on a server installation, it keeps to the server its
  // TrevloInventory.server names.
  if (options.server.empty() && options.makeDatabase) {
    const CStoreLocation location = StoreLocationOf(folder);
    // A server set here sends PrepareInstallation down its server path, just as --server does, so
    // no database file is made beside the server's inventory.
    if (location.IsServer()) options.server = location.target;
  }
  std::string error;
  // A server's inventory may be there already; the password is taken when
  // one is given, and needed only when the server holds none.
  const bool needsPassword = (!options.server.empty() && options.importFile.empty()) ||
                             (options.makeDatabase && ::access((folder + "TrevloInventory.mdb").c_str(), F_OK) != 0);
  if (needsPassword) {
    options.password = Password(passwordFile, error);
    // Tested before the password itself, since a missing password alone is no reason to stop here.
    if (!error.empty()) {
      std::fprintf(stderr, "TrevloSetup: %s\n", error.c_str());
      return 1;
    }
    // Catches an empty password from each source that can give one: an empty first line of the
    // file, or Enter pressed twice at the prompts.
    if (options.password && options.password->empty()) {
      std::fprintf(stderr, "TrevloSetup: the Administrator's password must not be empty\n");
      return 1;
    }
  }

  const CSetupResult result = PrepareInstallation(folder, options);
  for (const std::string& made : result.created) std::printf("created %s\n", made.c_str());
  for (const std::string& other : result.kept) std::printf("kept %s\n", other.c_str());
  for (const std::string& left : result.removed)
    std::printf("removed %s, left by a run of TrevloSetup stopped while it built the database\n", left.c_str());
  for (const std::string& e : result.errors) std::fprintf(stderr, "TrevloSetup: %s\n", e.c_str());
  // Stays true without --group, so the sharing then has no say in the exit status.
  bool shared = true;
  // What another run made is not counted as a change of this one.
  bool changed = !result.created.empty() || !result.removed.empty();
  if (group) {
    // Comes after the preparation so that folders and files made just now get the group too. It
    // also runs when the preparation noted errors, and shares what is there.
    const CShareResult share = ShareInstallation(folder, *group);
    for (const std::string& path : share.changed) std::printf("shared with group %s: %s\n", groupName, path.c_str());
    for (const std::string& e : share.errors) std::fprintf(stderr, "TrevloSetup: %s\n", e.c_str());
    shared = share.ok();
    changed = changed || !share.changed.empty();
  }
  // Needs its own test because a missing database is not among the errors. It stands after the
  // sharing, so the CSV folders and settings files are shared even when the run ends here.
  if (result.databaseMissing) {
    std::fprintf(stderr,
                 "TrevloSetup: no database made: no Administrator password was given (use --password-file FILE, "
                 "set TREVLO_ADMIN_PASSWORD, run it on a terminal, or --no-database for CSV only)\n");
    return 1;
  }
  // Errors in the preparation stop the import; a failed sharing does not, but still makes the exit
  // status 1.
  if (source && result.ok()) {
    try {
      // The folder is asked again where its inventory lies, now that the preparation is done.
      const auto target = DefaultDatabaseEngine().OpenDatabase(StoreLocationOf(folder), false, false);
      bool configChanged = false;
      RunImportParts(importLines, source->Database(), importFile, kImportEverything, *target, configChanged);
      // Closed inside the try, so an exception thrown on closing is reported as a failure of the
      // import.
      target->Close();
    } catch (const std::exception& error) {
      importLines.Failure(&error);
    }
    source->Close();
    // Parts that succeeded may already be in the database at this point; the status tells only
    // that not everything went well.
    if (importLines.Troubled()) return 1;
    std::printf("imported %s into %sTrevloInventory.mdb\n", importFile, folder.c_str());
    return shared ? 0 : 1;
  }
  // Said only when nothing was made, removed or shared and no error was noted; a run that reached
  // the import has returned above.
  if (result.ok() && shared && !changed) std::printf("%s is ready; nothing to do\n", folder.c_str());
  return result.ok() && shared ? 0 : 1;
}
