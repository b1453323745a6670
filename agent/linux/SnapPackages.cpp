/*
 * Lists the installed snaps by going through the mount folder, following each snap's "current"
 * link to its revision and reading name and version from its meta/snap.yaml. The size is that of
 * the matching package file, kept in a separate folder.
 */
#include "SnapPackages.h"

#include <algorithm>
#include <filesystem>

#include "platform/linux/WholeFile.h"

namespace trevlo {

namespace {

// Trims blanks and a trailing carriage return, then one matching pair of quotes: " '1.10' " gives
// 1.10. A lone quote stays. The result is a view into the caller's text.
std::string_view Unquoted(std::string_view value) {
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) value.remove_suffix(1);
  if (value.size() >= 2 && (value.front() == '\'' || value.front() == '"') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return value;
}

}  // namespace

CSnapMeta ParseSnapYaml(std::string_view text) {
  CSnapMeta meta;
  size_t position = 0;
  while (position < text.size()) {
    size_t end = text.find('\n', position);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(position, end - position);
    // After a last line without a newline this lies past the end, which ends the loop.
    position = end + 1;
    // Top-level keys only: nested ones are indented.
    if (line.starts_with("name:") && meta.name.empty()) meta.name = Unquoted(line.substr(5));
    else if (line.starts_with("version:") && meta.version.empty()) meta.version = Unquoted(line.substr(8));
  }
  return meta;
}

void CSnapPackages::Read(std::vector<CInstalledPackage>& packages, IDebugLog& log) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (!fs::is_directory(m_mounts, error)) {
    log.Printf("\tNo snaps <%s>.\n", m_mounts.c_str());
    return;
  }
  std::vector<fs::path> snaps;
  for (fs::directory_iterator it(m_mounts, error), end; !error && it != end; it.increment(error))
    snaps.push_back(it->path());
  // Directory order is unspecified; sorting keeps the list the same from run to run.
  std::sort(snaps.begin(), snaps.end());
  for (const fs::path& snap : snaps) {
    // /snap/bin and the like hold no current revision.
    const fs::path current = snap / "current";
    // The link's target names the revision; an entry without such a link is skipped silently.
    const fs::path revision = fs::read_symlink(current, error);
    if (error) continue;
    std::string yaml;
    if (!ReadWholeFile((current / "meta" / "snap.yaml").string(), yaml)) {
      log.Printf("\tThe snap <%s> has no readable meta/snap.yaml.\n", snap.c_str());
      continue;
    }
    const CSnapMeta meta = ParseSnapYaml(yaml);
    CInstalledPackage package;
    package.name = meta.name.empty() ? snap.filename().string() : meta.name;
    package.version = meta.version;
    // For folder core20 with current pointing to 2318 the file is core20_2318.snap. The folder's
    // name is used here, not the one from the YAML.
    const fs::path file = fs::path(m_packageFiles) / (snap.filename().string() + "_" + revision.filename().string() + ".snap");
    const uintmax_t size = fs::file_size(file, error);
    // A missing file costs only the size; the package is still listed.
    if (!error) package.size = size;
    else log.Printf("\tThe snap <%s> has no package file <%s>.\n", package.name.c_str(), file.c_str());
    packages.push_back(std::move(package));
  }
}

}  // namespace trevlo
