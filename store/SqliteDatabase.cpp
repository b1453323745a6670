#include "SqliteDatabase.h"

#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <list>
#include <unordered_map>
#include <vector>

#include "platform/TextUtil.h"
#include "store/DatabaseFileKind.h"
#include "store/Tables.h"

namespace trevlo {

namespace {

// How long a busy wait sleeps between two tries of the lock.
constexpr int kBusyPollMs = 50;

CDaoException::Kind KindOf(int code) {
  switch (code & 0xFF) {
    case SQLITE_CONSTRAINT:
    case SQLITE_TOOBIG:
    case SQLITE_MISMATCH:
    case SQLITE_RANGE: return CDaoException::Kind::Refused;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return CDaoException::Kind::Busy;
    case SQLITE_CANTOPEN: return CDaoException::Kind::NotFound;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return CDaoException::Kind::NotADatabase;
    default: return CDaoException::Kind::Other;
  }
}

[[noreturn]] void Fail(sqlite3* db, int code, const std::string& context = std::string()) {
  const int extended = db ? sqlite3_extended_errcode(db) : code;
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  if (!context.empty()) text = context + ": " + text;
  throw CDaoException(extended, text, KindOf(code));
}

// The type a value has, from its column's declared type (in lower case) and its storage.
CDbValue::Type DeclaredType(const std::string& d, int storage) {
  if (storage == SQLITE_NULL) return CDbValue::Type::Null;
  if (storage == SQLITE_INTEGER) {
    if (d.find("bool") != std::string::npos || d.find("yesno") != std::string::npos) return CDbValue::Type::Bool;
    if (d.find("tinyint") != std::string::npos || d == "byte") return CDbValue::Type::Byte;
    if (d.find("smallint") != std::string::npos) return CDbValue::Type::Int16;
    return CDbValue::Type::Int32;
  }
  if (storage == SQLITE_FLOAT) return d.find("currency") != std::string::npos ? CDbValue::Type::Currency
                                                                               : CDbValue::Type::Double;
  if (storage == SQLITE_TEXT) return d.find("date") != std::string::npos ? CDbValue::Type::Date : CDbValue::Type::Text;
  return CDbValue::Type::Binary;
}

// The index of a column by name, without regard to case; "Table.Column" and
// "Column" name the same field.
size_t ColumnIndex(const std::vector<std::string>& names, const std::string& name) {
  for (size_t i = 0; i < names.size(); ++i)
    if (EqualsNoCase(names[i], name)) return i;
  auto column = [](std::string_view text) {
    const size_t dot = text.rfind('.');
    return dot == std::string_view::npos ? text : text.substr(dot + 1);
  };
  for (size_t i = 0; i < names.size(); ++i)
    if (EqualsNoCase(column(names[i]), column(name))) return i;
  throw CDaoException(SQLITE_RANGE, "Item not found in this collection: " + name);
}

// The columns of a prepared statement: names, and declared types in lower
// case (read once per column, not once per value).
struct Columns {
  std::vector<std::string> names;
  std::vector<std::string> declared;
};

Columns ColumnsOf(sqlite3_stmt* statement) {
  Columns columns;
  const int count = sqlite3_column_count(statement);
  columns.declared.resize(static_cast<size_t>(count));
  for (int c = 0; c < count; ++c) {
    columns.names.emplace_back(sqlite3_column_name(statement, c));
    if (const char* type = sqlite3_column_decltype(statement, c))
      columns.declared[static_cast<size_t>(c)] = ToLowerAscii(type);
  }
  return columns;
}

// The value of column c of the statement's current row.
CDbValue ValueOf(sqlite3_stmt* statement, int c, const std::string& declared) {
  CDbValue v;
  const int storage = sqlite3_column_type(statement, c);
  v.type = DeclaredType(declared, storage);
  switch (storage) {
    case SQLITE_INTEGER:
      v.integer = sqlite3_column_int64(statement, c);
      if (v.type == CDbValue::Type::Int32 && (v.integer > INT32_MAX || v.integer < INT32_MIN))
        v.type = CDbValue::Type::Int64;
      break;
    case SQLITE_FLOAT: v.real = sqlite3_column_double(statement, c); break;
    case SQLITE_TEXT:
    case SQLITE_BLOB:
      v.text.assign(static_cast<const char*>(sqlite3_column_blob(statement, c)),
                    static_cast<size_t>(sqlite3_column_bytes(statement, c)));
      break;
    default: break;
  }
  return v;
}

class CSqliteRecordset final : public IRecordset {
 public:
  std::vector<std::string> names;
  std::vector<std::vector<CDbValue>> rows;
  size_t position = 0;

