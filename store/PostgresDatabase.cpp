/*
 * Carries SQL written with "?" markers to the server through libpq and turns the results into
 * CDbValue. Run rewrites the markers, binds the parameters and hands the result to Check, which
 * throws a CDaoException for a failed status. Execute and OpenRecordset reach Run through Guarded,
 * while ReadRows and the transaction methods call it directly. They share m_depth, the count of
 * open transaction levels, which names the savepoints and tells Guarded whether it needs one.
 * Connect makes the connection object, and OpenDatabase adds the check that the inventory tables
 * exist.
 */
#include "PostgresDatabase.h"

#include <libpq-fe.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/TextUtil.h"
#include "store/Schema.h"
#include "store/Tables.h"

namespace trevlo {

namespace {

// The server's type OIDs (catalog/pg_type.h, stable across versions).
enum : Oid {
  kUnknownOid = 0,
  kBoolOid = 16,
  kByteaOid = 17,
  kInt8Oid = 20,
  kInt2Oid = 21,
  kInt4Oid = 23,
  kOidOid = 26,
  kFloat4Oid = 700,
  kFloat8Oid = 701,
  kMoneyOid = 790,
  kDateOid = 1082,
  kTimestampOid = 1114,
  kTimestampTzOid = 1184,
  kNumericOid = 1700,
};

// SQLSTATE as the exception's code: its five characters in base 36.
long CodeOf(const char* state) { return state ? std::strtol(state, nullptr, 36) : 0; }

// The classes 22 and 23 cover bad values and broken constraints, such as 23505 for a duplicate
// key. 55P03 is what a wait cut off by the lock_timeout set in Connect raises, so it is Busy, like
// a deadlock or a serialization failure.
CDaoException::Kind KindOf(const std::string& state) {
  if (state.starts_with("23") || state.starts_with("22")) return CDaoException::Kind::Refused;
  if (state == "40P01" || state == "55P03" || state == "40001") return CDaoException::Kind::Busy;
  if (state.starts_with("08") || state == "3D000") return CDaoException::Kind::NotFound;
  return CDaoException::Kind::Other;
}

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// The message is read out of conn, so the caller must not finish the connection before this has
// thrown. A null conn means libpq could not allocate one.
[[noreturn]] void FailConnection(PGconn* conn, const std::string& context) {
  const std::string text = conn ? Trimmed(PQerrorMessage(conn)) : "out of memory";
  throw CDaoException(CodeOf("08000"), context + ": " + text, CDaoException::Kind::NotFound);
}

// The statement with "$n" for each "?" outside quotes and comments; "?n",
// a parameter by its number as SQLite reads it, is "$n".
std::string Numbered(const std::string& sql) {
  std::string out;
  out.reserve(sql.size() + 16);
  int number = 0;
  for (size_t i = 0; i < sql.size(); ++i) {
    const char c = sql[i];
    // A quoted run is copied whole, so "a = ? AND b = '?'" becomes "a = $1 AND b = '?'". A doubled
    // quote, as in 'it''s', is simply two runs side by side, and an unclosed quote takes the rest
    // of the text. The index stops one short because the loop steps it on.
    if (c == '\'' || c == '"') {
      const size_t end = sql.find(c, i + 1);
      const size_t stop = end == std::string::npos ? sql.size() : end + 1;
      out.append(sql, i, stop - i);
      i = stop - 1;
    } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
      const size_t end = sql.find('\n', i);
      const size_t stop = end == std::string::npos ? sql.size() : end;
      out.append(sql, i, stop - i);
      i = stop - 1;
    } else if (c == '?' && i + 1 < sql.size() && std::isdigit(static_cast<unsigned char>(sql[i + 1]))) {
      // Only the mark is replaced. The digits follow through the last branch, so "?2" becomes "$2"
      // and the running number does not move.
      out += '$';
    } else if (c == '?') {
      out += '$' + std::to_string(++number);
    } else {
      out += c;
    }
  }
  return out;
}

// The counter of the inventory table an INSERT statement fills, if it has
// one, and whether the statement gives the counter's value itself.
struct CInsertCounter {
  // Both pointers belong to the table descriptions and are not owned here. A null column means
  // there is no counter to return.
  const char* table = nullptr;
  const char* column = nullptr;
  bool given = false;
};

CInsertCounter CounterOfInsert(const std::string& sql) {
  const size_t start = sql.find_first_not_of(" \t\n");
  if (start == std::string::npos || !EqualsNoCase(std::string_view(sql).substr(start, 12), "INSERT INTO "))
    return {};
  const size_t nameStart = sql.find_first_not_of(' ', start + 12);
  const size_t nameEnd = sql.find_first_of(" (\t\n", nameStart);
  // A search that starts at npos also gives npos, so one test after both searches is enough.
  if (nameStart == std::string::npos || nameEnd == std::string::npos) return {};
  const std::string_view name = std::string_view(sql).substr(nameStart, nameEnd - nameStart);
  // A statement that already returns something is left alone, because Execute would append a
  // second RETURNING clause.
  if (sql.find("RETURNING") != std::string::npos) return {};
  for (const CTable* table : InventoryTables()) {
    if (!EqualsNoCase(table->name, name)) continue;
    for (const CColumn& column : table->columns) {
      if (column.type != ColumnType::Counter) continue;
      CInsertCounter counter{table->name, column.name};
      // The column list, when the statement has one before VALUES/SELECT.
      const size_t open = sql.find('(', nameEnd);
      const size_t close = open == std::string::npos ? open : sql.find(')', open);
      if (close != std::string::npos) {
        // The list keeps both parentheses, so a match always has a character before and after it
        // to test. Those tests demand a whole word: looking for "id" in "(computerid, id)" rejects
        // the first hit, which follows an "r", and accepts the second.
        const std::string list = ToLowerAscii(sql.substr(open, close - open + 1));
        const std::string wanted = ToLowerAscii(column.name);
        for (size_t at = list.find(wanted); at != std::string::npos && !counter.given; at = list.find(wanted, at + 1))
          counter.given = !std::isalnum(static_cast<unsigned char>(list[at - 1])) &&
                          !std::isalnum(static_cast<unsigned char>(list[at + wanted.size()]));
      }
      return counter;
    }
  }
  return {};
}

// Decodes the "\x..." text form of a bytea value.
std::string Bytes(const char* text) {
  size_t length = 0;
  unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &length);
  if (!bytes) return {};
  std::string out(reinterpret_cast<const char*>(bytes), length);
  PQfreemem(bytes);
  return out;
}

