// The suite's version, as every program's --version prints it.
#pragma once

namespace trevlo {

inline constexpr const char* kSuiteVersion = TREVLO_VERSION;

}  // namespace trevlo