  bool IsEOF() const override { return position >= rows.size(); }
  void MoveFirst() override { position = 0; }
  void MoveNext() override {
    if (position < rows.size()) ++position;
  }
  CDbValue GetField(const std::string& name) const override {
    return GetField(ColumnIndex(names, name));
  }
  CDbValue GetField(size_t index) const override {
    if (IsEOF()) throw CDaoException(SQLITE_MISUSE, "No current record.");
    if (index >= names.size()) throw CDaoException(SQLITE_RANGE, "Item not found in this collection.");
    return rows[position][index];
  }
  size_t FieldCount() const override { return names.size(); }
  size_t RowCount() const override { return rows.size(); }
  void Close() override {
    rows.clear();
    position = 0;
  }
};

// The current row of a statement being stepped.
class CSqliteRow final : public IRow {
 public:
  CSqliteRow(sqlite3_stmt* statement, const Columns& columns) : m_statement(statement), m_columns(columns) {}
  CDbValue GetField(const std::string& name) const override { return GetField(ColumnIndex(m_columns.names, name)); }
  CDbValue GetField(size_t index) const override {
    if (index >= m_columns.names.size()) throw CDaoException(SQLITE_RANGE, "Item not found in this collection.");
    return ValueOf(m_statement, static_cast<int>(index), m_columns.declared[index]);
  }
  size_t FieldCount() const override { return m_columns.names.size(); }

 private:
  sqlite3_stmt* m_statement;
  const Columns& m_columns;
};

class CSqliteDatabase final : public IDatabase {
 public:
  CSqliteDatabase(sqlite3* db, int busyTimeoutMs) : m_db(db), m_busyTimeoutMs(busyTimeoutMs) {}
  ~CSqliteDatabase() override { Close(); }

  bool IsOpen() const override { return m_db != nullptr; }

  // The engine opens a file it may not write read-only without a word; and
  // a writable file in a folder it may not write opens too, but every change
  // fails, since the rollback journal is made beside the file.
  bool IsWritable() const override {
    if (!m_db || sqlite3_db_readonly(m_db, "main") != 0) return false;
    const std::string file = sqlite3_db_filename(m_db, "main");
    const size_t slash = file.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
  }

  void Close() override {
    if (!m_db) return;
    for (auto& [sql, statement] : m_statements) sqlite3_finalize(statement);
    m_statements.clear();
    for (auto& [sql, statement] : m_idle) sqlite3_finalize(statement);
    m_idle.clear();
    if (m_depth > 0) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    m_depth = 0;
    sqlite3_close_v2(m_db);
    m_db = nullptr;
  }

  void SetBusyWait(IBusyWait* wait) override {
    m_busyWait = wait;
    if (!m_db) return;
    if (wait) sqlite3_busy_handler(m_db, &CSqliteDatabase::OnBusy, this);
    else sqlite3_busy_timeout(m_db, m_busyTimeoutMs);
  }

  void Execute(const std::string& sql, const CDbParams& params) override {
    const CWaitEnd end(*this);
    sqlite3_stmt* statement = Prepare(sql, params);
    int code;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    if (code != SQLITE_DONE) {
      sqlite3_reset(statement);
      Fail(m_db, code);
    }
    sqlite3_reset(statement);
  }

  std::unique_ptr<IRecordset> OpenRecordset(const std::string& sql, const CDbParams& params) override {
    const CWaitEnd end(*this);
    sqlite3_stmt* statement = Prepare(sql, params);
    auto recordset = std::make_unique<CSqliteRecordset>();
    Columns columns = ColumnsOf(statement);
    const size_t count = columns.names.size();
    int code;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
      std::vector<CDbValue> row(count);
      for (size_t c = 0; c < count; ++c) row[c] = ValueOf(statement, static_cast<int>(c), columns.declared[c]);
      recordset->rows.push_back(std::move(row));
    }
    sqlite3_reset(statement);
    if (code != SQLITE_DONE) Fail(m_db, code);
    recordset->names = std::move(columns.names);
    return recordset;
  }

