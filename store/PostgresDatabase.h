// The server engine: the inventory database on a PostgreSQL server, reached
// through libpq with the connection string of the store location. The
// statements the programs write for SQLite run unchanged: "?" markers become
// "$n", an insert into a table with a counter returns the counter (RETURNING)
// for LastInsertId, inner transactions are savepoints, and every statement
// inside a transaction runs under a savepoint of its own, so that a statement
// that fails leaves the transaction as it was (as SQLite's do), not aborted.
// A statement waits for another connection's lock up to the lock timeout.
#pragma once

#include "store/Database.h"

namespace trevlo {

class CPostgresEngine final : public IDatabaseEngine {
 public:
  // How long a statement waits for a lock another connection holds.
  explicit CPostgresEngine(int lockTimeoutMs = 20000) : m_lockTimeoutMs(lockTimeoutMs) {}

  std::unique_ptr<IDatabase> OpenDatabase(const CStoreLocation& location, bool exclusive, bool readOnly) override;
  // A connection to a server that need not hold an inventory database yet
  // (to lay the schema in, to make roles and databases).
  std::unique_ptr<IDatabase> Connect(const std::string& connection);

 private:
  int m_lockTimeoutMs;
};

// Runs a script of several statements without parameters (a schema).
void ExecuteScript(IDatabase& database, const std::string& script);

}  // namespace trevlo
