#include "Installation.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "store/CsvExport.h"
#include "store/CsvInteract.h"
#include "store/DefaultSettings.h"
#include "store/StarterCatalog.h"

namespace trevlo {

namespace {

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

CSetupResult PrepareInstallation(const std::string& folder) {
  CSetupResult result;
  for (const char* name : {csv_folder::kHardware, csv_folder::kBios, csv_folder::kResults,
                           csv_folder::kLogicalDrives, csv_folder::kNetwork, csv_folder::kPrinters,
                           csv_folder::kGraphics, csv_folder::kAccessLogs}) {
    const std::string path = folder + name;
    if (::mkdir(path.c_str(), 0777) == 0)
      result.created.push_back(path);
    else if (errno != EEXIST)
      result.errors.push_back(path + ": " + std::strerror(errno));
  }

  const std::string config = folder + kConfigCsv;
  if (!Exists(config)) {
    CFileException error;
    if (WriteConfigCsv(config, DefaultSettings(), &error))
      result.created.push_back(config);
    else
      result.errors.push_back(config + ": " + error.what());
  }

  const std::string apps = folder + kAppsCsv;
  if (!Exists(apps)) {
    std::vector<CApplication> checked;
    for (const CCatalogRow& row : StarterCatalog())
      if (row.CheckForThisApp) checked.push_back(row.Application);
    CFileException error;
    if (WriteAppsCsv(apps, checked, &error))
      result.created.push_back(apps);
    else
      result.errors.push_back(apps + ": " + error.what());
  }
  return result;
}

}  // namespace trevlo