  // The statement is one read, so its rows are one state of the file; it is
  // this read's alone while it runs, so that onRow may use the connection
  // (the same statement too). A few idle ones are kept for the next read of
  // the same text: a large list reads each page by one statement.
  void ReadRows(const std::string& sql, const CDbParams& params,
                const std::function<void(const IRow&)>& onRow) override {
    if (!m_db) throw CDaoException(SQLITE_MISUSE, "The database is closed.");
    const CWaitEnd end(*this);
    const CReading reading(*this, sql);
    Bind(reading.statement, sql, params);
    const Columns columns = ColumnsOf(reading.statement);
    const CSqliteRow row(reading.statement, columns);
    int code;
    while ((code = sqlite3_step(reading.statement)) == SQLITE_ROW) onRow(row);
    if (code != SQLITE_DONE) Fail(m_db, code);
  }

  void AddCollation(const std::string& name, Collation compare) override {
    if (!m_db) throw CDaoException(SQLITE_MISUSE, "The database is closed.");
    auto* held = new Collation(std::move(compare));
    const auto call = [](void* data, int aSize, const void* a, int bSize, const void* b) {
      return (*static_cast<Collation*>(data))(std::string_view(static_cast<const char*>(a), static_cast<size_t>(aSize)),
                                              std::string_view(static_cast<const char*>(b), static_cast<size_t>(bSize)));
    };
    const auto release = [](void* data) { delete static_cast<Collation*>(data); };
    // The engine owns held once the collation is made.
    const int code = sqlite3_create_collation_v2(m_db, name.c_str(), SQLITE_UTF8, held, call, release);
    if (code != SQLITE_OK) {
      delete held;
      Fail(m_db, code);
    }
  }

  void AddFunction(const std::string& name, int arguments, Function call) override {
    if (!m_db) throw CDaoException(SQLITE_MISUSE, "The database is closed.");
    auto* held = new Function(std::move(call));
    const auto run = [](sqlite3_context* context, int count, sqlite3_value** values) {
      std::vector<CDbValue> in(static_cast<size_t>(count));
      for (int i = 0; i < count; ++i) {
        CDbValue& v = in[static_cast<size_t>(i)];
        switch (sqlite3_value_type(values[i])) {
          case SQLITE_INTEGER: v = CDbValue::Int(sqlite3_value_int64(values[i])); break;
          case SQLITE_FLOAT: v = CDbValue::Real(sqlite3_value_double(values[i])); break;
          case SQLITE_TEXT:
          case SQLITE_BLOB:
            v = CDbValue::Text(std::string(static_cast<const char*>(sqlite3_value_blob(values[i])),
                                           static_cast<size_t>(sqlite3_value_bytes(values[i]))));
            break;
          default: v = CDbValue::Null(); break;
        }
      }
      try {
        const CDbValue out = (*static_cast<Function*>(sqlite3_user_data(context)))(in);
        switch (out.type) {
          case CDbValue::Type::Empty:
          case CDbValue::Type::Null: sqlite3_result_null(context); break;
          case CDbValue::Type::Single:
          case CDbValue::Type::Double:
          case CDbValue::Type::Currency: sqlite3_result_double(context, out.real); break;
          case CDbValue::Type::Date:
          case CDbValue::Type::Text:
            sqlite3_result_text(context, out.text.data(), static_cast<int>(out.text.size()), SQLITE_TRANSIENT);
            break;
          case CDbValue::Type::Binary:
            sqlite3_result_blob(context, out.text.data(), static_cast<int>(out.text.size()), SQLITE_TRANSIENT);
            break;
          default: sqlite3_result_int64(context, out.integer); break;
        }
      } catch (const std::exception& error) {
        sqlite3_result_error(context, error.what(), -1);
      }
    };
    const auto release = [](void* data) { delete static_cast<Function*>(data); };
    const int code = sqlite3_create_function_v2(m_db, name.c_str(), arguments, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                                held, run, nullptr, nullptr, release);
    if (code != SQLITE_OK) Fail(m_db, code);
  }

  void Interrupt() override {
    if (m_db) sqlite3_interrupt(m_db);
  }

