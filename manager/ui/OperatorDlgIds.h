// Template, control and string numbers of the operator dialog, as its layout names them; used by the dialog
// and by its test.
#pragma once

namespace trevlo::operator_dlg_ids {

enum : int {
  kTemplate = 505,
  kGroup = 222,
  kIdentifier = 230,
  kPassword = 231,
  kConfirmation = 232,
  kFirstName = 233,
  kLastName = 234,
  kLevel = 235,
  kComments = 205,
};

// Strings of the language module the dialog shows.
enum : int {
  kStringIdentifierRequired = 1036,
  kStringPasswordRequired = 1037,
  kStringConfirmationWrong = 1038,
  kStringCancelChanges = 1039,
  kStringAddCaption = 1040,
  kStringEditCaption = 1041,
};

}  // namespace trevlo::operator_dlg_ids
