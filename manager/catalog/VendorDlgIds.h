// Template, control and string numbers of the vendor dialog, as its layout names them; used by the dialog
// and by its test.
#pragma once

namespace trevlo::vendor_dlg_ids {

enum : int { kTemplate = 502, kGroup = 222, kName = 202, kComments = 205 };

// Strings of the language module the dialog shows.
enum : int {
  kStringAddCaption = 1048,
  kStringEditCaption = 1049,
  kStringCancelChanges = 1050,
  kStringSimilarVendor = 1051,
};

}  // namespace trevlo::vendor_dlg_ids
