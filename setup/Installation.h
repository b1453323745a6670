// Prepares an installed folder: the CSV tree's folders and the two settings
// files agents read. Existing files are left as they are, so it can be run
// again at any time.
#pragma once

#include <string>
#include <vector>

namespace trevlo {

struct CSetupResult {
  std::vector<std::string> created;  // what was made, for the report
  std::vector<std::string> errors;
  bool ok() const { return errors.empty(); }
};

// folder ends in a separator.
CSetupResult PrepareInstallation(const std::string& folder);

}  // namespace trevlo