// Run asks for results in text form, so each value is parsed here by its column's type.
CDbValue ValueOf(const PGresult* result, int row, int column) {
  if (PQgetisnull(result, row, column)) return CDbValue::Null();
  const char* text = PQgetvalue(result, row, column);
  CDbValue v;
  switch (PQftype(result, column)) {
    case kBoolOid: return CDbValue::Bool(text[0] == 't');
    case kInt2Oid:
    case kInt4Oid:
    case kInt8Oid:
    case kOidOid:
      v.integer = std::strtoll(text, nullptr, 10);
      // The value decides the width, not the column: a bigint holding 12 comes out as Int32 and
      // one holding 3000000000 as Int64. A smallint is set to Int16 just below.
      v.type = v.integer > INT32_MAX || v.integer < INT32_MIN ? CDbValue::Type::Int64 : CDbValue::Type::Int32;
      if (PQftype(result, column) == kInt2Oid) v.type = CDbValue::Type::Int16;
      return v;
    case kNumericOid:
      // A whole number (SUM and COUNT over bigint columns give numeric) is
      // an integer, as SQLite gives it.
      if (!std::strpbrk(text, ".eEN")) return CDbValue::Int(std::strtoll(text, nullptr, 10));
      return CDbValue::Real(std::strtod(text, nullptr));
    case kFloat4Oid:
    case kFloat8Oid: return CDbValue::Real(std::strtod(text, nullptr));
    case kMoneyOid: v.type = CDbValue::Type::Currency, v.real = std::strtod(text, nullptr); return v;
    case kDateOid:
    case kTimestampOid:
    case kTimestampTzOid: return CDbValue::Date(text);
    case kByteaOid: v.type = CDbValue::Type::Binary, v.text = Bytes(text); return v;
    default: return CDbValue::Text(std::string(text, static_cast<size_t>(PQgetlength(result, row, column))));
  }
}

