// The user's interface language, as the locale settings name it.
#pragma once

#include <string>

namespace trevlo {

// Two-letter language code ("de", "fr", ...) from LC_ALL, LC_MESSAGES or
// LANG, the first one set; "en" for the C and POSIX locales or when none is
// set.
std::string UserLanguage();

}  // namespace trevlo
