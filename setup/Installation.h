// Prepares an installed folder: the CSV tree's folders, the inventory
// database with its first Administrator, and the two settings files agents
// read in CSV mode. Existing files are left as they are, so it can be run
// again at any time.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace trevlo {

struct CSetupOptions {
  std::string administrator;
  // The first Administrator's password; without one no database is made.
  std::optional<std::string> password;
  bool makeDatabase = true;
  // The libpq connection string of a server database to hold the inventory
  // in place of the file: its schema, rows and roles are made when it holds
  // none yet, and TrevloInventory.server names it.
  std::string server;
  // With server: the inventory file whose rows the new server inventory
  // takes whole (in the same transaction as its making); a server that holds
  // an inventory already is refused.
  std::string importFile;
};

struct CSetupResult {
  std::vector<std::string> created;  // what was made, for the report
  std::vector<std::string> kept;     // what another run made at the same time
  std::vector<std::string> removed;  // what a run stopped while building the database left
  std::vector<std::string> errors;
  bool databaseMissing = false;      // no database, and none could be made
  bool ok() const { return errors.empty(); }
};

// folder ends in a separator.
CSetupResult PrepareInstallation(const std::string& folder, const CSetupOptions& options);

}  // namespace trevlo
