// Template, control and string numbers of the results import dialog, as its layout names them; used by the
// dialog and by its test.
#pragma once

namespace trevlo::import_results_dlg_ids {

enum : int { kTemplate = 516, kFolderEdit = 259, kDeviceList = 248, kBrowseButton = 243 };

// Strings of the language module the dialog shows.
enum : int { kBrowseTitle = 1029, kNoDevices = 1030 };

}  // namespace trevlo::import_results_dlg_ids
