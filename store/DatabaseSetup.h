// Making a new inventory database: the schema, the default settings with
// their explanations, the starter catalog with its "Unknown" entry, and a
// first Administrator whose password the person installing gives.
#pragma once

#include <string>

namespace trevlo {

inline constexpr const char* kDefaultAdministrator = "Administrator";

// The schema script (store/schema.sql).
const char* InventorySchemaSql();

// Creates path (which must not exist yet) complete, or not at all: the file
// is built under a temporary name and appears only when it is whole. Raises
// CDaoException on failure.
void CreateInventoryDatabase(const std::string& path, const std::string& administrator,
                             const std::string& password);

}  // namespace trevlo
