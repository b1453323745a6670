/*
 * Makes what an installed folder lacks and collects the outcome in a CSetupResult, turning
 * database exceptions into entries of it. The CSV folders come first; then either the server path
 * runs to its end, or the database file is made when it is wanted, missing and a password is
 * there. The settings files come last on both paths, because their rows are read from the database
 * made or found just before. The server path stops at its first error, while the file path goes on
 * to the settings files.
 */
#include "Installation.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "store/CsvExport.h"
#include "store/CsvInteract.h"
#include "store/DaoInteract.h"
#include "store/DatabaseSetup.h"
#include "store/DefaultSettings.h"
#include "setup/ServerRoles.h"
#include "store/InventoryCopy.h"
#include "store/PostgresDatabase.h"
#include "store/StarterCatalog.h"

namespace trevlo {

namespace {

// Any failure of stat counts as missing, so a dangling link does too, since stat follows links.
bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

std::vector<CConfigCsvRow> DefaultConfigRows() {
  std::vector<CConfigCsvRow> rows;
  for (const CConfigRow& row : DefaultSettings()) rows.push_back({row.Name, std::to_string(row.intValue), row.textValue});
  return rows;
}

std::vector<CAppsCsvRow> StarterAppsRows() {
  std::vector<CAppsCsvRow> rows;
  for (const CCatalogRow& row : StarterCatalog()) {
    // Only catalog rows marked for checking reach Apps.csv.
    if (!row.CheckForThisApp) continue;
    const CApplication& a = row.Application;
    rows.push_back({std::to_string(a.AppID), a.Name, a.Version, a.Filename, std::to_string(a.Filesize)});
  }
  return rows;
}

// A settings file is written only where it is missing. Another run that made
// it at the same moment (it exists now, or is still locked by its writer) is
// no failure: its file is the same one, from the same database.
void Note(CSetupResult& result, bool ok, const std::string& path, const CFileException& error) {
  if (ok) result.created.push_back(path);
  else if (error.m_lOsError == EEXIST || error.m_cause == CFileException::sharingViolation)
    result.kept.push_back(path + ", made meanwhile by another run of TrevloSetup");
  else result.errors.push_back(path + ": " + error.what());
}

// The agents' settings files, where missing: from the database when there is
// one, else the defaults.
void WriteSettingsFiles(const std::string& folder, const std::optional<CStoreLocation>& database,
                        CSetupResult& result) {
  std::vector<CConfigCsvRow> config = DefaultConfigRows();
  std::vector<CAppsCsvRow> apps = StarterAppsRows();
  if (database) {
    try {
      auto db = DefaultDatabaseEngine().OpenDatabase(*database, false, true);
      config = ConfigRowsOf(*db);
      apps = AppsRowsOf(*db);
    } catch (const CDaoException& error) {
      // No defaults are written in place of a database that cannot be read: the files would then
      // exist, and later runs would keep them instead of taking the database's rows.
      result.errors.push_back(database->Text() + ": " + error.what());
      return;
    }
  }
  CFileException error;
  const std::string configPath = folder + kConfigCsv;
  // Note takes error by reference and reads it only in its body, after the write has filled it, so
  // the order in which the arguments are evaluated does not matter.
  if (!Exists(configPath)) Note(result, WriteConfigCsv(configPath, config, &error), configPath, error);
  const std::string appsPath = folder + kAppsCsv;
  if (!Exists(appsPath)) Note(result, WriteAppsCsv(appsPath, apps, &error), appsPath, error);
}

// A server installation: the inventory on the server (made when it holds
// none), its roles, the file that names it, the settings files.
void PrepareServer(const std::string& folder, const CSetupOptions& options, CSetupResult& result) {
  const std::string& server = options.server;
  const CStoreLocation location = CStoreLocation::Server(server);
  try {
    if (!options.importFile.empty()) {
      // Opened before the server's inventory is made, so an exception here leaves
      // CreateServerInventory uncalled.
      const auto source = DefaultDatabaseEngine().OpenDatabase(CStoreLocation::File(options.importFile), false, true);
      CreateServerInventory(server, "", "", [&](IDatabase& target) { CopyInventory(*source, target); });
      result.created.push_back("the inventory on " + location.Text() + ", moved from " + options.importFile);
    } else if (!options.password) {
      // Without a password only a server that holds an inventory will do.
      DefaultDatabaseEngine().OpenDatabase(location, false, true);
    } else {
      CreateServerInventory(server, options.administrator, *options.password);
      result.created.push_back("the inventory on " + location.Text() + " (administrator " + options.administrator +
                               ")");
    }
  } catch (const CDatabaseExists&) {
    // An inventory already there is refused only for an import. Otherwise the run goes on below,
    // so that running again renews the roles, the server file and missing settings files.
    if (!options.importFile.empty()) {
      result.errors.push_back(location.Text() + " holds an inventory already; " + options.importFile +
                              " was not imported");
      return;
    }
    result.kept.push_back("the inventory on " + location.Text());
  } catch (const CDaoException& error) {
    // Without a password, a server that holds no inventory is reported by the flag, not as an
    // error, so that the caller can say how to give a password.
    if (!options.password && error.m_kind == CDaoException::Kind::NotADatabase) result.databaseMissing = true;
    else result.errors.push_back(location.Text() + ": " + error.what());
    return;
  }
  try {
    CPostgresEngine engine;
    const auto db = engine.Connect(server);
    // Runs for an inventory found as well as for one just made; roles that exist are not created
    // again, and their grants are repeated.
    MakeServerRoles(*db);
  } catch (const CDaoException& error) {
    result.errors.push_back(location.Text() + ": the roles: " + error.what());
    return;
  }
  std::string problem;
  // Written only after the inventory and its roles are in place, so a run that failed earlier does
  // not make the folder name that server.
  if (!WriteServerFile(folder, server, problem)) {
    result.errors.push_back(problem);
    return;
  }
  result.created.push_back(folder + kServerFileName);
  WriteSettingsFiles(folder, location, result);
}

}  // namespace

CSetupResult PrepareInstallation(const std::string& folder, const CSetupOptions& options) {
  CSetupResult result;
  for (const char* name : csv_folder::kAll) {
    const std::string path = folder + name;
    // The names end in a slash, which mkdir accepts. EEXIST is the usual case of a second run and
    // is passed over without an entry; another failure is noted and the next folder is still
    // tried.
    if (::mkdir(path.c_str(), 0777) == 0)
      result.created.push_back(path);
    else if (errno != EEXIST)
      result.errors.push_back(path + ": " + std::strerror(errno));
  }

  if (!options.server.empty()) {
    PrepareServer(folder, options, result);
    return result;
  }
  const std::string database = folder + kDatabaseFileName;
  result.removed = RemoveLeftoverBuildingFiles(database);
  if (options.makeDatabase && !Exists(database)) {
    if (!options.password) {
      // This adds nothing to errors, so ok() can still be true: a caller must test databaseMissing
      // as well. The settings files are still written below, from the defaults.
      result.databaseMissing = true;
    } else {
      try {
        CreateInventoryDatabase(database, options.administrator, *options.password);
        result.created.push_back(database + " (administrator " + options.administrator + ")");
      } catch (const CDatabaseExists&) {
        // Another run finished its database first: that one is the installation's.
        result.kept.push_back(database + ", made meanwhile by another run of TrevloSetup (the administrator " +
                              options.administrator + " given here was not added)");
      } catch (const CDaoException& error) {
        result.errors.push_back(database + ": " + error.what());
      }
    }
  }

  // Existence is asked again because the database may have been made just above, by this run or
  // another. With --no-database, a file that is there already is still the source of the rows.
  WriteSettingsFiles(folder, Exists(database) ? std::optional(CStoreLocation::File(database)) : std::nullopt, result);
  return result;
}

}  // namespace trevlo
