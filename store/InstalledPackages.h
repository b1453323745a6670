// Packages the system reports installed, as found applications: the Results
// path names their source ("dpkg:", "rpm:", "flatpak:system/",
// "flatpak:user/", "snap:"), the file name is the package name, the version
// text the package's version. The catalog names a package as its file name.
#pragma once

#include <cstdint>
#include <string_view>

#include "store/Application.h"

namespace trevlo {

// True when a Results path names a package source rather than a folder.
bool IsPackagePath(std::string_view path);

// The catalog entry of a package: the entry of its name (case-insensitive)
// whose size equals size, else one of size 0, as for found files; among
// those, one whose version equals version (case-insensitive) before one with
// an empty version. An entry giving another version is no match.
const CApplication* FindPackage(const CApplicationList& catalog, std::string_view name, uint32_t size,
                                std::string_view version);

}  // namespace trevlo
