// Template and control numbers of the about dialog, as its layout names them; used by the dialog
// and by its test.
#pragma once

namespace trevlo::about_dlg_ids {

enum : int {
  kTemplate = 500,
  kTitle = 201,
  kBuild = 226,
  kSystem = 206,
  kProcessors = 211,
  kTotalMemory = 205,
  kAvailableMemory = 209,
  kAvailableVirtual = 210,
};

}  // namespace trevlo::about_dlg_ids
