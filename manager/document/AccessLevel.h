// The access levels of Operators.OperatorAccess and the one rule every check
// of rights goes through: only the three levels below exist, and any other
// stored value (negative, or 3 and more) gives no rights anywhere.
#pragma once

namespace trevlo {

enum AccessLevel : int { kLevelOperator = 0, kLevelManager = 1, kLevelAdministrator = 2 };

constexpr bool IsKnownLevel(long long level) { return level >= kLevelOperator && level <= kLevelAdministrator; }
// A known level of at least least.
constexpr bool HasLevel(long long level, AccessLevel least) { return IsKnownLevel(level) && level >= least; }

}  // namespace trevlo
