// The central settings a new installation starts with, with the explanation
// the settings editor shows for each.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace trevlo {

struct CConfigRow {
  std::string Name;
  int32_t intValue = 0;
  std::string textValue;
  std::string Notes;
};

const std::vector<CConfigRow>& DefaultSettings();

}  // namespace trevlo
