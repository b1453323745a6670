// The central settings, the Config table of the open database, as the
// option dialog and the remote-control launch use them. Every operation
// throws the database's errors to its caller.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace trevlo {

class IDatabase;

// One Config row.
struct CConfigSetting {
  std::string name;
  long intValue = 0;
  std::string textValue;
  std::string notes;
};

class CConfigSettings {
 public:
  explicit CConfigSettings(IDatabase& database) : m_database(database) {}

  // The row named name; nothing when there is none.
  std::optional<CConfigSetting> Find(const std::string& name);
  // The text value of the row named name while its integer value is not 0
  // (the setting is switched on); nothing otherwise.
  std::optional<std::string> TextWhenOn(const std::string& name);
  // Stores both values of the row named name.
  void Update(const std::string& name, int32_t intValue, const std::string& textValue);

 private:
  IDatabase& m_database;
};

}  // namespace trevlo
