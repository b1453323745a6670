// Template, control and string numbers of the language dialog, as its layout names them; used by the dialog
// and by its test.
#pragma once

namespace trevlo::language_dlg_ids {

enum : int { kTemplate = 528, kLanguageList = 278 };

// Strings of the language module the dialog shows.
enum : int { kChangedAtNextStart = 1266 };

}  // namespace trevlo::language_dlg_ids
