// dpkg's status database (/var/lib/dpkg/status): one stanza of "Field: value"
// lines per package, stanzas parted by blank lines, continuation lines
// starting with a blank.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "agent/PackageScanner.h"

namespace trevlo {

// The packages of a status text whose files are on the computer: every state
// but not-installed, config-files and half-installed. Installed-Size is in
// KiB. On damage (a line that is no field, a stanza without its package name,
// status or version, a size that is no number, a text cut inside a line)
// reading stops: problem says where and why, and packages holds the whole
// stanzas before it. True when the text was read to its end.
bool ParseDpkgStatus(std::string_view text, std::vector<CInstalledPackage>& packages, std::string& problem);

class CDpkgStatus final : public IPackageSource {
 public:
  explicit CDpkgStatus(std::string path = "/var/lib/dpkg/status") : m_path(std::move(path)) {}
  std::string Path() const override { return "dpkg:"; }
  std::string Kind() const override { return "dpkg"; }
  void Read(std::vector<CInstalledPackage>& packages, IDebugLog& log) override;

 private:
  std::string m_path;
};

}  // namespace trevlo
