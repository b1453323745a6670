#include "manager/views/ListFunctions.h"

#include <QString>
#include <cctype>

#include "manager/views/ListCompare.h"

namespace trevlo {

namespace {

// A value as the list's text of it: integers in full, texts as they are.
QString CellText(const CDbValue& value) {
  switch (value.type) {
    case CDbValue::Type::Null:
    case CDbValue::Type::Empty: return {};
    case CDbValue::Type::Text: return QString::fromUtf8(value.text.data(), static_cast<qsizetype>(value.text.size()));
    case CDbValue::Type::Double: return QString::number(value.real);
    default: return QString::number(value.integer);
  }
}

// A 16-bit unit as UTF-8 encodes a character of that number (surrogates
// too): one byte below 0x80, and the bytes' order is the numbers' order.
void AppendUnit(std::string& key, char16_t unit) {
  if (unit < 0x80) {
    key += static_cast<char>(unit);
  } else if (unit < 0x800) {
    key += static_cast<char>(0xC0 | (unit >> 6));
    key += static_cast<char>(0x80 | (unit & 0x3F));
  } else {
    key += static_cast<char>(0xE0 | (unit >> 12));
    key += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
    key += static_cast<char>(0x80 | (unit & 0x3F));
  }
}

}  // namespace

std::string ListTextKey(std::string_view text) {
  // CompareListText folds ASCII byte by byte, and the rest from its first
  // other byte as QString's case-insensitive compare does: unit by unit of
  // UTF-16, each folded, a high surrogate as it is and a low one as the low
  // half of its folded character.
  std::string key;
  key.reserve(text.size());
  size_t i = 0;
  for (; i < text.size() && !(text[i] & 0x80); ++i)
    key += text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
  if (i == text.size()) return key;
  const QString rest = QString::fromUtf8(text.data() + i, static_cast<qsizetype>(text.size() - i));
  for (qsizetype at = 0; at < rest.size(); ++at) {
    const char16_t unit = rest[at].unicode();
    if (QChar::isHighSurrogate(unit) && at + 1 < rest.size() && QChar::isLowSurrogate(rest[at + 1].unicode())) {
      const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(unit, rest[at + 1].unicode()));
      AppendUnit(key, unit);
      AppendUnit(key, QChar::requiresSurrogates(folded) ? QChar::lowSurrogate(folded) : static_cast<char16_t>(folded));
      ++at;
    } else {
      AppendUnit(key, static_cast<char16_t>(QChar::toCaseFolded(char32_t{unit})));
    }
  }
  return key;
}

bool AddListFunctions(IDatabase& database) {
  try {
    database.AddCollation("LISTTEXT", [](std::string_view a, std::string_view b) { return CompareListText(a, b); });
    database.AddCollation("LISTADDRESS", [](std::string_view a, std::string_view b) {
      return CompareListAddress(std::string(a), std::string(b));
    });
    database.AddFunction("LISTCONTAINS", 2, [](const std::vector<CDbValue>& values) {
      return CDbValue::Int(CellText(values[0]).contains(CellText(values[1]), Qt::CaseInsensitive) ? 1 : 0);
    });
    // The fill's ORDER BY and any temporary table go to temporary files with
    // a few pages in memory, so that a list of any size holds little memory;
    // the engine drops temporary tables when this changes, before any is
    // made. The pages of a dropped table go back at once instead of staying
    // for the next.
    database.ReadRows("PRAGMA temp_store = FILE;", {}, [](const IRow&) {});
    database.ReadRows("PRAGMA temp.auto_vacuum = FULL;", {}, [](const IRow&) {});
    return true;
  } catch (const CDaoException&) {
    return false;
  }
}

namespace {

std::string OwnNumber(const std::string& cell) {
  return "(CASE WHEN typeof(" + cell + ") = 'integer' THEN " + cell + " ELSE 0 END)";
}
std::string OwnText(const std::string& cell) { return "CAST(IFNULL(" + cell + ", '') AS TEXT)"; }
std::string OwnContains(const std::string& cell, const std::string& part) {
  return "LISTCONTAINS(" + cell + ", " + part + ")";
}
// The page's keys as the rows of a VALUES list the statement looks each line
// up by: the CROSS JOIN keeps the list the outer loop, read in its order, so
// the lines come in the page's order without a sort (a sort of the page's
// records costs more than reading them).
std::string OwnPage(const std::string& columns, const std::string& from, const std::string& key, size_t n) {
  std::string sql = "SELECT " + columns + " FROM (VALUES (?)";
  for (size_t i = 1; i < n; ++i) sql += ",(?)";
  return sql + ") AS Line CROSS JOIN " + from + " WHERE " + key + " = Line.column1;";
}

// Standard SQL: typed columns hold integers or nothing; the server folds the
// case of every letter (lower() under ICU's root collation: the texts'
// nocase one is nondeterministic, which position() refuses) where the list
// folds it as Qt does, which agree but for a few letters of special casing. A join order is no promise there, so the page carries each key's
// place and is ordered by it.
std::string StandardNumber(const std::string& cell) { return "COALESCE(" + cell + ", 0)"; }
std::string StandardText(const std::string& cell) { return "CAST(COALESCE(" + cell + ", '') AS TEXT)"; }
std::string StandardContains(const std::string& cell, const std::string& part) {
  return "position(lower(CAST(" + part + " AS TEXT) COLLATE \"und-x-icu\") in lower(CAST(" + cell +
         " AS TEXT) COLLATE \"und-x-icu\")) > 0";
}
std::string StandardPage(const std::string& columns, const std::string& from, const std::string& key, size_t n) {
  std::string sql = "SELECT " + columns + " FROM (VALUES (CAST(? AS BIGINT), 0)";
  for (size_t i = 1; i < n; ++i) sql += ",(?, " + std::to_string(i) + ")";
  return sql + ") AS Line (LineKey, LinePlace) CROSS JOIN " + from + " WHERE " + key +
         " = Line.LineKey ORDER BY Line.LinePlace;";
}

std::string OwnRows(const std::string& sql) { return sql; }
// A row's place in its table (ctid: page, then line) as one number: a key
// that stays while the row is not updated, as a log's rows are not. It has
// no index: a page of access log lines reads the table.
std::string StandardRows(const std::string& sql) {
  static const std::string rowid = ".rowid";
  std::string out;
  size_t from = 0;
  for (size_t at = sql.find(rowid); at != std::string::npos; at = sql.find(rowid, at + rowid.size())) {
    size_t start = at;
    while (start > from && (std::isalnum(static_cast<unsigned char>(sql[start - 1])) || sql[start - 1] == '_')) --start;
    const std::string table = sql.substr(start, at - start);
    out.append(sql, from, start - from);
    out += "((" + table + ".ctid::text::point)[0]::bigint * 65536 + (" + table + ".ctid::text::point)[1]::bigint)";
    from = at + rowid.size();
  }
  return out + sql.substr(from);
}

const CListSql kOwnListSql{OwnNumber, OwnText, OwnContains, OwnPage, OwnRows, "PRAGMA shrink_memory;"};
const CListSql kStandardListSql{StandardNumber, StandardText, StandardContains, StandardPage, StandardRows, nullptr};

}  // namespace

const CListSql& PrepareListSql(IDatabase& database) {
  return AddListFunctions(database) ? kOwnListSql : kStandardListSql;
}

}  // namespace trevlo
