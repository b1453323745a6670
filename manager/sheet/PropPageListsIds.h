// Control numbers of the list pages, as the layouts name them; used by the page code and by its
// tests. The pages' template numbers are in PropPage.h.
#pragma once

namespace trevlo::prop_page_lists_ids {

enum : int { kList = 216, kTotalSize = 223, kFreeSpace = 224 };

}  // namespace trevlo::prop_page_lists_ids
