// The SQLite engine: the inventory database is one SQLite file, shared by
// every program through the file's own locks (rollback journal, which is
// safe on network file systems, unlike a write-ahead log).
#pragma once

#include "store/Database.h"

namespace trevlo {

class CSqliteEngine final : public IDatabaseEngine {
 public:
  // How long a statement waits for another writer before it fails.
  explicit CSqliteEngine(int busyTimeoutMs = 20000) : m_busyTimeoutMs(busyTimeoutMs) {}

  std::unique_ptr<IDatabase> OpenDatabase(const CStoreLocation& location, bool exclusive, bool readOnly) override;
  // A database to import from, read-only: older layouts lack tables (the
  // BIOS table first of all), so only the Hardware table, which every layout
  // has, is required.
  std::unique_ptr<IDatabase> OpenSource(const std::string& path);

  // Creates a new database file from a schema script; the file must not exist.
  std::unique_ptr<IDatabase> CreateDatabase(const std::string& path, const std::string& schema);
  // Lays the schema into path, an empty file the caller has just made for it.
  std::unique_ptr<IDatabase> FillEmptyFile(const std::string& path, const std::string& schema);

 private:
  std::unique_ptr<IDatabase> OpenConnection(const std::string& path, bool exclusive, bool readOnly);
  std::unique_ptr<IDatabase> LaySchema(const std::string& path, int create, const std::string& schema);

  int m_busyTimeoutMs;
};

}  // namespace trevlo
