/*
 * Cuts the first two letters from the first locale variable that is set and not empty: LANG
 * "de_DE.UTF-8" alone gives "de".
 */
#include "UserLanguage.h"

#include <cstdlib>

#include "TextUtil.h"

namespace trevlo {

std::string UserLanguage() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    const std::string locale(value);
    if (locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) return "en";
    return ToLowerAscii(locale.substr(0, 2));
  }
  return "en";
}

}  // namespace trevlo
