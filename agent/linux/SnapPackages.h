// The installed snaps: each mounted under /snap/<name>/<revision>/, with
// /snap/<name>/current naming the revision in use; the name and version come
// from its meta/snap.yaml, the size is that of its package file
// /var/lib/snapd/snaps/<name>_<revision>.snap.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "agent/PackageScanner.h"

namespace trevlo {

// The top-level "name" and "version" of a snap.yaml text, quotes taken off.
struct CSnapMeta {
  std::string name, version;
};
CSnapMeta ParseSnapYaml(std::string_view text);

class CSnapPackages final : public IPackageSource {
 public:
  explicit CSnapPackages(std::string mounts = "/snap", std::string packageFiles = "/var/lib/snapd/snaps")
      : m_mounts(std::move(mounts)), m_packageFiles(std::move(packageFiles)) {}
  std::string Path() const override { return "snap:"; }
  std::string Kind() const override { return "snap"; }
  void Read(std::vector<CInstalledPackage>& packages, IDebugLog& log) override;

 private:
  std::string m_mounts;
  std::string m_packageFiles;
};

}  // namespace trevlo