// The index of a column by name, without regard to case; "Table.Column" and
// "Column" name the same field (the server gives a column's bare name).
size_t ColumnIndex(const PGresult* result, const std::string& name) {
  const int count = PQnfields(result);
  const size_t dot = name.rfind('.');
  const std::string bare = dot == std::string::npos ? name : name.substr(dot + 1);
  // The full name is tried on every column before the bare one, so an alias that itself contains
  // the dot wins over a column named like its last part. Among equal names the first column is
  // taken.
  for (const std::string* wanted : {&name, &bare})
    for (int i = 0; i < count; ++i)
      if (EqualsNoCase(PQfname(result, i), *wanted)) return static_cast<size_t>(i);
  throw CDaoException(CodeOf("42703"), "Item not found in this collection: " + name);
}

using Result = std::unique_ptr<PGresult, void (*)(PGresult*)>;

// Holds the whole result in client memory, which is why MoveFirst can rewind and RowCount is known
// at once. Values are decoded at each GetField.
class CPostgresRecordset final : public IRecordset {
 public:
  explicit CPostgresRecordset(Result result) : m_result(std::move(result)), m_rows(PQntuples(m_result.get())) {}
  bool IsEOF() const override { return m_position >= m_rows; }
  void MoveFirst() override { m_position = 0; }
  void MoveNext() override {
    if (m_position < m_rows) ++m_position;
  }
  CDbValue GetField(const std::string& name) const override { return GetField(ColumnIndex(m_result.get(), name)); }
  CDbValue GetField(size_t index) const override {
    if (IsEOF()) throw CDaoException(0, "No current record.");
    if (index >= FieldCount()) throw CDaoException(CodeOf("42703"), "Item not found in this collection.");
    return ValueOf(m_result.get(), m_position, static_cast<int>(index));
  }
  size_t FieldCount() const override { return static_cast<size_t>(PQnfields(m_result.get())); }
  size_t RowCount() const override { return static_cast<size_t>(m_rows); }
  void Close() override {
    // An empty result takes the place of the old one, so a closed recordset has no fields, is at
    // its end and can still be asked.
    m_result.reset(PQmakeEmptyPGresult(nullptr, PGRES_TUPLES_OK));
    m_rows = 0;
    m_position = 0;
  }

 private:
  Result m_result;
  int m_rows;
  int m_position = 0;
};

// A view of one row in a batch that ReadRows owns. ReadRows moves row forward and frees the batch,
// so a callback must not keep the reference after it returns.
class CPostgresRow final : public IRow {
 public:
  CPostgresRow(const PGresult* result) : m_result(result) {}
  CDbValue GetField(const std::string& name) const override { return GetField(ColumnIndex(m_result, name)); }
  CDbValue GetField(size_t index) const override {
    if (index >= FieldCount()) throw CDaoException(CodeOf("42703"), "Item not found in this collection.");
    return ValueOf(m_result, row, static_cast<int>(index));
  }
  size_t FieldCount() const override { return static_cast<size_t>(PQnfields(m_result)); }
  int row = 0;

 private:
  const PGresult* m_result;
};

// The rows a read fetches from its cursor at a time.
constexpr int kFetchRows = 1000;

class CPostgresDatabase final : public IDatabase {
 public:
  // Takes over conn, which Close finishes. The cancel handle is a separate object, so Interrupt
  // never has to touch the connection.
  explicit CPostgresDatabase(PGconn* conn) : m_conn(conn), m_cancel(PQgetCancel(conn)) {}
  ~CPostgresDatabase() override { Close(); }

  bool IsOpen() const override { return m_conn != nullptr; }
  bool IsWritable() const override { return m_conn && !m_readOnly; }

  void Close() override {
    // The lock keeps Interrupt from using the handle while it is being freed. The nulls let the
    // destructor call Close again after an explicit one.
    const std::lock_guard<std::mutex> hold(m_cancelMutex);
    if (m_cancel) PQfreeCancel(m_cancel);
    m_cancel = nullptr;
    if (m_conn) PQfinish(m_conn);
    m_conn = nullptr;
    m_depth = 0;
  }

