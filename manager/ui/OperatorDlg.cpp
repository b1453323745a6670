/*
 * Fills the operator form from a stored profile or leaves it blank for a new one, checks what was
 * typed and writes it back through COperators. An empty m_operatorId means adding, and the
 * caption, the password rules and the final call all depend on it. The constructor fills the
 * fields before it connects their change signals; from then on an edit sets m_modified, which
 * decides whether OK saves at all and is handed on when the dialog is cancelled. OnOK validates
 * first and passes Save on as the last step.
 */
#include "manager/ui/OperatorDlg.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <algorithm>

#include "manager/document/AccessLevel.h"
#include "manager/shell/CommandIds.h"
#include "manager/ui/LanguageModule.h"
#include "manager/ui/OperatorDlgIds.h"
#include "manager/ui/ReportException.h"
#include "store/Computer.h"

namespace trevlo {
namespace {

using namespace operator_dlg_ids;
constexpr int kFieldLength = 50;

}  // namespace

COperatorDlg::COperatorDlg(const CManagerContext& context, COperators operators, std::string operatorId,
                           bool administrator, QWidget* parent)
    : CTemplateDialog(context, kTemplate, parent), m_operators(operators), m_operatorId(std::move(operatorId)) {
  for (int id : {kIdentifier, kFirstName, kLastName, kPassword, kConfirmation})
    if (auto* edit = Control<QLineEdit>(id)) edit->setMaxLength(kFieldLength);
  for (int id : {kPassword, kConfirmation})
    if (auto* edit = Control<QLineEdit>(id)) edit->setEchoMode(QLineEdit::Password);
  // Only an administrator changes who an operator is and what he may do.
  if (!administrator)
    for (int id : {kIdentifier, kLevel})
      if (auto* control = Control(id)) control->setEnabled(false);
  // A failed read is reported over the parent, since this dialog is not on screen yet, and the
  // signals below stay unconnected.
  try {
    Fill();
  } catch (...) {
    ReportCurrentException(m_context, parentWidget());
    SetNotReady();
    return;
  }
  // Connected only after Fill, whose own setText and setCurrentIndex calls would otherwise mark an
  // untouched dialog as modified.
  const auto modified = [this] { m_modified = true; };
  for (int id : {kIdentifier, kFirstName, kLastName, kPassword, kConfirmation})
    if (auto* edit = Control<QLineEdit>(id)) connect(edit, &QLineEdit::textChanged, this, modified);
  if (auto* comments = Control<QPlainTextEdit>(kComments))
    connect(comments, &QPlainTextEdit::textChanged, this, modified);
  if (auto* level = Control<QComboBox>(kLevel)) connect(level, &QComboBox::currentIndexChanged, this, modified);
}

void COperatorDlg::Fill() {
  const bool editing = !m_operatorId.empty();
  if (auto* group = Control<QGroupBox>(kGroup))
    group->setTitle(m_context.module.String(editing ? kStringEditCaption : kStringAddCaption));
  auto* level = Control<QComboBox>(kLevel);
  if (level) level->setCurrentIndex(0);
  if (!editing) return;
  const std::optional<COperatorProfile> profile = m_operators.Profile(m_operatorId);
  // The identifier is shown even when no profile is found for it; the other fields then keep their
  // initial state.
  if (auto* edit = Control<QLineEdit>(kIdentifier)) edit->setText(QString::fromStdString(m_operatorId));
  if (!profile) return;
  if (auto* edit = Control<QLineEdit>(kFirstName)) edit->setText(QString::fromStdString(profile->firstName));
  if (auto* edit = Control<QLineEdit>(kLastName)) edit->setText(QString::fromStdString(profile->lastName));
  if (auto* comments = Control<QPlainTextEdit>(kComments))
    comments->setPlainText(QString::fromStdString(profile->comments));
  // A level that is none of the three shows as stored, as an entry of its
  // own that saving keeps: it gives no rights, and must not turn into one.
  const long access = profile->access;
  if (level && !IsKnownLevel(access)) level->addItem(QString::number(access), QVariant::fromValue(access));
  // A known level is itself the index of its entry, so the layout must list the levels in the
  // order of their numbers. An unknown one selects the entry just appended: with three entries in
  // the layout it stands at index 3.
  if (level) level->setCurrentIndex(IsKnownLevel(access) ? static_cast<int>(access) : level->count() - 1);
}

void COperatorDlg::OnOK() {
  // Without a change OK ends like Cancel, before any check: an untouched form for a new operator
  // closes without a warning.
  if (!m_modified) {
    EndCancel();
    return;
  }
  const auto warn = [this](int message, int focus) {
    m_context.Message(this, message, MessageIcon::Warning);
    if (auto* control = Control(focus)) control->setFocus();
  };
  // When editing, an empty pair keeps the stored password.
  const std::string password = Typed(kPassword);
  // Both fields must be empty to keep the password. A filled confirmation beside an empty password
  // still brings the "password required" warning, and a new operator cannot do without a password.
  const bool keepPassword = !m_operatorId.empty() && password.empty() && Typed(kConfirmation).empty();
  if (Typed(kIdentifier).empty()) return warn(kStringIdentifierRequired, kIdentifier);
  if (!keepPassword && password.empty()) return warn(kStringPasswordRequired, kPassword);
  if (password != Typed(kConfirmation)) return warn(kStringConfirmationWrong, kPassword);
  SaveAndEndOK([this] { Save(); });
}

// A control the layout lacks reads as empty text, so a missing identifier or password field ends
// in the checks of OnOK.
std::string COperatorDlg::Typed(int id) const {
  const auto* edit = Control<QLineEdit>(id);
  return ReplaceQuotes(edit ? edit->text().toStdString() : std::string());
}

void COperatorDlg::Save() {
  const std::string password = Typed(kPassword);
  const auto* level = Control<QComboBox>(kLevel);
  const auto* comments = Control<QPlainTextEdit>(kComments);
  // No selection (-1) and a missing combo box both become entry 0.
  const int entry = level ? std::max(level->currentIndex(), 0) : 0;
  // The reverse of Fill: an index that is a known level is the level, and for the appended entry
  // the number comes from its item data. A stored 9 shown at index 3 is therefore saved as 9, not
  // as 3.
  const COperatorProfile profile{
      Typed(kIdentifier), Typed(kFirstName), Typed(kLastName),
      IsKnownLevel(entry) ? entry : static_cast<long>(level->currentData().toLongLong()),
      ReplaceQuotes(comments ? comments->toPlainText().toStdString() : std::string())};
  // When editing, the original identifier goes along with the profile, because the identifier
  // field may have been changed.
  if (m_operatorId.empty()) {
    m_operators.Add(profile, password);
    return;
  }
  // OnOK has checked the pair: an empty password here keeps the stored one.
  m_operators.Update(m_operatorId, profile, password.empty() ? std::nullopt : std::optional(password));
}

void COperatorDlg::OnCancel() { CancelAsking(m_modified, kStringCancelChanges); }

}  // namespace trevlo
