// Template, control and string numbers of the dialog of the devices holding an application, as its layout
// names them; used by the dialog and by its test.
#pragma once

namespace trevlo::app_machines_dlg_ids {

enum : int { kTemplate = 525, kList = 248 };

// Strings of the language module the dialog shows.
enum : int { kStringColumns = 1265 };

}  // namespace trevlo::app_machines_dlg_ids
