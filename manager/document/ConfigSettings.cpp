/*
 * Looks up and updates rows of the Config table by their name. The reading methods tell a missing
 * row by an empty optional, and Update only changes a row that exists: it never inserts one.
 */
#include "manager/document/ConfigSettings.h"

#include "store/Database.h"

namespace trevlo {

std::optional<CConfigSetting> CConfigSettings::Find(const std::string& name) {
  std::optional<CConfigSetting> setting;
  auto rows = m_database.OpenRecordset("SELECT Name, intValue, textValue, Notes FROM Config WHERE Name = ?;",
                                       {CDbValue::Text(name)});
  // Captures the recordset by reference, so each call reads the row that is current at that
  // moment.
  const auto text = [&rows](const char* field) { return FieldToText(rows->GetField(field)); };
  for (; !rows->IsEOF(); rows->MoveNext())
    setting = CConfigSetting{text("Name"), FieldToInt(rows->GetField("intValue")), text("textValue"), text("Notes")};
  rows->Close();
  return setting;
}

std::optional<std::string> CConfigSettings::TextWhenOn(const std::string& name) {
  std::optional<std::string> text;
  const auto rows = m_database.OpenRecordset("SELECT intValue, textValue FROM Config WHERE Name = ?;",
                                             {CDbValue::Text(name)});
  // A row with intValue 1 gives its textValue, one with 0 gives nothing. A setting that is on but
  // has an empty text gives an empty string, not nullopt.
  for (; !rows->IsEOF(); rows->MoveNext())
    if (FieldToInt(rows->GetField("intValue")) != 0) text = FieldToText(rows->GetField("textValue"));
  rows->Close();
  return text;
}

void CConfigSettings::Update(const std::string& name, int32_t intValue, const std::string& textValue) {
  m_database.Execute("UPDATE Config SET intValue = ?, textValue = ? WHERE Name = ?;",
                     {CDbValue::Int(intValue), CDbValue::Text(textValue), CDbValue::Text(name)});
}

}  // namespace trevlo
