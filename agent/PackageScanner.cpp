/*
 * Asks each source in turn for its installed packages and appends one result to the computer for
 * each package that the catalog knows or the unknown rule covers; the rest are only counted.
 */
#include "PackageScanner.h"

#include <limits>

#include "store/RecordText.h"

namespace trevlo {

void CPackageScanner::ScanPackages(CScanContext& context) {
  const CInteract& settings = context.settings;
  context.log.Write("Retrieving installed packages...\n");
  for (IPackageSource* source : m_sources) {
    std::vector<CInstalledPackage> packages;
    source->Read(packages, context.log);
    const std::string path = source->Path();
    // An unknown ID of 0 turns the rule off, whatever sources it names.
    const bool unknown = settings.GetUnknownAppID() != 0 && settings.IsUnknownPackageSource(source->Kind());
    size_t recorded = 0;
    for (const CInstalledPackage& package : packages) {
      // Sizes are held in 32 bits, as the catalog's; larger ones are held as the largest.
      const uint32_t size = package.size > std::numeric_limits<uint32_t>::max()
                                ? std::numeric_limits<uint32_t>::max()
                                : static_cast<uint32_t>(package.size);
      const std::string version = package.version.empty() ? std::string(kNotAvailable) : package.version;
      int32_t appId = 0;
      // The match gets the version as the source gave it, even empty; the N/A text goes only into
      // the result. A catalog match wins over the unknown rule.
      if (const CApplication* app = FindPackage(context.catalog, package.name, size, package.version))
        appId = app->AppID;
      else if (unknown)
        appId = settings.GetUnknownAppID();
      else
        continue;
      CAppResult result;
      result.Set(appId, path, package.name, size, version);
      context.computer.Results.push_back(std::move(result));
      ++recorded;
    }
    context.log.Printf("\t<%s>: %zu package(s) installed, %zu recorded.\n", path.c_str(), packages.size(), recorded);
  }
}

}  // namespace trevlo
