// The default engine: each location opens with the engine of its kind.
#include "store/PostgresDatabase.h"
#include "store/SqliteDatabase.h"

namespace trevlo {

namespace {

class CStoreEngine final : public IDatabaseEngine {
 public:
  std::unique_ptr<IDatabase> OpenDatabase(const CStoreLocation& location, bool exclusive, bool readOnly) override {
    if (location.IsServer()) return m_server.OpenDatabase(location, exclusive, readOnly);
    return m_file.OpenDatabase(location, exclusive, readOnly);
  }

 private:
  CSqliteEngine m_file;
  CPostgresEngine m_server;
};

}  // namespace

IDatabaseEngine& DefaultDatabaseEngine() {
  static CStoreEngine engine;
  return engine;
}

}  // namespace trevlo