  void Execute(const std::string& sql, const CDbParams& params) override {
    const CInsertCounter insert = CounterOfInsert(sql);
    const char* counter = insert.column;
    if (!counter) {
      Guarded([&] { Run(sql, params); });
      return;
    }
    std::string returning = sql;
    // The ending is stripped so that RETURNING joins the statement instead of following its
    // semicolon.
    while (!returning.empty() && (returning.back() == ';' || returning.back() == ' ' || returning.back() == '\n'))
      returning.pop_back();
    returning += std::string(" RETURNING ") + counter;
    // Insert and setval share one guard, so inside a transaction a failure of either undoes both.
    // If the largest counter is 57, setval makes the next one 58. An insert that adds no row or
    // several leaves m_lastId as it was.
    Guarded([&] {
      const Result result = Run(returning, params);
      if (PQntuples(result.get()) == 1) m_lastId = std::strtoll(PQgetvalue(result.get(), 0, 0), nullptr, 10);
      // A counter given (a copy, the starter catalog) leaves the identity
      // behind it: the next one it gives must come after the largest.
      if (insert.given)
        Run(std::string("SELECT setval(pg_get_serial_sequence('") + insert.table + "', '" + ToLowerAscii(counter) +
                "'), (SELECT max(" + counter + ") FROM " + insert.table + "))",
            {});
    });
  }

  std::unique_ptr<IRecordset> OpenRecordset(const std::string& sql, const CDbParams& params) override {
    std::unique_ptr<IRecordset> rows;
    Guarded([&] { rows = std::make_unique<CPostgresRecordset>(Run(sql, params)); });
    return rows;
  }

  // Read through a cursor, a thousand rows at a time, so that a large
  // result is never held whole; the cursor lives in a transaction of the
  // read's own (a savepoint inside the caller's), whose snapshot makes the
  // rows one state of the database.
  void ReadRows(const std::string& sql, const CDbParams& params,
                const std::function<void(const IRow&)>& onRow) override {
    // A fresh number for each read keeps the names distinct, so onRow may start another read on
    // this connection while this cursor is open.
    const std::string cursor = "trevlo_read" + std::to_string(++m_cursors);
    BeginTrans();
    try {
      Run("DECLARE " + cursor + " NO SCROLL CURSOR FOR " + sql, params);
      for (;;) {
        // A short batch marks the end: 2500 rows take three fetches, and exactly 2000 also take
        // three, the last one empty.
        const Result batch = Run("FETCH " + std::to_string(kFetchRows) + " FROM " + cursor, {});
        CPostgresRow row(batch.get());
        const int count = PQntuples(batch.get());
        for (row.row = 0; row.row < count; ++row.row) onRow(row);
        if (count < kFetchRows) break;
      }
      Run("CLOSE " + cursor, {});
      CommitTrans();
    } catch (...) {
      // A failure of the rollback is swallowed so that the first error reaches the caller. If the
      // commit failed or the connection was lost at the outermost level, m_depth is already 0 and
      // Rollback returns at once.
      try {
        Rollback();
      } catch (...) {
      }
      throw;
    }
  }

  void Interrupt() override {
    const std::lock_guard<std::mutex> hold(m_cancelMutex);
    char message[256];
    // This only asks the server to stop. The running statement then fails in its own call and is
    // reported there by Check.
    if (m_cancel) PQcancel(m_cancel, message, sizeof message);
  }

  // The server's nocase collation orders as ICU does; lower() under "C"
  // folds ASCII letters only, and "C" orders bytes.
  std::string NoCaseOrder(const std::string& expression) const override {
    return "lower(" + expression + " COLLATE \"C\")";
  }

  const ISqlDialect& Dialect() const override { return PostgresDialect(); }

  int64_t LastInsertId() override { return m_lastId; }

  void BeginTrans() override {
    // The outermost level is BEGIN, the next ones are savepoints s1, s2 and so on. The depth rises
    // only once the server has accepted the statement.
    Run(m_depth == 0 ? "BEGIN" : "SAVEPOINT s" + std::to_string(m_depth), {});
    ++m_depth;
  }
  void CommitTrans() override {
    if (m_depth == 0) throw CDaoException(0, "Commit without a transaction.");
    if (m_depth == 1) {
      // A commit that fails ends the transaction all the same.
      m_depth = 0;
      const Result result = Run("COMMIT", {});
      // The server answers COMMIT in an aborted transaction without an error but with the tag
      // ROLLBACK, so the tag is the only sign that nothing was kept.
      if (std::strcmp(PQcmdStatus(result.get()), "ROLLBACK") == 0)
        throw CDaoException(CodeOf("25P02"), "The transaction failed and was rolled back.");
      return;
    }
    Run("RELEASE s" + std::to_string(m_depth - 1), {});
    --m_depth;
  }
  void Rollback() override {
    if (m_depth == 0) return;
    // Counting down first gives the name BeginTrans used: from depth 2 it is s1.
    --m_depth;
    if (m_depth == 0) {
      Run("ROLLBACK", {});
    } else {
      const std::string name = "s" + std::to_string(m_depth);
      Run("ROLLBACK TO " + name, {});
      // Rolling back to a savepoint leaves the savepoint itself in place, so it is released as
      // well.
      Run("RELEASE " + name, {});
    }
  }

