/*
 * Renders table descriptions into SQL text. SchemaScript opens with a comment and the dialect's
 * settings, then takes each table of InventoryTables through TableStatements, which asks the
 * dialect only for what follows a column's name. The SQLite dialect holds no state and is handed
 * out as one shared object. Nothing here runs the SQL; the caller gets it as text.
 */
#include "Schema.h"

#include "store/Tables.h"

namespace trevlo {

namespace {

constexpr const char* kScriptComment =
    "The inventory database: seven per-computer inventory tables written by the agents and the import tool, the "
    "history of their changes, the access log, the central settings, the software catalog and the manager's own "
    "tables. Text compares without regard to case, as the old engine did.";

// "-- " lines of at most 78 characters, broken between words.
std::string CommentLines(const std::string& text) {
  constexpr size_t kWidth = 78;
  std::string lines, line = "--";
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    // A word that would pass the width starts a new line: 70 characters, a space and 8 more make
    // 79 and wrap, while 7 more make 78 and stay. The first test keeps a word too long for any
    // line from leaving a bare "--" above it.
    if (line.size() > 2 && line.size() + 1 + word.size() > kWidth) {
      lines += line + "\n";
      line = "--";
    }
    line += " " + word;
    at = end + 1;
  }
  return lines + line + "\n";
}

std::string Joined(const std::vector<const char*>& names) {
  std::string text;
  for (const char* name : names) text += (text.empty() ? "" : ", ") + std::string(name);
  return text;
}

class CSqliteDialect : public ISqlDialect {
 public:
  std::vector<std::string> Settings() const override {
    return {"PRAGMA journal_mode = DELETE;", "PRAGMA page_size = 4096;"};
  }

  std::string Declaration(const CColumn& column) const override {
    std::string text;
    switch (column.type) {
      case ColumnType::Text: text = "TEXT"; break;
      case ColumnType::Long: text = "INTEGER"; break;
      case ColumnType::Counter: text = "INTEGER PRIMARY KEY AUTOINCREMENT"; break;
      // SqliteDatabase.cpp looks for "bool" and "date" in the declared type, so these words decide
      // whether a stored value reads back as Bool or Date.
      case ColumnType::YesNo: text = "BOOLEAN"; break;
      case ColumnType::Date: text = "DATE"; break;
    }
    if (column.notNull) text += " NOT NULL";
    // UNIQUE compares by the column's collation, so "PC1" and "pc1" clash unless the column is
    // case-sensitive.
    if (column.type == ColumnType::Text && !column.caseSensitive) text += " COLLATE NOCASE";
    if (column.unique) text += " UNIQUE";
    // Zero means no limit; a null passes the check, since its length is null.
    if (column.maxLength)
      text += std::string(" CHECK (length(") + column.name + ") <= " + std::to_string(column.maxLength) + ")";
    return text;
  }
};

}  // namespace

const ISqlDialect& SqliteDialect() {
  static const CSqliteDialect dialect;
  return dialect;
}

std::vector<std::string> TableStatements(const CTable& table, const ISqlDialect& dialect, bool ifMissing) {
  const std::string missing = ifMissing ? "IF NOT EXISTS " : "";
  std::string create = "CREATE TABLE " + missing + table.name + " (\n";
  for (size_t i = 0; i < table.columns.size(); ++i) {
    const CColumn& column = table.columns[i];
    create += std::string("  ") + column.name + " " + dialect.Declaration(column) +
              (i + 1 < table.columns.size() ? ",\n" : "\n");
  }
  std::vector<std::string> statements = {create + ");"};
  // Indexes come after their table, which must exist first.
  for (const CIndex& index : table.indexes)
    statements.push_back(std::string(index.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") + missing + index.name +
                         " ON " + table.name + " (" + Joined(index.columns) + ");");
  return statements;
}

std::string SchemaScript(const ISqlDialect& dialect) {
  std::string script = CommentLines(kScriptComment);
  for (const std::string& setting : dialect.Settings()) script += setting + "\n";
  for (const CTable* table : InventoryTables()) {
    script += "\n";
    if (table->comment) script += CommentLines(table->comment);
    for (const std::string& statement : TableStatements(*table, dialect)) script += statement + "\n";
  }
  return script;
}

}  // namespace trevlo
