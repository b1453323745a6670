/*
 * Loads a numbered template into the dialog and routes its OK and Cancel buttons to virtual
 * handlers, with a guarded save and a confirmed cancel for derived dialogs.
 */
#include "manager/ui/TemplateDialog.h"

#include <QAbstractButton>

#include "manager/shell/CommandIds.h"
#include "manager/ui/LanguageModule.h"
#include "manager/ui/ReportException.h"

namespace trevlo {

CTemplateDialog::CTemplateDialog(const CManagerContext& context, int templateId, QWidget* parent)
    : QDialog(parent), m_context(context) {
  m_loaded = context.module.LoadDialogInto(templateId, this);
  setWindowTitle(context.module.String(kStringAppTitle));
  // The lambda calls OnOK when clicked, so a derived override is reached although the base
  // constructor makes the connection.
  if (auto* ok = Control<QAbstractButton>(kOkButton)) connect(ok, &QAbstractButton::clicked, this, [this] { OnOK(); });
  if (auto* cancel = Control<QAbstractButton>(kCancelButton))
    connect(cancel, &QAbstractButton::clicked, this, [this] { OnCancel(); });
}

int CTemplateDialog::exec() {
  if (m_ready) return QDialog::exec();
  // Ending through done skips reject and so OnCancel, which could otherwise ask a question about a
  // dialog never shown.
  done(Rejected);
  return Rejected;
}

void CTemplateDialog::open() {
  if (!m_ready) return done(Rejected);
  QDialog::open();
}

void CTemplateDialog::SaveAndEndOK(const std::function<void()>& save) {
  try {
    save();
  } catch (...) {
    ReportCurrentException(m_context, this);
    return;
  }
  EndOK();
}

void CTemplateDialog::CancelAsking(bool modified, int question) {
  if (modified && m_context.Message(this, question, MessageIcon::Question, MessageButtons::YesNo) == MessageAnswer::No)
    return;
  EndCancel();
}

}  // namespace trevlo
