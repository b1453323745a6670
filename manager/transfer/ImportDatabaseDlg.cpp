/*
 * Lets the user tick the parts to import and browse for the source database, then keeps both for
 * the caller. The constructor and OnOK walk the same table of check boxes, which ties each control
 * to its ImportPart bit. The path reaches the edit field through OnBrowse, and OnOK copies it out
 * only when at least one part is ticked and a file is named.
 */
#include "manager/transfer/ImportDatabaseDlg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "manager/shell/CommandIds.h"
#include "manager/transfer/ImportDatabaseDlgIds.h"
#include "manager/ui/LanguageModule.h"
#include "manager/ui/ReadOnlyLook.h"

namespace trevlo {
namespace {

using namespace import_database_dlg_ids;

// The check box of each part.
constexpr struct {
  int control;
  // One bit for each part, so that OnOK can combine them: catalog and devices ticked give 1 | 8 =
  // 9.
  int part;
} kPartBoxes[] = {{kCatalogBox, kImportCatalog},
                  {kSettingsBox, kImportSettings},
                  {kOperatorsBox, kImportOperators},
                  {kDevicesBox, kImportDevices}};

}  // namespace

CImportDatabaseDlg::CImportDatabaseDlg(const CManagerContext& context, QWidget* parent)
    : CImportExportDlg(context, kTemplate, parent) {
  for (const auto& box : kPartBoxes)
    if (auto* check = Control<QCheckBox>(box.control)) check->setChecked(true);
  SetReadOnlyLook(Control<QLineEdit>(kDatabaseEdit), true);
  if (auto* browse = Control<QPushButton>(kBrowseButton))
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
}

void CImportDatabaseDlg::OnBrowse() {
  const std::optional<QString> desktop = DesktopFolder();
  if (!desktop) {
    m_context.Message(this, kStringNoDesktop, MessageIcon::Error);
    return;
  }
  const QString chosen = ChooseFileToOpen(m_context.module.String(kBrowseTitle), *desktop,
                                          QStringLiteral("Trevlo Inventory Database (TrevloInventory.mdb);;"
                                                         "Trevlo Inventory Server (*.server);;All files (*)"));
  // The path chosen earlier, if there is one, stays in the field.
  if (chosen.isEmpty()) return;  // cancelled
  if (auto* edit = Control<QLineEdit>(kDatabaseEdit)) edit->setText(chosen);
}

void CImportDatabaseDlg::OnOK() {
  int selection = 0;
  for (const auto& box : kPartBoxes)
    if (auto* check = Control<QCheckBox>(box.control); check && check->isChecked()) selection |= box.part;
  const auto* edit = Control<QLineEdit>(kDatabaseEdit);
  // A layout without the edit field is treated like an empty path.
  const QString path = edit ? edit->text() : QString();
  if (selection != 0 && !path.isEmpty()) {
    m_selection = selection;
    m_path = path;
    EndOK();
    return;
  }
  // Reached with no part ticked or no file, for instance with all four ticked (15) and an empty
  // path. Yes closes the dialog as cancelled; any other answer keeps it open with OK focused, and
  // the selection and path members stay unset.
  const MessageAnswer answer =
      m_context.Message(this, kNothingToImport, MessageIcon::Warning, MessageButtons::YesNo);
  if (answer == MessageAnswer::Yes) {
    EndCancel();
    return;
  }
  if (auto* ok = Control<QPushButton>(kOkButton)) {
    ok->setDefault(true);
    ok->setFocus();
  }
}

}  // namespace trevlo
