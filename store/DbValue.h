// A database field value with its type, as recordsets deliver it, and the two
// conversions every program applies to such values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace trevlo {

struct CDbValue {
  enum class Type { Empty, Null, Bool, Byte, Int16, Int32, Int64, Single, Double, Currency, Date, Text, Binary };

  Type type = Type::Empty;
  int64_t integer = 0;  // Bool, Byte, Int16, Int32, Int64
  double real = 0;      // Single, Double, Currency
  std::string text;     // Text; Date as "YYYY-MM-DD[ HH:MM:SS]"; Binary bytes

  static CDbValue Null() { return {Type::Null, 0, 0, {}}; }
  static CDbValue Int(int64_t value) { return {Type::Int32, value, 0, {}}; }
  static CDbValue Bool(bool value) { return {Type::Bool, value ? 1 : 0, 0, {}}; }
  static CDbValue Real(double value) { return {Type::Double, 0, value, {}}; }
  static CDbValue Text(std::string value) { return {Type::Text, 0, 0, std::move(value)}; }
  static CDbValue Date(std::string value) { return {Type::Date, 0, 0, std::move(value)}; }

  bool IsNull() const { return type == Type::Null || type == Type::Empty; }
};

using CDbParams = std::vector<CDbValue>;

// Text of a value: empty for empty and null; integers in decimal; reals in
// "%e"; currency with two decimals in the user's locale; dates as their date
// part in the user's locale; text unchanged; booleans "TRUE" or "FALSE";
// bytes "0x%02hX"; binary data "Array of VT_UI1".
std::string FieldToText(const CDbValue& value);
// The same, taking over the text of a value that is not needed afterwards.
std::string FieldToText(CDbValue&& value);

// Integer of a value: its value for 8-, 16-, 32- and 64-bit integers, 0 for
// every other kind, booleans and nulls included.
long FieldToInt(const CDbValue& value);

}  // namespace trevlo
