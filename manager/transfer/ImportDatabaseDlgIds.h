// Template, control and string numbers of the database import dialog, as its layout names them; used by the
// dialog and by its test.
#pragma once

namespace trevlo::import_database_dlg_ids {

enum : int {
  kTemplate = 508,
  kDatabaseEdit = 202,
  kBrowseButton = 243,
  // The check box of each part to import.
  kCatalogBox = 241,
  kSettingsBox = 244,
  kOperatorsBox = 235,
  kDevicesBox = 248,
};

// Strings of the language module the dialog shows.
enum : int { kBrowseTitle = 1031, kNothingToImport = 1032 };

}  // namespace trevlo::import_database_dlg_ids
