// Making a new inventory database: the schema, the default settings with
// their explanations, the starter catalog with its "Unknown" entry, and a
// first Administrator whose password the person installing gives.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "store/DaoException.h"
#include "store/Database.h"

namespace trevlo {

inline constexpr const char* kDefaultAdministrator = "Administrator";

// The schema script in SQLite's dialect (SchemaScript() of store/Schema.h).
const char* InventorySchemaSql();

// The database was there already, or another run made it while this one
// built its own: the one there is kept, and nothing of this run's is left.
class CDatabaseExists : public CDaoException {
 public:
  using CDaoException::CDaoException;
};

// Creates path (which must not exist yet) complete, or not at all: the file
// is built under a random temporary name beside it and takes its real name
// only when it is whole, never over a file of that name. Raises
// CDatabaseExists when the name is taken, CDaoException on other failures.
void CreateInventoryDatabase(const std::string& path, const std::string& administrator,
                             const std::string& password);

// Lays the inventory database (schema, settings, catalog, administrator)
// into the server database connection names, which must hold none yet
// (CDatabaseExists), in one transaction: whole, or nothing of it.
// fill, when given, gives the rows in place of the new database's own (the
// move of a file's inventory, its operators included), in the same
// transaction; administrator and password are then not used.
void CreateServerInventory(const std::string& connection, const std::string& administrator,
                           const std::string& password, const std::function<void(IDatabase&)>& fill = {});

// Removes the building files beside path (and their journals) that a run
// stopped while building left: those no run holds that have not changed for
// minutes. The paths removed.
std::vector<std::string> RemoveLeftoverBuildingFiles(const std::string& path);

}  // namespace trevlo