  void MarkReadOnly() { m_readOnly = true; }

  void Script(const std::string& script) {
    if (!m_conn) throw CDaoException(0, "The database is closed.");
    // PQexec accepts several statements in one text, which the parameter call in Run does not.
    // Markers are not rewritten on this path.
    Check(Result(PQexec(m_conn, script.c_str()), PQclear));
  }

 private:
  // Inside a transaction a failing statement would abort it whole: it runs
  // under a savepoint, undone alone when it fails.
  template <typename Body>
  void Guarded(Body&& body) {
    if (m_depth == 0) {
      body();
      return;
    }
    // The fixed name can be used again because it is released on success and on failure, and it
    // cannot clash with s1, s2 of the transaction levels.
    Run("SAVEPOINT statement", {});
    try {
      body();
    } catch (const CDaoException& error) {
      if (m_conn && PQstatus(m_conn) == CONNECTION_OK) {
        // Sent past Run and left unchecked, so trouble in the undo cannot replace the error being
        // thrown.
        Result undo(PQexec(m_conn, "ROLLBACK TO statement; RELEASE statement"), PQclear);
      }
      throw;
    }
    Run("RELEASE statement", {});
  }

  Result Run(const std::string& sql, const CDbParams& params) {
    if (!m_conn) throw CDaoException(0, "The database is closed.");
    // The rewritten text is kept by its source text, so a statement repeated for many rows is
    // scanned once. An empty entry means it has not been rewritten yet.
    auto& numbered = m_numbered[sql];
    if (numbered.empty()) numbered = Numbered(sql);
    const size_t count = params.size();
    std::vector<Oid> types(count, kUnknownOid);
    std::vector<std::string> texts(count);
    std::vector<const char*> values(count, nullptr);
    std::vector<int> lengths(count, 0);
    std::vector<int> formats(count, 0);
    for (size_t i = 0; i < count; ++i) {
      const CDbValue& v = params[i];
      switch (v.type) {
        case CDbValue::Type::Empty:
        // The pointer stays null, which libpq sends as SQL NULL, with the type left to the server.
        case CDbValue::Type::Null: continue;
        case CDbValue::Type::Bool: types[i] = kBoolOid, texts[i] = v.integer ? "t" : "f"; break;
        case CDbValue::Type::Byte:
        case CDbValue::Type::Int16:
        case CDbValue::Type::Int32:
        // Integers of each width go as bigint; the server narrows them when it assigns to a
        // smaller column and refuses a value that does not fit.
        case CDbValue::Type::Int64: types[i] = kInt8Oid, texts[i] = std::to_string(v.integer); break;
        case CDbValue::Type::Single:
        case CDbValue::Type::Double:
        case CDbValue::Type::Currency: {
          char text[40];
          // Seventeen significant digits bring a double back exactly.
          std::snprintf(text, sizeof text, "%.17g", v.real);
          types[i] = kFloat8Oid, texts[i] = text;
          break;
        }
        // Texts and dates are literals whose type the statement gives them,
        // as a quoted constant's is: a text that is no date is refused by a
        // DATE column, an empty one by an INTEGER column.
        case CDbValue::Type::Date:
        case CDbValue::Type::Text: texts[i] = v.text; break;
        // Format 1 sends the raw bytes, so zero bytes pass and the length below counts; for text
        // parameters libpq ignores the length.
        case CDbValue::Type::Binary: types[i] = kByteaOid, texts[i] = v.text, formats[i] = 1; break;
      }
      // Points into texts, which must not be resized before the statement has been sent.
      values[i] = texts[i].data();
      lengths[i] = static_cast<int>(texts[i].size());
    }
    Result result(PQexecParams(m_conn, numbered.c_str(), static_cast<int>(count), types.data(), values.data(),
                               lengths.data(), formats.data(), 0),
                  PQclear);
    Check(result);
    return result;
  }

