/*
 * Recognises package sources by path prefix and picks a package's catalog entry in one pass,
 * ranking candidates by size, then version.
 */
#include "InstalledPackages.h"

#include "platform/TextUtil.h"

namespace trevlo {

bool IsPackagePath(std::string_view path) {
  for (std::string_view source : {"dpkg:", "rpm:", "flatpak:", "snap:"})
    if (path.starts_with(source)) return true;
  return false;
}

const CApplication* FindPackage(const CApplicationList& catalog, std::string_view name, uint32_t size,
                                std::string_view version) {
  if (!catalog.HasFileName(name)) return nullptr;
  // Best first: exact size and version, exact size, exact version, any.
  const CApplication* found[4] = {};
  for (const CApplication& entry : catalog) {
    if (!EqualsNoCase(entry.Filename, name)) continue;
    const bool anyVersion = entry.Version.empty();
    if (!anyVersion && !EqualsNoCase(entry.Version, version)) continue;
    // For size 500 and version 1.2, an entry of size 500 without version (rank 1) beats one of
    // size 0 with version 1.2 (rank 2).
    int rank;
    if (static_cast<uint32_t>(entry.Filesize) == size) rank = anyVersion ? 1 : 0;
    else if (entry.Filesize == 0) rank = anyVersion ? 3 : 2;
    else continue;
    // Within a rank, the first in catalog order stays.
    if (!found[rank]) found[rank] = &entry;
  }
  for (const CApplication* entry : found)
    if (entry) return entry;
  return nullptr;
}

}  // namespace trevlo
