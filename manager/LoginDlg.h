// The operator login (dialog 504): three attempts, then access is refused.
#pragma once

#include <optional>

#include "manager/ManagerDoc.h"

namespace trevlo {

// Shows the login on the open database; who logged in, or nothing when it
// was cancelled or the third attempt failed.
std::optional<CLoginResult> RunLoginDialog(const CManagerContext& context, IDatabase& database, QWidget* parent);

}  // namespace trevlo
