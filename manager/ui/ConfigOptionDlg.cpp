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
  State validate(QString& input, int&) const override {
    for (const QChar c : input)
      if (c < u'0' || c > u'9') return Invalid;
    return input.size() <= 10 && input.toULongLong() <= UINT32_MAX ? Acceptable : Invalid;
  }
};

}  // namespace

CConfigOptionDlg::CConfigOptionDlg(const CManagerContext& context, IDatabase& database, std::string optionName,
                                   QWidget* parent)
    : CTemplateDialog(context, kTemplate, parent), m_database(database), m_optionName(std::move(optionName)) {
  if (auto* value = Control<QLineEdit>(kIntValue)) value->setValidator(new CUnsigned32Validator(value));
  if (auto* text = Control<QLineEdit>(kTextValue)) text->setMaxLength(kTextLength);
  try {
    Fill();
  } catch (...) {
    ReportCurrentException(m_context, parentWidget());
    SetNotReady();
    return;
  }
  for (int id : {kIntValue, kTextValue})
    if (auto* edit = Control<QLineEdit>(id))
      connect(edit, &QLineEdit::textChanged, this, [this] { m_modified = true; });
}

void CConfigOptionDlg::Fill() {
  auto rows = m_database.OpenRecordset("SELECT Name, intValue, textValue, Notes FROM Config WHERE Name = ?;",
                                       {CDbValue::Text(m_optionName)});
  for (; !rows->IsEOF(); rows->MoveNext()) {
    const auto text = [&rows](const char* field) { return QString::fromStdString(FieldToText(rows->GetField(field))); };
    if (auto* edit = Control<QLineEdit>(kName)) edit->setText(text("Name"));
    // Shown as the unsigned form of the 32-bit value: -1 reads 4294967295.
    const auto value = static_cast<uint32_t>(FieldToInt(rows->GetField("intValue")));
    if (auto* edit = Control<QLineEdit>(kIntValue)) edit->setText(QString::number(value));
    if (auto* edit = Control<QLineEdit>(kTextValue)) edit->setText(text("textValue"));
    if (auto* edit = Control<QPlainTextEdit>(kNotes)) edit->setPlainText(text("Notes"));
  }
  rows->Close();
}

void CConfigOptionDlg::OnOK() {
  if (!m_modified) {
    EndCancel();
    return;
  }
  const auto* intValue = Control<QLineEdit>(kIntValue);
  const auto* textValue = Control<QLineEdit>(kTextValue);
  // The digits typed are the 32-bit value's unsigned form, so what was shown
  // is stored back as the same value.
  const auto value = static_cast<int32_t>(static_cast<uint32_t>(intValue ? intValue->text().toULongLong() : 0));
  SaveAndEndOK([&] {
    m_database.Execute("UPDATE Config SET intValue = ?, textValue = ? WHERE Name = ?;",
                       {CDbValue::Int(value),
                        CDbValue::Text(ReplaceQuotes(textValue ? textValue->text().toStdString() : std::string())),
                        CDbValue::Text(m_optionName)});
  });
}

void CConfigOptionDlg::OnCancel() { CancelAsking(m_modified, kStringCancelChanges); }

}  // namespace trevlo
