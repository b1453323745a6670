// Template, control and string numbers of the application dialog, as its layout names them; used by the
// dialog and by its test.
#pragma once

namespace trevlo::application_dlg_ids {

enum : int {
  kTemplate = 503,
  kGroup = 222,
  kVendors = 258,
  kAddVendor = 267,
  kName = 202,
  kFileName = 225,
  kVersion = 226,
  kFileSize = 227,
  kCheck = 228,
  kBrowse = 243,
  kCompany = 268,
  kProduct = 269,
};

// Strings of the language module the dialog shows.
enum : int {
  kStringEditCaption = 1044,
  kStringAddCaption = 1045,
  kStringCancelChanges = 1046,
  kStringBrowseCaption = 1047,
};

}  // namespace trevlo::application_dlg_ids
