/*
 * Edits the integer and text of one named setting. The constructor limits what can be typed, fills
 * the fields from the settings and only then starts to watch for changes; a failure while filling
 * is reported and marks the dialog not ready. The modified flag decides the rest: OK writes when
 * it is set and otherwise ends as a cancel, and Cancel passes it on to CancelAsking.
 */
#include "manager/ui/ConfigOptionDlg.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QValidator>
#include <cstdint>

#include "manager/shell/CommandIds.h"
#include "manager/ui/ConfigOptionDlgIds.h"
#include "manager/ui/ReportException.h"
#include "store/Computer.h"

namespace trevlo {
namespace {

using namespace config_option_dlg_ids;
constexpr int kTextLength = 255;

// The integer value is a 32-bit setting shown without sign: digits only, up
// to the largest unsigned 32-bit number.
class CUnsigned32Validator final : public QValidator {
 public:
  using QValidator::QValidator;
  // Returning Invalid makes the line edit refuse the keystroke. 4294967295 passes and 4294967296
  // does not; the ten-digit limit keeps the number well inside 64 bits before it is compared. An
  // empty field is Acceptable and counts as 0.
  State validate(QString& input, int&) const override {
    for (const QChar c : input)
      if (c < u'0' || c > u'9') return Invalid;
    return input.size() <= 10 && input.toULongLong() <= UINT32_MAX ? Acceptable : Invalid;
  }
};

}  // namespace

CConfigOptionDlg::CConfigOptionDlg(const CManagerContext& context, CConfigSettings settings, std::string optionName,
                                   QWidget* parent)
    : CTemplateDialog(context, kTemplate, parent), m_settings(settings), m_optionName(std::move(optionName)) {
  // The edit is the validator's parent and so deletes it.
  if (auto* value = Control<QLineEdit>(kIntValue)) value->setValidator(new CUnsigned32Validator(value));
  if (auto* text = Control<QLineEdit>(kTextValue)) text->setMaxLength(kTextLength);
  try {
    Fill();
  } catch (...) {
    ReportCurrentException(m_context, parentWidget());
    SetNotReady();
    return;
  }
  // Connected after Fill, whose setText calls would otherwise mark an untouched dialog as
  // modified.
  for (int id : {kIntValue, kTextValue})
    if (auto* edit = Control<QLineEdit>(id))
      connect(edit, &QLineEdit::textChanged, this, [this] { m_modified = true; });
}

void CConfigOptionDlg::Fill() {
  const std::optional<CConfigSetting> setting = m_settings.Find(m_optionName);
  // With no such setting the fields stay as the template has them.
  if (!setting) return;
  if (auto* edit = Control<QLineEdit>(kName)) edit->setText(QString::fromStdString(setting->name));
  // Shown as the unsigned form of the 32-bit value: -1 reads 4294967295.
  const auto value = static_cast<uint32_t>(setting->intValue);
  if (auto* edit = Control<QLineEdit>(kIntValue)) edit->setText(QString::number(value));
  if (auto* edit = Control<QLineEdit>(kTextValue)) edit->setText(QString::fromStdString(setting->textValue));
  if (auto* edit = Control<QPlainTextEdit>(kNotes)) edit->setPlainText(QString::fromStdString(setting->notes));
}

void CConfigOptionDlg::OnOK() {
  // Nothing was changed, so nothing is written and the caller sees a cancel.
  if (!m_modified) {
    EndCancel();
    return;
  }
  // A control missing from the template is stored as 0 or as empty text. For the integer,
  // 4294967295 narrows to -1, the reverse of the conversion in Fill.
  const auto* intValue = Control<QLineEdit>(kIntValue);
  const auto* textValue = Control<QLineEdit>(kTextValue);
  // The digits typed are the 32-bit value's unsigned form, so what was shown
  // is stored back as the same value.
  const auto value = static_cast<int32_t>(static_cast<uint32_t>(intValue ? intValue->text().toULongLong() : 0));
  SaveAndEndOK([&] {
    m_settings.Update(m_optionName, value,
                      ReplaceQuotes(textValue ? textValue->text().toStdString() : std::string()));
  });
}

void CConfigOptionDlg::OnCancel() { CancelAsking(m_modified, kStringCancelChanges); }

}  // namespace trevlo
