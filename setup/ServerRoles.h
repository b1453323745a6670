// The roles of a server installation, made by TrevloSetup --server: group
// roles (NOLOGIN) a site grants to the login roles of its computers' users,
// of the import tool's account and of its operators.
//   trevlo_agent     writes the per-computer tables and adds to the access
//                    log; reads the settings and the catalog; nothing else
//                    (no Operators, no Comments or Licences).
//   trevlo_ingestor  the same, and the access log's rows removed too.
//   trevlo_console   every table, as the manager administers them all.
// The per-computer tables are those the agent writes to the CSV tree when it
// has no database (one folder each).
#pragma once

#include <string>
#include <vector>

#include "store/Database.h"

namespace trevlo {

inline constexpr const char* kAgentRole = "trevlo_agent";
inline constexpr const char* kIngestorRole = "trevlo_ingestor";
inline constexpr const char* kConsoleRole = "trevlo_console";

// The statements that make the three roles (where the server has none of
// that name yet) and grant them their rights on the inventory's tables.
std::vector<std::string> ServerRoleStatements();

// Runs them on database, an inventory database on a server.
void MakeServerRoles(IDatabase& database);

}  // namespace trevlo
