// Template and control numbers of the wait window, as its layout names them; used by the dialog and
// by its test.
#pragma once

namespace trevlo::wait_dlg_ids {

enum : int { kTemplate = 10000, kText = 10001 };

}  // namespace trevlo::wait_dlg_ids
