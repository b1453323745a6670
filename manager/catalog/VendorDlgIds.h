// Template and control numbers of the vendor dialog, as its layout names them; used by the dialog
// and by its test.
#pragma once

namespace trevlo::vendor_dlg_ids {

enum : int { kTemplate = 502, kGroup = 222, kName = 202, kComments = 205 };

}  // namespace trevlo::vendor_dlg_ids
