// Template and control numbers of the operator dialog, as its layout names them; used by the dialog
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

}  // namespace trevlo::operator_dlg_ids
