// Control and string numbers of the general page, as the layouts name them; used by the page code and by its
// tests. The pages' template numbers are in PropPage.h.
#pragma once

namespace trevlo::prop_page_general_ids {

enum : int {
  kIdentifier = 272,
  kKind = 270,
  kLink = 271,
  kDescription = 205,
  kLastCheck = 218,
  kDuration = 219,
  kUser = 221,
  kAddress = 217,
};

// Strings of the language module the page shows.
enum : int {
  kStringNewDeviceCaption = 1007,
  kStringCaption = 1008,
  kStringIdentifierRequired = 1009,
  kStringIdentifierExists = 1010,
  kStringNetworkMapRoot = 1077,
};

}  // namespace trevlo::prop_page_general_ids
