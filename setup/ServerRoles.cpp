#include "ServerRoles.h"

#include "store/CsvTree.h"
#include "store/PostgresDatabase.h"
#include "store/Tables.h"

namespace trevlo {

namespace {

// A table the agent's run writes: one with a folder in the CSV tree, where
// the agent writes the same records when it has no database.
bool AgentWrites(const CTable& table) {
  for (const char* folder : csv_folder::kAll)
    if (std::string(table.name) + "/" == folder) return true;
  return false;
}

std::string MakeRole(const char* role) {
  return std::string("DO $$ BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = '") + role +
         "') THEN CREATE ROLE " + role + " NOLOGIN; END IF; END $$";
}

}  // namespace

std::vector<std::string> ServerRoleStatements() {
  std::vector<std::string> statements;
  for (const char* role : {kAgentRole, kIngestorRole, kConsoleRole}) {
    statements.push_back(MakeRole(role));
    statements.push_back(std::string("GRANT USAGE ON SCHEMA public TO ") + role);
  }
  const std::string readOnly[] = {ConfigTable().name, AppsTable().name, VendorsTable().name};
  for (const std::string& table : readOnly)
    for (const char* role : {kAgentRole, kIngestorRole})
      statements.push_back("GRANT SELECT ON " + table + " TO " + role);
  for (const CTable* table : InventoryTables()) {
    const std::string name = table->name;
    statements.push_back("GRANT SELECT, INSERT, UPDATE, DELETE ON " + name + " TO " + kConsoleRole);
    if (table == &AccessLogsTable()) {
      // An insert returns the row's counter (RETURNING), which takes the
      // right to read that column alone.
      statements.push_back("GRANT INSERT ON " + name + " TO " + kAgentRole);
      for (const CColumn& column : table->columns)
        if (column.type == ColumnType::Counter)
          statements.push_back(std::string("GRANT SELECT (") + column.name + ") ON " + name + " TO " + kAgentRole);
      statements.push_back("GRANT SELECT, INSERT, DELETE ON " + name + " TO " + kIngestorRole);
    } else if (table == &HistoryTable()) {
      // An inventory adds what it changed and removes the entries older
      // than HistoryDays.
      for (const char* role : {kAgentRole, kIngestorRole})
        statements.push_back("GRANT SELECT, INSERT, DELETE ON " + name + " TO " + role);
    } else if (AgentWrites(*table)) {
      for (const char* role : {kAgentRole, kIngestorRole})
        statements.push_back("GRANT SELECT, INSERT, UPDATE, DELETE ON " + name + " TO " + role);
    }
  }
  return statements;
}

void MakeServerRoles(IDatabase& database) {
  std::string script;
  for (const std::string& statement : ServerRoleStatements()) script += statement + ";\n";
  ExecuteScript(database, script);
}

}  // namespace trevlo