  int64_t LastInsertId() override { return sqlite3_last_insert_rowid(m_db); }

  // The outer transaction takes the write lock at once (and waits for it),
  // so two writers never deadlock upgrading their locks; inner ones are
  // savepoints.
  void BeginTrans() override {
    if (m_depth == 0) Exec("BEGIN IMMEDIATE");
    else Exec("SAVEPOINT s" + std::to_string(m_depth));
    ++m_depth;
  }
  void CommitTrans() override {
    if (m_depth == 0) throw CDaoException(SQLITE_MISUSE, "Commit without a transaction.");
    if (m_depth == 1) Exec("COMMIT");
    else Exec("RELEASE s" + std::to_string(m_depth - 1));
    --m_depth;
  }
  void Rollback() override {
    if (m_depth == 0) return;
    --m_depth;
    if (m_depth == 0) {
      sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
      const std::string name = "s" + std::to_string(m_depth);
      Exec("ROLLBACK TO " + name);
      Exec("RELEASE " + name);
    }
  }

 private:
  // Tells the busy wait, once a statement that waited is over.
  struct CWaitEnd {
    explicit CWaitEnd(CSqliteDatabase& database) : database(database) {}
    ~CWaitEnd() {
      if (!database.m_waited) return;
      database.m_waited = false;
      if (database.m_busyWait) database.m_busyWait->Ended();
    }
    CSqliteDatabase& database;
  };

  // The engine's busy handler: asks the wait, then sleeps a short while
  // before the engine tries the lock again.
  static int OnBusy(void* self, int attempt) {
    auto& database = *static_cast<CSqliteDatabase*>(self);
    database.m_waited = true;
    bool waitOn = false;
    try {
      waitOn = database.m_busyWait && database.m_busyWait->Waiting(attempt);
    } catch (...) {
    }
    if (!waitOn) return 0;
    sqlite3_sleep(kBusyPollMs);
    return 1;
  }

  void Exec(const std::string& sql) {
    if (!m_db) throw CDaoException(SQLITE_MISUSE, "The database is closed.");
    const CWaitEnd end(*this);
    char* message = nullptr;
    const int code = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &message);
    if (code != SQLITE_OK) {
      sqlite3_free(message);
      Fail(m_db, code);
    }
  }

