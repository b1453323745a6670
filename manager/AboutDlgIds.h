// Template and control numbers of the about dialog, as its layout names them; used by
// the dialog and by its test.
#pragma once

namespace trevlo::about_dlg_ids {

enum : int { kTemplate = 500 };

}  // namespace trevlo::about_dlg_ids
