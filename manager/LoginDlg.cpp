#include "manager/LoginDlg.h"

// Placeholder until the login dialog lands.
namespace trevlo {

std::optional<CLoginResult> RunLoginDialog(const CManagerContext&, IDatabase&, QWidget*) { return std::nullopt; }

}  // namespace trevlo
