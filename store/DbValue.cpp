/*
 * Turns a database value into display text or a whole number by switching on its type tag, which
 * also decides whether integer, real or text is read; Null gives empty text or 0.
 */
#include "DbValue.h"

#include <clocale>
#include <cstdio>
#include <ctime>

#include "platform/DateTime.h"
#include "platform/TextUtil.h"

namespace trevlo {

namespace {

// The date part in the user's locale ("%x").
std::string LocaleDate(const std::string& text) {
  const std::optional<Date> date = ParseDate(text);
  if (!date) return text;
  std::tm tm{};
  // A tm counts years from 1900 and months from 0, so 5 March 2024 is stored as 124, 2 and 5.
  tm.tm_year = static_cast<int>(date->year()) - 1900;
  tm.tm_mon = static_cast<int>(static_cast<unsigned>(date->month())) - 1;
  tm.tm_mday = static_cast<int>(static_cast<unsigned>(date->day()));
  char out[64];
  const size_t n = std::strftime(out, sizeof out, "%x", &tm);
  return std::string(out, n);
}

}  // namespace

std::string FieldToText(const CDbValue& v) {
  switch (v.type) {
    case CDbValue::Type::Empty:
    case CDbValue::Type::Null: return std::string();
    case CDbValue::Type::Bool: return v.integer ? "TRUE" : "FALSE";
    // Only the low eight bits are printed, so 10 reads 0x0A.
    case CDbValue::Type::Byte: return Format("0x%02hX", static_cast<unsigned short>(v.integer & 0xFF));
    case CDbValue::Type::Int16: return Format("%hd", static_cast<short>(v.integer));
    case CDbValue::Type::Int32: return Format("%d", static_cast<int>(v.integer));
    // The old engine had no 64-bit integers; they read as the numbers they are.
    case CDbValue::Type::Int64: return Format("%lld", static_cast<long long>(v.integer));
    case CDbValue::Type::Single:
    case CDbValue::Type::Double: return Format("%e", v.real);
    case CDbValue::Type::Currency: return Format("%.2f", v.real);
    case CDbValue::Type::Date: return LocaleDate(v.text);
    case CDbValue::Type::Text: return v.text;
    case CDbValue::Type::Binary: return "Array of VT_UI1";
  }
  return std::string();
}

// Moves the string out of an expiring Text value instead of copying it; other types take the const
// overload.
std::string FieldToText(CDbValue&& v) {
  if (v.type == CDbValue::Type::Text) return std::move(v.text);
  return FieldToText(static_cast<const CDbValue&>(v));
}

long FieldToInt(const CDbValue& v) {
  switch (v.type) {
    case CDbValue::Type::Byte:
    case CDbValue::Type::Int16:
    case CDbValue::Type::Int32:
    case CDbValue::Type::Int64: return static_cast<long>(v.integer);
    // Bool, Currency, floating-point and even numeric Text give 0, as Null does, so a caller
    // cannot tell them from a stored zero.
    default: return 0;
  }
}

}  // namespace trevlo
