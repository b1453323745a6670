// Template and control numbers of the login dialog, as its layout names them; used by the dialog
// and by its test.
#pragma once

namespace trevlo::login_dlg_ids {

enum : int { kTemplate = 504, kIdentifier = 202, kPassword = 231 };

}  // namespace trevlo::login_dlg_ids
