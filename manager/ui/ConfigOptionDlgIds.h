// Template, control and string numbers of the configuration option dialog, as its layout names them; used
// by the dialog and by its test.
#pragma once

namespace trevlo::config_option_dlg_ids {

enum : int { kTemplate = 501, kName = 202, kIntValue = 203, kTextValue = 204, kNotes = 205 };

// Strings of the language module the dialog shows.
enum : int { kStringCancelChanges = 1043 };

}  // namespace trevlo::config_option_dlg_ids
