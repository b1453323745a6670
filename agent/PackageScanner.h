// The software the system itself reports installed: the package databases
// (dpkg, RPM) and the application stores (Flatpak, Snap). Each installed
// package becomes a found application: matched against the catalog by its
// name as file name, or recorded under the Unknown entry when the unknown rule
// names its source.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "agent/Probes.h"
#include "platform/DebugLog.h"
#include "store/Application.h"
#include "store/InstalledPackages.h"

namespace trevlo {

struct CInstalledPackage {
  std::string name;
  std::string version;  // empty when the source gives none
  uint64_t size = 0;    // installed size in bytes
};

// One source of installed packages.
class IPackageSource {
 public:
  virtual ~IPackageSource() = default;
  // The Results path of its packages: "dpkg:", "rpm:", "flatpak:system/"...
  virtual std::string Path() const = 0;
  // The element of the unknown rule that asks for its unknown packages.
  virtual std::string Kind() const = 0;
  // Appends the installed packages. A source that is not there appends none
  // and says so; a damaged one logs why and keeps the packages read before
  // the damage.
  virtual void Read(std::vector<CInstalledPackage>& packages, IDebugLog& log) = 0;
};

class CPackageScanner final : public IPackageScanner {
 public:
  explicit CPackageScanner(std::vector<IPackageSource*> sources) : m_sources(std::move(sources)) {}
  void ScanPackages(CScanContext& context) override;

 private:
  std::vector<IPackageSource*> m_sources;
};

}  // namespace trevlo
