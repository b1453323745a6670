// A database the setup makes from the table descriptions against one made
// by the first release's schema script (fixtures/schema-v1.sql, what
// existing installations hold), as SQLite sees them: the same tables,
// columns, indexes and length limits.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <set>
#include <sstream>

#include "store/DatabaseSetup.h"
#include "store/SqliteDatabase.h"
#include "store/Tables.h"
#include "tests/support/TempFolder.h"

namespace trevlo {
namespace {

using test::TempFolder;

// The columns the descriptions have that a first-release database lacks
// ("Table.Column"): each column added since goes here, with the upgrade that
// adds it to existing databases.
const std::set<std::string> kAddedSinceV1 = {};
// The tables added since, each optional (a database without it still opens)
// and added by the programs that write.
const std::set<std::string> kTablesAddedSinceV1 = {"History"};

std::string FixtureText(const std::string& name) {
  std::ifstream in(std::string(TREVLO_STORE_FIXTURES_DIR) + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// One SQLite file, read through SQLite itself.
class SqliteFile {
 public:
  explicit SqliteFile(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
      ADD_FAILURE() << path << ": " << sqlite3_errmsg(m_db);
  }
  ~SqliteFile() { sqlite3_close(m_db); }
  SqliteFile(const SqliteFile&) = delete;
  SqliteFile& operator=(const SqliteFile&) = delete;

  // Each row of a statement as its values joined by "|" (NULL for null).
  std::vector<std::string> Rows(const std::string& sql) const {
    std::vector<std::string> rows;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << sqlite3_errmsg(m_db);
      return rows;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
      std::string row;
      for (int i = 0; i < sqlite3_column_count(statement); ++i) {
        const auto* text = sqlite3_column_text(statement, i);
        row += (i ? "|" : "") + (text ? std::string(reinterpret_cast<const char*>(text)) : std::string("NULL"));
      }
      rows.push_back(row);
    }
    sqlite3_finalize(statement);
    return rows;
  }

  // Every column of a table in order: name, declared type, NOT NULL,
  // default, key, collation and whether it counts itself up. The columns
  // listed in skip are left out.
  std::vector<std::string> Columns(const std::string& table, const std::set<std::string>& skip = {}) const {
    std::vector<std::string> columns;
    for (const std::string& row : Rows("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info('" +
                                       table + "')")) {
      const std::string name = row.substr(0, row.find('|'));
      if (skip.count(table + "." + name)) continue;
      const char* collation = nullptr;
      int autoincrement = 0;
      sqlite3_table_column_metadata(m_db, nullptr, table.c_str(), name.c_str(), nullptr, &collation, nullptr, nullptr,
                                    &autoincrement);
      columns.push_back(row + "|" + (collation ? collation : "?") + "|" + std::to_string(autoincrement));
    }
    return columns;
  }

  // Every index of a table (those its UNIQUE columns make too): name,
  // unique, origin, partial, and its columns by name.
  std::vector<std::string> Indexes(const std::string& table) const {
    std::vector<std::string> indexes;
    for (const std::string& row :
         Rows("SELECT name, \"unique\", origin, partial FROM pragma_index_list('" + table + "') ORDER BY name")) {
      std::string columns;
      for (const std::string& column :
           Rows("SELECT name FROM pragma_index_info('" + row.substr(0, row.find('|')) + "') ORDER BY seqno"))
        columns += (columns.empty() ? "" : ",") + column;
      indexes.push_back(row + "|" + columns);
    }
    return indexes;
  }

  // Whether the engine takes a Results row whose column holds length bytes.
  bool TakesResult(const std::string& column, size_t length) const {
    const std::string sql = "INSERT INTO Results (MachineID, " + column + ") VALUES ('PC', ?)";
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << sqlite3_errmsg(m_db);
      return false;
    }
    const std::string value(length, 'x');
    sqlite3_bind_text(statement, 1, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    const int result = sqlite3_step(statement);
    sqlite3_finalize(statement);
    EXPECT_TRUE(result == SQLITE_DONE || result == SQLITE_CONSTRAINT) << sqlite3_errstr(result);
    return result == SQLITE_DONE;
  }

 private:
  sqlite3* m_db = nullptr;
};

class SchemaTest : public ::testing::Test {
 protected:
  SchemaTest() {
    CSqliteEngine().CreateDatabase(dir / "v1.mdb", FixtureText("schema-v1.sql"))->Close();
    CreateInventoryDatabase(dir / "TrevloInventory.mdb", "Administrator", "secret");
  }

  TempFolder dir;
};

TEST_F(SchemaTest, TheSetupMakesTheTablesOfTheFirstRelease) {
  const SqliteFile v1(dir / "v1.mdb"), made(dir / "TrevloInventory.mdb");
  const std::string tables = "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name";
  std::vector<std::string> madeTables;
  for (const std::string& name : made.Rows(tables))
    if (!kTablesAddedSinceV1.count(name)) madeTables.push_back(name);
  ASSERT_EQ(madeTables, v1.Rows(tables));
  std::set<std::string> described;
  for (const CTable* table : InventoryTables()) {
    SCOPED_TRACE(table->name);
    described.insert(table->name);
    if (kTablesAddedSinceV1.count(table->name)) {
      EXPECT_TRUE(table->optional);
      continue;
    }
    const std::vector<std::string> columns = v1.Columns(table->name);
    ASSERT_FALSE(columns.empty());
    EXPECT_EQ(made.Columns(table->name, kAddedSinceV1), columns);
    EXPECT_EQ(made.Indexes(table->name), v1.Indexes(table->name));
  }
  EXPECT_EQ(described.size(), 15u);
  EXPECT_EQ(made.Rows("PRAGMA page_size"), v1.Rows("PRAGMA page_size"));
  EXPECT_EQ(made.Rows("PRAGMA journal_mode"), v1.Rows("PRAGMA journal_mode"));
}

TEST_F(SchemaTest, FoundFilesKeepTheirLengthLimits) {
  const SqliteFile v1(dir / "v1.mdb"), made(dir / "TrevloInventory.mdb");
  const struct {
    const char* column;
    size_t limit;
  } cases[] = {{"Filename", 255}, {"Filepath", 4096}, {"Fileversion", 4096}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    for (const SqliteFile* db : {&v1, &made}) {
      EXPECT_TRUE(db->TakesResult(c.column, c.limit));
      EXPECT_FALSE(db->TakesResult(c.column, c.limit + 1)) << "a value too long is refused";
    }
  }
}

}  // namespace
}  // namespace trevlo
