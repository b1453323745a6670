// Template, control and string numbers of the vendor file import and export dialogs, as its layout names
// them; used by the dialog and by its test.
#pragma once

namespace trevlo::vendor_file_dlg_ids {

enum : int { kImportTemplate = 523, kExportTemplate = 524 };
enum : int { kFileEdit = 259, kBrowseButton = 243 };

// Strings of the language module the dialog shows.
enum : int { kExportTitle = 1028, kImportTitle = 1033 };

}  // namespace trevlo::vendor_file_dlg_ids
