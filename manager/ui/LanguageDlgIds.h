// Template and control numbers of the language dialog, as its layout names them; used by the dialog
// and by its test.
#pragma once

namespace trevlo::language_dlg_ids {

enum : int { kTemplate = 528, kLanguageList = 278 };

}  // namespace trevlo::language_dlg_ids
