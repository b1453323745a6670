// Control and string numbers of the manufacturer, warranty and comments pages, as the layouts name them; used
// by the page code and by its tests. The pages' template numbers are in PropPage.h.
#pragma once

namespace trevlo::prop_page_entered_ids {

enum : int {
  kManufacturer = 253,
  kModel = 254,
  kSerialNumber = 255,

  kBuyDate = 264,
  kWarantyProvider = 266,
  kWarantyLength = 265,
  kWarantyComments = 205,

  kOwner = 202,
  kLocation = 259,
  kComments = 205,
};

// Strings of the language module the page shows.
enum : int { kStringManufacturerCaption = 1013, kStringWarantyCaption = 1023, kStringCommentsCaption = 1005 };

}  // namespace trevlo::prop_page_entered_ids
