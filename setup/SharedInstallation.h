// Makes an installed folder right for a group whose members' agents all
// write it: the folder, the CSV table folders, the database and the two
// settings files belong to the group; the folders are setgid, so that what
// the agents create there belongs to the group too; the database, its folder
// (the engine makes its journal beside the database) and the table folders
// are group-writable, and so are the files the agents have written there
// already. Running it again mends what has drifted.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace trevlo {

struct CShareResult {
  std::vector<std::string> changed;  // what was mended, for the report
  std::vector<std::string> errors;
  bool ok() const { return errors.empty(); }
};

// The group of that name, or nothing when there is none.
std::optional<gid_t> GroupByName(const std::string& name);

// folder ends in a separator. Links are never followed and only regular
// files with one name are changed, since the members of the group can put
// anything into the table folders.
CShareResult ShareInstallation(const std::string& folder, gid_t group);

}  // namespace trevlo
