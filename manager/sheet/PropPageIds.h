// Control numbers of what every device page shows, as the layouts name them; used by the page code
// and by its tests. The pages' template numbers are in PropPage.h.
#pragma once

namespace trevlo::prop_page_ids {

enum : int { kGroup = 222, kKindIcon = 257 };

}  // namespace trevlo::prop_page_ids
