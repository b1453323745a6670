// Template, control and string numbers of the search dialog, as its layout names them; used by the dialog
// and by its test.
#pragma once

namespace trevlo::search_dlg_ids {

enum : int {
  kTemplate = 507,
  kMachines = 222,
  kByMachine = 239,
  kBySoftware = 240,
  kVendors = 241,
  kApplications = 242,
  kWithout = 277,
};

// Strings of the language module the dialog shows.
enum : int { kStringAllApplications = 1042 };

}  // namespace trevlo::search_dlg_ids
