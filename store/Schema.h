// The schema script of the inventory database, rendered from the table
// descriptions (store/Tables.h). The script's shape (a comment, the
// dialect's settings, CREATE TABLE with one column a line, CREATE INDEX) is
// common SQL; what a column's declaration says after its name is the
// dialect's.
#pragma once

#include <string>
#include <vector>

#include "store/TableDescription.h"

namespace trevlo {

class ISqlDialect {
 public:
  virtual ~ISqlDialect() = default;
  // The statements at the head of the script: settings of a new database.
  virtual std::vector<std::string> Settings() const = 0;
  // What follows a column's name in its table's declaration: its type and
  // constraints (NOT NULL, UNIQUE, a counter's key, how a text compares, a
  // length limit).
  virtual std::string Declaration(const CColumn& column) const = 0;
};

// SQLite: texts compare as COLLATE NOCASE, a counter is an INTEGER PRIMARY
// KEY AUTOINCREMENT, a length limit a CHECK; rollback journal, 4 KiB pages.
const ISqlDialect& SqliteDialect();

// PostgreSQL: texts compare through the ICU collation und-u-ks-level2 (made
// by the script under the name "nocase"), a counter is an identity key,
// numbers are BIGINT.
const ISqlDialect& PostgresDialect();

// The statements that lay one table and its indexes: CREATE TABLE, then one
// CREATE INDEX each; with ifMissing, each leaves what is there already.
std::vector<std::string> TableStatements(const CTable& table, const ISqlDialect& dialect, bool ifMissing = false);

// The script that lays the fifteen tables with their indexes into an empty
// database.
std::string SchemaScript(const ISqlDialect& dialect = SqliteDialect());

}  // namespace trevlo
