/*
 * Goes through InventoryTables() in order: empties the target's table, finds the described columns
 * the source can select, and streams the source's rows into an INSERT over just those columns.
 * Each field passes through ValueForColumn, which decides by the column's described type and uses
 * the source's reported type only to pick the conversion. No transaction is begun or ended on the
 * target here, so an exception leaves the tables already emptied or filled for the caller to roll
 * back.
 */
#include "InventoryCopy.h"

#include <charconv>

#include "platform/DateTime.h"
#include "platform/TextUtil.h"
#include "store/Tables.h"

namespace trevlo {

namespace {

// The whole text must be one integer: "42" and "-7" pass, while "", " 42", "4.5" and a number
// beyond 64 bits give nothing.
std::optional<int64_t> IntegerOf(const std::string& text) {
  int64_t number = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  if (error != std::errc() || stop != end) return std::nullopt;
  return number;
}

// The described columns source's table has (an older layout lacks some).
std::vector<const CColumn*> ColumnsIn(IDatabase& source, const CTable& table) {
  std::vector<const CColumn*> present;
  for (const CColumn& column : table.columns) {
    try {
      // The engine's refusal of an unknown column is the test. When the table itself is missing,
      // every probe fails and the list comes back empty.
      source.OpenRecordset(std::string("SELECT ") + column.name + " FROM " + table.name + " LIMIT 1");
      present.push_back(&column);
    } catch (const CDaoException&) {
    }
  }
  return present;
}

}  // namespace

CDbValue ValueForColumn(const CColumn& column, const CDbValue& value) {
  if (value.IsNull()) return CDbValue::Null();
  const bool isNumber = value.type == CDbValue::Type::Bool || value.type == CDbValue::Type::Byte ||
                        value.type == CDbValue::Type::Int16 || value.type == CDbValue::Type::Int32 ||
                        value.type == CDbValue::Type::Int64;
  switch (column.type) {
    case ColumnType::Text: return CDbValue::Text(isNumber ? std::to_string(value.integer) : FieldToText(value));
    case ColumnType::Long:
    case ColumnType::Counter: {
      if (isNumber) return CDbValue{CDbValue::Type::Int64, value.integer, 0, {}};
      // The cast drops the fraction toward zero, so 3.9 becomes 3 and -3.9 becomes -3.
      if (value.type == CDbValue::Type::Double || value.type == CDbValue::Type::Single)
        return CDbValue{CDbValue::Type::Int64, static_cast<int64_t>(value.real), 0, {}};
      const std::optional<int64_t> number = IntegerOf(value.text);
      return number ? CDbValue{CDbValue::Type::Int64, *number, 0, {}} : CDbValue::Null();
    }
    case ColumnType::YesNo: {
      if (isNumber) return CDbValue::Bool(value.integer != 0);
      if (EqualsNoCase(value.text, "TRUE") || EqualsNoCase(value.text, "yes")) return CDbValue::Bool(true);
      if (EqualsNoCase(value.text, "FALSE") || EqualsNoCase(value.text, "no")) return CDbValue::Bool(false);
      // Digits count as in a number: "1" and "-1" are true, "0" is false, and any other text
      // becomes null.
      const std::optional<int64_t> number = IntegerOf(value.text);
      return number ? CDbValue::Bool(*number != 0) : CDbValue::Null();
    }
    case ColumnType::Date: {
      const std::optional<Date> date = ParseDate(value.text);
      return date ? CDbValue::Date(FormatDate(*date)) : CDbValue::Null();
    }
  }
  return CDbValue::Null();
}

void CopyInventory(IDatabase& source, IDatabase& target) {
  for (const CTable* table : InventoryTables()) {
    target.Execute(std::string("DELETE FROM ") + table->name);
    const std::vector<const CColumn*> columns = ColumnsIn(source, *table);
    // The target's rows are already deleted at this point, so a table the source lacks ends up
    // empty.
    if (columns.empty()) continue;
    std::string names, markers;
    for (const CColumn* column : columns) {
      // Names and markers grow in step: two columns A and B give "A, B" and "?, ?". The parameters
      // below are pushed in the same order, which is what ties each value to its column.
      names += (names.empty() ? "" : ", ") + std::string(column->name);
      markers += markers.empty() ? "?" : ", ?";
    }
    const std::string insert = std::string("INSERT INTO ") + table->name + " (" + names + ") VALUES (" + markers + ")";
    long row = 0;
    source.ReadRows("SELECT " + names + " FROM " + table->name, {}, [&](const IRow& values) {
      ++row;
      CDbParams params;
      for (size_t i = 0; i < columns.size(); ++i) params.push_back(ValueForColumn(*columns[i], values.GetField(i)));
      try {
        target.Execute(insert, params);
      } catch (const CDaoException& error) {
        // The code and kind are carried over, so a caller can still tell a refused row from a busy
        // database. The row number counts from 1 in reading order and is not a key.
        throw CDaoException(error.m_code,
                            std::string(table->name) + ", row " + std::to_string(row) + ": " + error.what(),
                            error.m_kind);
      }
    });
  }
}

}  // namespace trevlo
