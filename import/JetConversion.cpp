/*
 * Converts a Jet file into an SQLite database through mdbtools, table by table and row by row.
 * ConvertJetFile runs a CJetReader, whose Copy checks the file, opens a transaction and lets
 * CopyTable create and fill each user table, with Value turning each field into a typed value.
 * Anything unreadable raises an exception, which rolls the whole copy back; only dates that cannot
 * be represented are left null and returned as warnings.
 */
#include "import/JetConversion.h"

// glib before mdbtools: its header opens an extern "C" block around glib's.
#include <glib.h>
#include <mdbtools.h>
#include <sys/stat.h>

#include <charconv>
#include <cmath>
#include <ctime>
#include <memory>

#include "platform/DateTime.h"

namespace trevlo {
namespace {

// The size of each column's buffer, told to the library and used for the allocation alike. The two
// must agree, or the library could write past a buffer.
constexpr int kBindSize = 65536;

[[noreturn]] void Unreadable(const std::string& path, const std::string& why) {
  throw CDaoException(0, "'" + path + "' cannot be read as a Jet database: " + why + ".",
                      CDaoException::Kind::NotADatabase);
}

// Doubles quotes inside the name, so a column called a"b becomes "a""b". Names come from the file
// and may hold spaces or SQL keywords.
std::string Quoted(const std::string& name) {
  std::string quoted = "\"";
  for (const char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// The declared type of the copy's column: one the engine reads back as the
// same kind of value (booleans, dates, currency).
const char* DeclaredType(int type) {
  switch (type) {
    case MDB_BOOL: return "BOOLEAN";
    case MDB_BYTE: return "TINYINT";
    case MDB_INT: return "SMALLINT";
    case MDB_LONGINT:
    case MDB_COMPLEX: return "INTEGER";
    case MDB_MONEY: return "CURRENCY";
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC: return "DOUBLE";
    case MDB_DATETIME: return "DATETIME";
    case MDB_BINARY:
    case MDB_OLE: return "BLOB";
    default: return "TEXT";
  }
}

// from_chars reads only a point as the decimal mark, whatever the locale, so "12,5" is turned into
// "12.5" first. Text that is no number gives 0.
CDbValue Number(const char* text, int length) {
  std::string digits(text, static_cast<size_t>(length));
  for (char& c : digits)
    if (c == ',') c = '.';  // a decimal comma of the library's locale
  double value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return CDbValue::Real(value);
}

CDbValue Integer(const char* text, int length) {
  long long value = 0;
  std::from_chars(text, text + length, value);
  return CDbValue::Int(value);
}

struct CTableCloser {
  void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};

// Owns the library's handle and closes it on every way out, exceptions included. Meant for one
// Copy call, which moves the collected warnings out.
class CJetReader {
 public:
  CJetReader(const std::string& path, IDatabase& copy) : m_path(path), m_copy(copy) {}
  ~CJetReader() {
    if (m_mdb) mdb_close(m_mdb);
  }

  std::vector<CJetDateWarning> Copy() {
    m_mdb = mdb_open(m_path.c_str(), MDB_NOFLAGS);
    if (!m_mdb) Unreadable(m_path, "it does not open");
    // A file cut short of a whole page was not written to its end.
    struct stat info {};
    // The page size is tested for 0 before it is used as a divisor. With pages of 4096 bytes, a
    // file of 10000 bytes leaves a remainder of 1808 and is refused.
    if (::stat(m_path.c_str(), &info) != 0 || m_mdb->fmt->pg_size == 0 ||
        info.st_size % static_cast<off_t>(m_mdb->fmt->pg_size) != 0)
      Unreadable(m_path, "it is truncated");
    mdb_set_bind_size(m_mdb, kBindSize);
    mdb_set_date_fmt(m_mdb, "%Y-%m-%d %H:%M:%S");
    // Makes the library write booleans as digits, which is what Value looks for when it compares
    // with '1'.
    mdb_set_boolean_fmt_numbers(m_mdb);
    if (!mdb_read_catalog(m_mdb, MDB_TABLE)) Unreadable(m_path, "its list of tables cannot be read");
    // One transaction spans all tables, so a damaged table found late leaves none of the earlier
    // ones in the copy.
    m_copy.BeginTrans();
    for (unsigned i = 0; i < m_mdb->num_catalog; ++i) {
      auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(m_mdb->catalog, i));
      if (entry->object_type != MDB_TABLE || mdb_is_system_table(entry)) continue;
      CopyTable(entry);
    }
    m_copy.CommitTrans();
    return std::move(m_warnings);
  }

 private:
  void CopyTable(MdbCatalogEntry* entry) {
    std::unique_ptr<MdbTableDef, CTableCloser> table(mdb_read_table(entry));
    if (!table || !mdb_read_columns(table.get()))
      Unreadable(m_path, std::string("table ") + entry->object_name + " cannot be read");
    const unsigned count = table->num_cols;
    std::vector<MdbColumn*> columns;
    std::string create, names, markers;
    for (unsigned c = 0; c < count; ++c) {
      auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, c));
      // The pointers belong to the table definition and stay valid as long as it does, which is
      // until the end of this method.
      columns.push_back(column);
      create += std::string(c ? ", " : "") + Quoted(column->name) + " " + DeclaredType(column->col_type);
      names += std::string(c ? ", " : "") + Quoted(column->name);
      markers += c ? ", ?" : "?";
    }
    const std::string name = table->name;
    m_copy.Execute("CREATE TABLE " + Quoted(name) + " (" + create + ");");
    const std::string insert = "INSERT INTO " + Quoted(name) + " (" + names + ") VALUES (" + markers + ");";
    // The library keeps the addresses of these buffers and of the lengths and fills them on each
    // fetch. Both vectors get their full size here and must not grow afterwards. Fifteen columns
    // take 983040 bytes.
    std::vector<std::vector<char>> bound(count, std::vector<char>(kBindSize));
    std::vector<int> lengths(count, 0);
    // The library counts columns from 1, the vectors from 0.
    for (unsigned c = 0; c < count; ++c) mdb_bind_column(table.get(), static_cast<int>(c) + 1, bound[c].data(), &lengths[c]);
    mdb_rewind_table(table.get());
    // Serves both as the row number in date warnings and as the count checked against the table's
    // own at the end.
    long rows = 0;
    while (mdb_fetch_row(table.get())) {
      ++rows;
      CDbParams values;
      for (unsigned c = 0; c < count; ++c) values.push_back(Value(*columns[c], bound[c].data(), lengths[c], name, rows));
      m_copy.Execute(insert, values);
    }
    // Rows the table says it has but that could not be reached: the file is damaged.
    if (static_cast<unsigned long>(rows) != table->num_rows)
      Unreadable(m_path, "table " + name + " holds " + std::to_string(table->num_rows) + " rows, of which only " +
                             std::to_string(rows) + " can be read");
  }