  // Statements are prepared once and kept: the stores run the same few
  // statements for every row.
  sqlite3_stmt* Prepare(const std::string& sql, const CDbParams& params) {
    if (!m_db) throw CDaoException(SQLITE_MISUSE, "The database is closed.");
    sqlite3_stmt*& statement = m_statements[sql];
    if (!statement) {
      const int code = sqlite3_prepare_v3(m_db, sql.c_str(), static_cast<int>(sql.size()),
                                          SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
      if (code != SQLITE_OK) {
        m_statements.erase(sql);
        Fail(m_db, code);
      }
    }
    Bind(statement, sql, params);
    return statement;
  }

  void Bind(sqlite3_stmt* statement, const std::string& sql, const CDbParams& params) {
    sqlite3_clear_bindings(statement);
    if (static_cast<int>(params.size()) != sqlite3_bind_parameter_count(statement))
      throw CDaoException(SQLITE_RANGE, "Wrong number of parameters for: " + sql);
    for (size_t i = 0; i < params.size(); ++i) {
      const CDbValue& v = params[i];
      const int index = static_cast<int>(i) + 1;
      int code = SQLITE_OK;
      switch (v.type) {
        case CDbValue::Type::Empty:
        case CDbValue::Type::Null: code = sqlite3_bind_null(statement, index); break;
        case CDbValue::Type::Bool:
        case CDbValue::Type::Byte:
        case CDbValue::Type::Int16:
        case CDbValue::Type::Int32:
        case CDbValue::Type::Int64: code = sqlite3_bind_int64(statement, index, v.integer); break;
        case CDbValue::Type::Single:
        case CDbValue::Type::Double:
        case CDbValue::Type::Currency: code = sqlite3_bind_double(statement, index, v.real); break;
        case CDbValue::Type::Date:
        case CDbValue::Type::Text: {
          // A text without NUL bytes is passed as a terminated string, which
          // spares the engine a copy to terminate it.
          const bool terminated = std::memchr(v.text.data(), 0, v.text.size()) == nullptr;
          code = sqlite3_bind_text(statement, index, v.text.c_str(),
                                   terminated ? -1 : static_cast<int>(v.text.size()), SQLITE_STATIC);
          break;
        }
        case CDbValue::Type::Binary:
          code = sqlite3_bind_blob(statement, index, v.text.data(), static_cast<int>(v.text.size()), SQLITE_STATIC);
          break;
      }
      if (code != SQLITE_OK) Fail(m_db, code);
    }
  }

  sqlite3* m_db;
  int m_busyTimeoutMs;
  IBusyWait* m_busyWait = nullptr;
  bool m_waited = false;
  std::unordered_map<std::string, sqlite3_stmt*> m_statements;
  // ReadRows' idle statements, the last one used first.
  static constexpr size_t kIdleReads = 8;
  std::list<std::pair<std::string, sqlite3_stmt*>> m_idle;
  // A statement of ReadRows: an idle one of the text or a new one, reset
  // and kept idle again at the end.
  struct CReading {
    CReading(CSqliteDatabase& database, const std::string& text) : owner(database), sql(text) {
      for (auto at = owner.m_idle.begin(); at != owner.m_idle.end(); ++at)
        if (at->first == sql) {
          statement = at->second;
          owner.m_idle.erase(at);
          return;
        }
      const int prepared = sqlite3_prepare_v2(owner.m_db, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr);
      if (prepared != SQLITE_OK) {
        sqlite3_finalize(statement);
        Fail(owner.m_db, prepared);
      }
    }
    ~CReading() {
      if (!statement) return;  // the text held no statement
      sqlite3_reset(statement);
      sqlite3_clear_bindings(statement);
      if (!owner.m_db) {
        sqlite3_finalize(statement);
        return;
      }
      owner.m_idle.emplace_front(sql, statement);
      if (owner.m_idle.size() > kIdleReads) {
        sqlite3_finalize(owner.m_idle.back().second);
        owner.m_idle.pop_back();
      }
    }
    CReading(const CReading&) = delete;
    CReading& operator=(const CReading&) = delete;
    CSqliteDatabase& owner;
    const std::string& sql;
    sqlite3_stmt* statement = nullptr;
  };
  int m_depth = 0;
};

uint32_t BigEndian32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// A file that is not a whole SQLite database is refused before the engine
// sees it: empty, another format, or shorter than its own header says.
void CheckDatabaseFile(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0)
    throw CDaoException(SQLITE_CANTOPEN, "Could not find file '" + path + "'.", CDaoException::Kind::NotFound);
  unsigned char header[100] = {};
  std::ifstream in(path, std::ios::binary);
  in.read(reinterpret_cast<char*>(header), sizeof header);
  if (in.gcount() < static_cast<std::streamsize>(sizeof header) ||
      std::memcmp(header, "SQLite format 3", 16) != 0) {
    if (IsJetKind(KindOfDatabaseFile(path)))
      throw CDaoException(SQLITE_NOTADB,
                          "'" + path + "' is a Jet database file of the Windows version, which this version does "
                          "not open; bring its data into a database of this version with its import "
                          "(TrevloSetup --import, or the manager's import from another database).",
                          CDaoException::Kind::NotADatabase);
    throw CDaoException(SQLITE_NOTADB, "'" + path + "' is not a database.", CDaoException::Kind::NotADatabase);
  }
  uint32_t pageSize = (uint32_t{header[16]} << 8) | header[17];
  if (pageSize == 1) pageSize = 65536;
  const uint32_t pages = BigEndian32(header + 28);
  const bool pagesValid = BigEndian32(header + 24) == BigEndian32(header + 92) && pages != 0;
  // A writer stopped in the middle of its commit leaves its rollback journal
  // beside the file, and the engine makes the file whole again from it when
  // it is opened: only a file without one can be told truncated.
  struct stat journal {};
  const bool hotJournal = ::stat((path + "-journal").c_str(), &journal) == 0 && journal.st_size > 0;
  if (pagesValid && !hotJournal && static_cast<uint64_t>(pages) * pageSize > static_cast<uint64_t>(info.st_size))
    throw CDaoException(SQLITE_CORRUPT, "'" + path + "' is truncated.", CDaoException::Kind::NotADatabase);
}

