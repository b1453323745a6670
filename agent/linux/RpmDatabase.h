// The RPM database, read through librpm. The library is loaded at run time by
// its name: a computer without it reads no RPM packages and needs nothing.
#pragma once

#include <string>
#include <vector>

#include "agent/PackageScanner.h"

namespace trevlo {

class CRpmDatabase final : public IPackageSource {
 public:
  // dbPath: the database folder; empty for the library's own (%_dbpath).
  explicit CRpmDatabase(std::string dbPath = {}) : m_dbPath(std::move(dbPath)) {}
  std::string Path() const override { return "rpm:"; }
  std::string Kind() const override { return "rpm"; }
  // Every installed package with its epoch:version-release and its size.
  void Read(std::vector<CInstalledPackage>& packages, IDebugLog& log) override;

 private:
  std::string m_dbPath;
};

}  // namespace trevlo
