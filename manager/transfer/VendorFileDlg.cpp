/*
 * Asks for the vendor file to write or to read, with one class for both directions. The direction
 * picks the dialog template and, in OnBrowse, a save or an open dialog. OK starts disabled and is
 * enabled once a file is chosen; OnOK then stores the path.
 */
#include "manager/transfer/VendorFileDlg.h"

#include <QLineEdit>
#include <QPushButton>

#include "manager/shell/CommandIds.h"
#include "manager/ui/LanguageModule.h"
#include "manager/transfer/VendorFile.h"
#include "manager/transfer/VendorFileDlgIds.h"
#include "manager/ui/ReadOnlyLook.h"

namespace trevlo {
namespace {

using namespace vendor_file_dlg_ids;

}  // namespace

CVendorFileDlg::CVendorFileDlg(const CManagerContext& context, Direction direction, QWidget* parent)
    : CImportExportDlg(context, direction == Direction::Export ? kExportTemplate : kImportTemplate,
                       parent),
      m_direction(direction) {
  SetReadOnlyLook(Control<QLineEdit>(kFileEdit), true);
  if (auto* ok = Control<QPushButton>(kOkButton)) ok->setEnabled(false);
  if (auto* browse = Control<QPushButton>(kBrowseButton))
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
}

void CVendorFileDlg::OnBrowse() {
  const std::optional<QString> desktop = DesktopFolder();
  if (!desktop) {
    m_context.Message(this, kStringNoDesktop, MessageIcon::Error);
    return;
  }
  // The standard file name fills the filter and is also the name proposed when saving, so its
  // "csv" becomes the default suffix there.
  const QString filter = QStringLiteral("TrevloInventory Vendors (%1);;All files (*)").arg(kVendorFileName);
  const QString chosen =
      m_direction == Direction::Export
          ? ChooseFileToSave(m_context.module.String(kExportTitle), *desktop, kVendorFileName, filter)
          : ChooseFileToOpen(m_context.module.String(kImportTitle), *desktop, filter);
  // A file chosen earlier stays valid, and OK stays enabled.
  if (chosen.isEmpty()) return;  // cancelled
  if (auto* edit = Control<QLineEdit>(kFileEdit)) edit->setText(chosen);
  if (auto* ok = Control<QPushButton>(kOkButton)) ok->setEnabled(true);
}

void CVendorFileDlg::OnOK() {
  const auto* edit = Control<QLineEdit>(kFileEdit);
  // Tests the text itself rather than the button, so the dialog cannot end as accepted with an
  // empty path.
  if (!edit || edit->text().isEmpty()) return;  // no file chosen yet
  m_path = edit->text();
  EndOK();
}

}  // namespace trevlo
