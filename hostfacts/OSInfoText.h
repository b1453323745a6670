// The fixed-size text fields of OSInfo, written whole or appended to, cut at
// the field's size as the library always did.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>

namespace trevlo::osinfo {

inline void SetText(char (&field)[256], const std::string& text) { std::snprintf(field, sizeof field, "%s", text.c_str()); }

inline void Append(char (&field)[256], const char* text) {
  const size_t used = std::strlen(field);
  std::snprintf(field + used, sizeof field - used, "%s", text);
}

}  // namespace trevlo::osinfo
