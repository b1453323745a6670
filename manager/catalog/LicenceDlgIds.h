// Template, control and string numbers of the licence dialog, as its layout names them; used by the dialog
// and by its test.
#pragma once

namespace trevlo::licence_dlg_ids {

enum : int {
  kTemplate = 506,
  kGroup = 222,
  kApplications = 202,
  kBuyDate = 236,
  kCopies = 237,
  kRequired = 238,
  kComments = 205,
};

// Strings of the language module the dialog shows.
enum : int {
  kStringNoApplication = 1052,
  kStringAddCaption = 1053,
  kStringEditCaption = 1054,
  kStringCancelChanges = 1055,
};

}  // namespace trevlo::licence_dlg_ids
