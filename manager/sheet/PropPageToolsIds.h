// Control and string numbers of the tools page, as the layouts name them; used by the page code and by its
// tests. The pages' template numbers are in PropPage.h.
#pragma once

namespace trevlo::prop_page_tools_ids {

enum : int { kRemoteControl = 273, kForceInventory = 252, kDelete = 245 };

// Strings of the language module the page shows.
enum : int { kStringCaption = 1018, kStringConfirmForce = 1020 };

}  // namespace trevlo::prop_page_tools_ids
