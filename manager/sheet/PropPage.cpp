/*
 * Gives the pages of the device sheet their common working: the constructor builds the template
 * into the widget, SetDevice hands over the record, and Initialize has the page fill its controls.
 * SetDevice must come first, since the caption, the icon and AgentKind use m_device without a
 * test. The helpers find controls by number and pass over those the template lacks. Typing only
 * sets the modified flag; the record changes when a page's SaveToRecord runs.
 */
#include "manager/sheet/PropPage.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include "manager/document/DeviceKinds.h"
#include "manager/ui/LanguageModule.h"
#include "manager/ui/Mnemonics.h"
#include "manager/sheet/PropPageIds.h"
#include "manager/ui/ReportException.h"
#include "manager/ui/ReadOnlyLook.h"
#include "store/Computer.h"

namespace trevlo {
namespace {

using namespace prop_page_ids;
constexpr int kIconSize = 32;

}  // namespace

CComputerPropPage::CComputerPropPage(const CManagerContext& context, int templateId)
    : m_context(context), m_templateId(templateId) {
  context.module.LoadDialogInto(templateId, this);
}

// Only pointers are kept, so the database and the record must outlive the use of the page.
void CComputerPropPage::SetDevice(IDatabase& database, CComputer& device, int accessLevel, bool wizard) {
  m_database = &database;
  m_device = &device;
  m_level = accessLevel;
  m_wizard = wizard;
}

bool CComputerPropPage::Initialize() {
  if (m_initialized) return true;
  // Set before the controls are filled, so a page whose filling failed is not tried again until
  // Uninitialize.
  m_initialized = true;
  m_modified = false;
  try {
    OnInitDialog();
  } catch (...) {
    ReportCurrentException(m_context, this);
    return false;
  }
  return true;
}

bool CComputerPropPage::AgentKind() const { return IsAgentKind(m_device->Type); }

void CComputerPropPage::SetGroupCaption(int stringId) {
  if (auto* group = Control<QGroupBox>(kGroup))
    group->setTitle(m_context.module.Format(stringId, {QString::fromUtf8(DeviceKindName(m_device->Type)),
                                                       WithoutMnemonic(QString::fromStdString(m_device->MachineID))}));
}

void CComputerPropPage::ShowKindIcon() {
  if (auto* icon = Control<QLabel>(kKindIcon))
    icon->setPixmap(m_context.module.Icon(DeviceKindIcon(m_device->Type)).pixmap(kIconSize, kIconSize));
}

void CComputerPropPage::SetText(int id, const std::string& text) {
  const QString value = QString::fromStdString(text);
  if (auto* edit = Control<QLineEdit>(id)) edit->setText(value);
  else if (auto* plain = Control<QPlainTextEdit>(id)) plain->setPlainText(value);
}

std::string CComputerPropPage::Text(int id) const {
  QString value;
  if (auto* edit = Control<QLineEdit>(id)) value = edit->text();
  else if (auto* plain = Control<QPlainTextEdit>(id)) value = plain->toPlainText();
  return ReplaceQuotes(value.toStdString());
}

void CComputerPropPage::SetReadOnly(std::initializer_list<int> ids, bool readOnly) {
  for (int id : ids) {
    QWidget* control = Control(id);
    // A control that SetReadOnlyLook does not handle is disabled instead; the null test covers a
    // number the template lacks.
    if (!SetReadOnlyLook(control, readOnly) && control) control->setEnabled(!readOnly);
  }
}

void CComputerPropPage::LimitLength(std::initializer_list<int> ids, int length) {
  for (int id : ids)
    if (auto* edit = Control<QLineEdit>(id)) edit->setMaxLength(length);
}

void CComputerPropPage::AcceptDigits(std::initializer_list<int> ids, int digits) {
  // With 9 digits the pattern is [0-9]{0,9}: an empty field is accepted, a minus sign is not. The
  // validator restricts typing, not text set by SetText, and belongs to its edit.
  const QRegularExpression pattern(QStringLiteral("[0-9]{0,%1}").arg(digits));
  for (int id : ids)
    if (auto* edit = Control<QLineEdit>(id)) edit->setValidator(new QRegularExpressionValidator(pattern, edit));
}

// A missing control gives the fallback as well. Text that is no number would give 0, which
// AcceptDigits keeps from being typed.
long long CComputerPropPage::Number(int id, long long fallback) const {
  const auto* edit = Control<QLineEdit>(id);
  const QString text = edit ? edit->text().trimmed() : QString();
  return text.isEmpty() ? fallback : text.toLongLong();
}

// Call this after filling the controls: setText and setDate emit the same signals, so a page just
// filled would count as modified.
void CComputerPropPage::WatchChanges(std::initializer_list<int> ids) {
  const auto modified = [this] { m_modified = true; };
  for (int id : ids) {
    if (auto* edit = Control<QLineEdit>(id)) connect(edit, &QLineEdit::textChanged, this, modified);
    else if (auto* plain = Control<QPlainTextEdit>(id)) connect(plain, &QPlainTextEdit::textChanged, this, modified);
    else if (auto* date = Control<QDateEdit>(id)) connect(date, &QDateEdit::dateChanged, this, modified);
    else if (auto* combo = Control<QComboBox>(id)) connect(combo, &QComboBox::currentIndexChanged, this, modified);
  }
}

// These are Qt's own flags in each edit; m_modified stays as it is.
void CComputerPropPage::ClearEditsModified() {
  for (auto* edit : findChildren<QLineEdit*>()) edit->setModified(false);
  for (auto* plain : findChildren<QPlainTextEdit*>()) plain->document()->setModified(false);
}

}  // namespace trevlo
