// Template, control and string numbers of the configuration export dialog, as its layout names them; used
// by the dialog and by its test.
#pragma once

namespace trevlo::export_config_dlg_ids {

enum : int { kTemplate = 527, kFolderEdit = 259, kBrowseButton = 243 };

// Strings of the language module the dialog shows.
enum : int { kBrowseTitle = 1025 };

}  // namespace trevlo::export_config_dlg_ids
