// The short forms the catalog's statements bind and read their values with.
#pragma once

#include <optional>
#include <string>

#include "platform/DateTime.h"
#include "store/Database.h"

namespace trevlo::catalog_values {

inline CDbValue T(const std::string& text) { return CDbValue::Text(text); }
inline CDbValue N(long number) { return CDbValue::Int(number); }

inline std::string Text(const IRecordset& rows, size_t field) { return FieldToText(rows.GetField(field)); }
inline long Int(const IRecordset& rows, size_t field) { return FieldToInt(rows.GetField(field)); }

// A purchase date as the Licences table stores it; none is NULL.
inline CDbValue DateValue(const std::optional<Date>& date) {
  return date ? CDbValue::Date(FormatDate(*date)) : CDbValue::Null();
}

}  // namespace trevlo::catalog_values