  // Must be called while the row is the current one: dates and OLE data are read from the
  // library's state, not from the bound text.
  CDbValue Value(MdbColumn& column, const char* text, int length, const std::string& table, long row) {
    // Comes before the length test so that a Yes/No field is never null: without text it is false.
    if (column.col_type == MDB_BOOL) return CDbValue::Bool(length > 0 && text[0] == '1');
    // Text of no length therefore becomes null as well.
    if (length <= 0) return CDbValue::Null();
    switch (column.col_type) {
      case MDB_BYTE:
      case MDB_INT:
      case MDB_LONGINT:
      case MDB_COMPLEX: return Integer(text, length);
      case MDB_MONEY:
      case MDB_FLOAT:
      case MDB_DOUBLE:
      case MDB_NUMERIC: return Number(text, length);
      case MDB_DATETIME: {
        // Takes the date as the stored number of days from the page buffer, as its formatted text
        // could not show whether the library was able to represent it.
        const double days = mdb_get_double(m_mdb->pg_buf, column.cur_value_start);
        if (auto date = JetDateText(days)) return CDbValue::Date(*date);
        m_warnings.push_back({table, column.name, row});
        return CDbValue::Null();
      }
      case MDB_BINARY: return {CDbValue::Type::Binary, 0, 0, std::string(text, static_cast<size_t>(length))};
      case MDB_OLE: {
        size_t size = 0;
        // The full content is fetched separately, as it may exceed the bind buffer. The library
        // allocates it, and it is freed once the value has its own copy.
        void* data = mdb_ole_read_full(m_mdb, &column, &size);
        CDbValue value{CDbValue::Type::Binary, 0, 0, std::string(static_cast<const char*>(data), data ? size : 0)};
        g_free(data);
        return value;
      }
      default: return CDbValue::Text(std::string(text, static_cast<size_t>(length)));
    }
  }

  std::string m_path;
  IDatabase& m_copy;
  MdbHandle* m_mdb = nullptr;
  std::vector<CJetDateWarning> m_warnings;
};

}  // namespace

// Day 36526.25 gives "2000-01-01 06:00:00", and 0.5 gives just "12:00:00".
std::optional<std::string> JetDateText(double days) {
  if (!std::isfinite(days)) return std::nullopt;
  std::tm tm{};
  mdb_date_to_tm(days, &tm);
  char text[32];
  // Day 0 holds the values that are a time of day only.
  if (days >= 0 && days < 1) {
    std::strftime(text, sizeof text, "%H:%M:%S", &tm);
    return std::string(text);
  }
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
  // The library gives day 0 of January 1900 for what it cannot represent.
  if (!ParseDate(text) || tm.tm_year + 1900 >= 9999) return std::nullopt;
  return std::string(text);
}

std::vector<CJetDateWarning> ConvertJetFile(const std::string& jetPath, IDatabase& copy) {
  try {
    // The reader is a temporary, so the file is already closed when the handler runs. A failure
    // may come before Copy has begun its transaction as well as during it.
    return CJetReader(jetPath, copy).Copy();
  } catch (...) {
    RollbackQuietly(copy);
    throw;
  }
}

}  // namespace trevlo
