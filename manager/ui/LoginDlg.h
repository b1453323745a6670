// The operator login (dialog 504): three attempts, then access is refused.
// Passwords are checked against the salted hash the Operators table keeps; a
// row that still holds its password as typed is upgraded at its first login
// to a hash of the password as stored. An operator whose stored level is not
// one of the three known ones is refused, with a message that says so.
#pragma once

#include <optional>
#include <string>

#include "manager/document/ManagerDoc.h"
#include "manager/document/Operators.h"
#include "manager/ui/TemplateDialog.h"

namespace trevlo {

class CLoginDlg final : public CTemplateDialog {
 public:
  CLoginDlg(const CManagerContext& context, COperators operators, QWidget* parent);

  // Who logged in; the level stays -1 until a login succeeds.
  const CLoginResult& Result() const { return m_result; }

 protected:
  void OnOK() override;

 private:
  // The operator's stored level when the password is his, else nothing.
  std::optional<long> CheckLogin(const std::string& id, const std::string& password);
  // Replaces a password kept as typed by the hash of that stored text.
  void UpgradePassword(const std::string& id, const std::string& clearPassword);
  // Says that the password was right but the stored level gives no rights.
  void UnknownLevelMessage(long level);

  COperators m_operators;
  int m_attempt = 1;
  CLoginResult m_result;
};

// Shows the login on the operators of the open database; who logged in, or
// nothing when it was cancelled or the third attempt failed.
std::optional<CLoginResult> RunLoginDialog(const CManagerContext& context, COperators operators, QWidget* parent);

}  // namespace trevlo