  void Check(const Result& result) {
    // No result at all, as when memory runs out or sending fails, counts as fatal, and the message
    // then comes from the connection.
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY) return;
    const char* state = result ? PQresultErrorField(result.get(), PG_DIAG_SQLSTATE) : nullptr;
    std::string text = Trimmed(result ? PQresultErrorMessage(result.get()) : PQerrorMessage(m_conn));
    // A lost connection takes its open transactions with it, so the depth returns to 0 and a later
    // Rollback has nothing to send. Without a state from the server, 08006 makes the error
    // NotFound.
    if (PQstatus(m_conn) != CONNECTION_OK) {
      if (!state) state = "08006";
      m_depth = 0;
    }
    if (!state) state = "XX000";
    throw CDaoException(CodeOf(state), text + " (SQLSTATE " + state + ")", KindOf(state));
  }

  PGconn* m_conn;
  bool m_readOnly = false;
  std::mutex m_cancelMutex;
  PGcancel* m_cancel;
  std::unordered_map<std::string, std::string> m_numbered;
  // 0 outside a transaction, 1 after BEGIN, and one more for each savepoint level.
  int m_depth = 0;
  int64_t m_lastId = 0;
  unsigned m_cursors = 0;
};

// The inventory tables the connection's schema holds: those of pg_class,
// which every role reads, whatever it may do with the tables. A table added
// since the first release may be missing: its first writer adds it.
void CheckInventoryTables(IDatabase& database, const std::string& where) {
  const auto tables = database.OpenRecordset(
      "SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
      "WHERE c.relkind IN ('r', 'p') AND n.nspname = ANY (current_schemas(false))");
  for (const CTable* table : InventoryTables()) {
    if (table->optional) continue;
    bool found = false;
    // The recordset is rewound for each table wanted. Case is ignored because the server stores
    // unquoted names in lower case.
    for (tables->MoveFirst(); !tables->IsEOF() && !found; tables->MoveNext())
      found = EqualsNoCase(FieldToText(tables->GetField(size_t{0})), table->name);
    if (!found)
      throw CDaoException(CodeOf("42P01"), where + " holds no inventory database (no " + table->name + " table).",
                          CDaoException::Kind::NotADatabase);
  }
}

}  // namespace

std::unique_ptr<IDatabase> CPostgresEngine::Connect(const std::string& connection) {
  PGconn* conn = PQconnectdb(connection.c_str());
  if (!conn || PQstatus(conn) != CONNECTION_OK) {
    const std::string where = "server " + connection;
    try {
      FailConnection(conn, where);
    } catch (...) {
      // No database object owns the connection yet, so it is freed here, after its message has
      // been read.
      PQfinish(conn);
      throw;
    }
  }
  auto database = std::make_unique<CPostgresDatabase>(conn);
  database->Execute("SET lock_timeout = " + std::to_string(m_lockTimeoutMs), {});
  database->Execute("SET client_min_messages = warning", {});
  return database;
}

std::unique_ptr<IDatabase> CPostgresEngine::OpenDatabase(const CStoreLocation& location, bool exclusive,
                                                         bool readOnly) {
  (void)exclusive;  // the server keeps its own locks; no connection holds it whole
  if (!location.IsServer())
    throw CDaoException(CodeOf("08000"), "'" + location.target + "' is a file, not a server.",
                        CDaoException::Kind::NotFound);
  if (location.target.empty())
    throw CDaoException(CodeOf("08000"), std::string(kServerFileName) + " names no server.",
                        CDaoException::Kind::NotFound);
  std::unique_ptr<IDatabase> database = Connect(location.target);
  // The server itself refuses writes from here on; MarkReadOnly below only makes IsWritable answer
  // false. If the table check throws, the pointer's destructor closes the connection.
  if (readOnly) database->Execute("SET default_transaction_read_only = on", {});
  CheckInventoryTables(*database, location.Text());
  if (readOnly) static_cast<CPostgresDatabase&>(*database).MarkReadOnly();
  return database;
}

void ExecuteScript(IDatabase& database, const std::string& script) {
  auto* server = dynamic_cast<CPostgresDatabase*>(&database);
  if (!server) throw CDaoException(0, "Scripts run on a server connection only.");
  server->Script(script);
}

}  // namespace trevlo