sqlite3* OpenFile(const std::string& path, int flags, int busyTimeoutMs) {
  sqlite3* db = nullptr;
  const int code = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  if (code != SQLITE_OK) {
    const std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    const int extended = db ? sqlite3_extended_errcode(db) : code;
    sqlite3_close_v2(db);
    throw CDaoException(extended, path + ": " + text, KindOf(code));
  }
  sqlite3_busy_timeout(db, busyTimeoutMs);
  sqlite3_extended_result_codes(db, 1);
  return db;
}

// The names of the database's tables. Reading the catalogue also proves the
// file is a database and not locked away from us for longer than the wait.
std::vector<std::string> TableNames(IDatabase& database) {
  std::vector<std::string> names;
  const auto tables = database.OpenRecordset("SELECT name FROM sqlite_master WHERE type='table'", {});
  for (; !tables->IsEOF(); tables->MoveNext()) names.push_back(FieldToText(tables->GetField(size_t{0})));
  return names;
}

bool HasTable(const std::vector<std::string>& names, const char* name) {
  for (const std::string& found : names)
    if (EqualsNoCase(found, name)) return true;
  return false;
}

}  // namespace

std::unique_ptr<IDatabase> CSqliteEngine::OpenDatabase(const CStoreLocation& location, bool exclusive,
                                                       bool readOnly) {
  if (location.IsServer())
    throw CDaoException(SQLITE_CANTOPEN, "The " + location.Text() + " is not a database file.",
                        CDaoException::Kind::NotFound);
  const std::string& path = location.target;
  auto database = OpenConnection(path, exclusive, readOnly);
  const std::vector<std::string> tables = TableNames(*database);
  for (const CTable* table : InventoryTables())
    if (!table->optional && !HasTable(tables, table->name))
      throw CDaoException(SQLITE_NOTADB,
                          "'" + path + "' is not an inventory database (no " + table->name + " table).",
                          CDaoException::Kind::NotADatabase);
  return database;
}

std::unique_ptr<IDatabase> CSqliteEngine::OpenSource(const std::string& path) {
  auto database = OpenConnection(path, false, true);
  // Every layout there ever was has its devices table.
  if (!HasTable(TableNames(*database), HardwareTable().name))
    throw CDaoException(SQLITE_NOTADB,
                        "'" + path + "' is not an inventory database (no " + HardwareTable().name + " table).",
                        CDaoException::Kind::NotADatabase);
  return database;
}

std::unique_ptr<IDatabase> CSqliteEngine::OpenConnection(const std::string& path, bool exclusive, bool readOnly) {
  CheckDatabaseFile(path);
  // Each connection is used by one thread only, so the engine's own mutexes
  // are not needed.
  sqlite3* db = OpenFile(path, (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX,
                         m_busyTimeoutMs);
  auto database = std::make_unique<CSqliteDatabase>(db, m_busyTimeoutMs);
  // Savepoints keep what they may have to undo in memory, not in temporary
  // files.
  database->Execute("PRAGMA temp_store = MEMORY", {});
  if (exclusive) database->Execute("PRAGMA locking_mode=EXCLUSIVE", {});
  return database;
}

std::unique_ptr<IDatabase> CSqliteEngine::CreateDatabase(const std::string& path, const std::string& schema) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) throw CDaoException(SQLITE_CANTOPEN, "'" + path + "' exists already.");
  return LaySchema(path, SQLITE_OPEN_CREATE, schema);
}

std::unique_ptr<IDatabase> CSqliteEngine::FillEmptyFile(const std::string& path, const std::string& schema) {
  return LaySchema(path, 0, schema);
}

std::unique_ptr<IDatabase> CSqliteEngine::LaySchema(const std::string& path, int create, const std::string& schema) {
  sqlite3* db = OpenFile(path, SQLITE_OPEN_READWRITE | create | SQLITE_OPEN_NOMUTEX, m_busyTimeoutMs);
  char* message = nullptr;
  if (sqlite3_exec(db, schema.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    const std::string text = message ? message : "schema failed";
    sqlite3_free(message);
    sqlite3_close_v2(db);
    throw CDaoException(SQLITE_ERROR, text);
  }
  return std::make_unique<CSqliteDatabase>(db, m_busyTimeoutMs);
}

}  // namespace trevlo
