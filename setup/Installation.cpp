#include "Installation.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "store/CsvExport.h"
#include "store/CsvInteract.h"
#include "store/DaoInteract.h"
#include "store/DatabaseSetup.h"
#include "store/DefaultSettings.h"
#include "store/StarterCatalog.h"

namespace trevlo {

namespace {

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

}  // namespace

CSetupResult PrepareInstallation(const std::string& folder, const CSetupOptions& options) {
  CSetupResult result;
  for (const char* name : csv_folder::kAll) {
    const std::string path = folder + name;
    if (::mkdir(path.c_str(), 0777) == 0)
      result.created.push_back(path);
    else if (errno != EEXIST)
      result.errors.push_back(path + ": " + std::strerror(errno));
  }

  const std::string database = folder + kDatabaseFileName;
  result.removed = RemoveLeftoverBuildingFiles(database);
  if (options.makeDatabase && !Exists(database)) {
    if (!options.password) {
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

  // The agents' settings files come from the database when there is one.
  std::vector<CConfigCsvRow> config = DefaultConfigRows();
  std::vector<CAppsCsvRow> apps = StarterAppsRows();
  if (Exists(database)) {
    try {
      auto db = DefaultDatabaseEngine().OpenDatabase(database, false, true);
      config = ConfigRowsOf(*db);
      apps = AppsRowsOf(*db);
    } catch (const CDaoException& error) {
      result.errors.push_back(database + ": " + error.what());
      return result;
    }
  }
  CFileException error;
  const std::string configPath = folder + kConfigCsv;
  if (!Exists(configPath)) Note(result, WriteConfigCsv(configPath, config, &error), configPath, error);
  const std::string appsPath = folder + kAppsCsv;
  if (!Exists(appsPath)) Note(result, WriteAppsCsv(appsPath, apps, &error), appsPath, error);
  return result;
}

}  // namespace trevlo
