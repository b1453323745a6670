// The catalog a new installation starts with: a few common programs of both
// families (by file name, and by package name for the software Linux
// reports installed), and the "Unknown" entry that receives files of the watched
// extensions.
#pragma once

#include <string>
#include <vector>

#include "store/Application.h"

namespace trevlo {

struct CCatalogRow {
  std::string Vendor;
  CApplication Application;  // AppID numbered from 1 in table order
  bool CheckForThisApp = true;
};

const std::vector<CCatalogRow>& StarterCatalog();

}  // namespace trevlo
