#include "manager/ui/LoginDlg.h"

#include <QLineEdit>

#include "manager/shell/CommandIds.h"
#include "manager/ui/LoginDlgIds.h"
#include "manager/ui/ReportException.h"
#include "store/Computer.h"

namespace trevlo {
namespace {

using namespace login_dlg_ids;
constexpr int kAttempts = 3;
constexpr int kFieldLength = 50;

}  // namespace

CLoginDlg::CLoginDlg(const CManagerContext& context, COperators operators, QWidget* parent)
    : CTemplateDialog(context, kTemplate, parent), m_operators(operators) {
  for (int id : {kIdentifier, kPassword})
    if (auto* edit = Control<QLineEdit>(id)) edit->setMaxLength(kFieldLength);
  if (auto* password = Control<QLineEdit>(kPassword)) password->setEchoMode(QLineEdit::Password);
}

std::optional<long> CLoginDlg::CheckLogin(const std::string& id, const std::string& password) {
  const COperatorLogin login = m_operators.CheckLogin(id, password);
  if (login.level && IsKnownLevel(*login.level) && login.clearPassword) UpgradePassword(id, *login.clearPassword);
  return login.level;
}

void CLoginDlg::UpgradePassword(const std::string& id, const std::string& clearPassword) {
  // The hash is made from the password as it was stored, not as it was typed
  // (which matched it without regard to case): the stored password goes on
  // logging in, from now on with its letter case. The login stands even when
  // the row cannot be rewritten; the next one tries again.
  try {
    m_operators.UpgradePassword(id, clearPassword);
  } catch (...) {
    ReportCurrentException(m_context, this);
  }
}

void CLoginDlg::OnOK() {
  ++m_attempt;
  const auto typed = [this](int id) {
    const auto* edit = Control<QLineEdit>(id);
    return ReplaceQuotes(edit ? edit->text().toStdString() : std::string());
  };
  m_result = {typed(kIdentifier), -1};
  std::optional<long> level;
  try {
    level = CheckLogin(m_result.operatorId, typed(kPassword));
  } catch (...) {
    // A failed query counts as a failed attempt.
    ReportCurrentException(m_context, this);
  }
  if (level && IsKnownLevel(*level)) {
    m_result.accessLevel = static_cast<int>(*level);
    EndOK();
    return;
  }
  const bool unknownLevel = level.has_value();
  if (m_attempt <= kAttempts) {
    // The password was right, but the level gives no rights: say why
    // instead of letting the operator search for a typing error.
    if (unknownLevel)
      UnknownLevelMessage(*level);
    else
      m_context.Message(this, kStringWrongLogin, MessageIcon::Warning);
    if (auto* identifier = Control(kIdentifier)) identifier->setFocus();
    return;
  }
  if (unknownLevel) UnknownLevelMessage(*level);
  m_context.Message(this, kStringAccessRefused, MessageIcon::Error);
  EndCancel();
}

void CLoginDlg::UnknownLevelMessage(long level) {
  m_context.Message(this, kStringUnknownLevel, MessageIcon::Error, MessageButtons::Ok,
                    {QString::fromStdString(m_result.operatorId), QString::number(level)});
}

std::optional<CLoginResult> RunLoginDialog(const CManagerContext& context, COperators operators, QWidget* parent) {
  CLoginDlg dialog(context, operators, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Result();
}

}  // namespace trevlo
