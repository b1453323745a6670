// A Flatpak installation folder (the system's /var/lib/flatpak, the user's
// ~/.local/share/flatpak), read without the Flatpak library: every deployed
// application and runtime is app|runtime/<id>/<arch>/<branch>/active/, whose
// "deploy" file (a GVariant of type (ssasta{sv}): origin, commit, subpaths,
// installed size, metadata) gives the installed size and, under
// "appdata-version", the version.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "agent/PackageScanner.h"

namespace trevlo {

struct CFlatpakDeployData {
  uint64_t installedSize = 0;
  std::string version;  // empty when the metadata has none
};

// The deploy file's content; nothing when it is no (ssasta{sv}) value.
std::optional<CFlatpakDeployData> ParseFlatpakDeployData(std::string_view data);

class CFlatpakInstallation final : public IPackageSource {
 public:
  // name: "system" or "user", the Results path being "flatpak:<name>/".
  CFlatpakInstallation(std::string folder, std::string name) : m_folder(std::move(folder)), m_name(std::move(name)) {}
  std::string Path() const override { return "flatpak:" + m_name + "/"; }
  std::string Kind() const override { return "flatpak"; }
  void Read(std::vector<CInstalledPackage>& packages, IDebugLog& log) override;

 private:
  std::string m_folder;
  std::string m_name;
};

// The user's installation folder: $XDG_DATA_HOME/flatpak, else
// ~/.local/share/flatpak; empty when there is no home folder.
std::string UserFlatpakFolder();

}  // namespace trevlo
