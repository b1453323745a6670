// The default engine of the Windows build: the database file only. A server
// location is refused as not found, so the agent writes the CSV tree.
#include "store/SqliteDatabase.h"

namespace trevlo {

IDatabaseEngine& DefaultDatabaseEngine() {
  static CSqliteEngine engine;
  return engine;
}

}  // namespace trevlo
