// Template and control numbers of the dialog of the devices holding an application, as its layout
// names them; used by the dialog and by its test.
#pragma once

namespace trevlo::app_machines_dlg_ids {

enum : int { kTemplate = 525, kList = 248 };

}  // namespace trevlo::app_machines_dlg_ids
