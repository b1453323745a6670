// Template, control and string numbers of the login dialog, as its layout names them; used by the dialog
// and by its test.
#pragma once

namespace trevlo::login_dlg_ids {

enum : int { kTemplate = 504, kIdentifier = 202, kPassword = 231 };

// Strings of the language module the dialog shows.
enum : int { kStringAccessRefused = 1034, kStringWrongLogin = 1035, kStringUnknownLevel = 1132 };

}  // namespace trevlo::login_dlg_ids
