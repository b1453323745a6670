#include "manager/views/ListFunctions.h"

#include <QString>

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

}  // namespace

bool AddListFunctions(IDatabase& database) {
  try {
    database.AddCollation("LISTTEXT", [](std::string_view a, std::string_view b) { return CompareListText(a, b); });
    database.AddCollation("LISTADDRESS", [](std::string_view a, std::string_view b) {
      return CompareListAddress(std::string(a), std::string(b));
    });
    database.AddFunction("LISTCONTAINS", 2, [](const std::vector<CDbValue>& values) {
      return CDbValue::Int(CellText(values[0]).contains(CellText(values[1]), Qt::CaseInsensitive) ? 1 : 0);
    });
    // The lines' keys live in temporary tables in memory: the pages a
    // dropped table held go back at once instead of staying for the next.
    database.ReadRows("PRAGMA temp.auto_vacuum = FULL;", {}, [](const IRow&) {});
    return true;
  } catch (const CDaoException&) {
    return false;
  }
}

}  // namespace trevlo
