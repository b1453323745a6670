/*
 * Keeps the folder being chosen in the edit while the dialog is open: browsing replaces the edit's
 * text, and OnOK copies it to m_folder. A cancelled dialog therefore still holds the folder it was
 * given.
 */
#include "manager/document/ExportConfigDlg.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include "manager/shell/CommandIds.h"
#include "manager/document/ExportConfigDlgIds.h"
#include "manager/ui/LanguageModule.h"
#include "manager/ui/ReadOnlyLook.h"
#include "platform/FileName.h"

namespace trevlo {
namespace {

using namespace export_config_dlg_ids;

}  // namespace

CExportConfigDlg::CExportConfigDlg(const CManagerContext& context, const QString& folder, QWidget* parent)
    : CTemplateDialog(context, kTemplate, parent), m_folder(folder) {
  if (auto* edit = Control<QLineEdit>(kFolderEdit)) {
    SetReadOnlyLook(edit, true);
    edit->setText(folder);
  }
  if (auto* browse = Control<QPushButton>(kBrowseButton))
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
}

void CExportConfigDlg::OnBrowse() {
  auto* edit = Control<QLineEdit>(kFolderEdit);
  // Browsing starts from the folder now shown, which may be an earlier choice not yet confirmed.
  const QString start = edit ? edit->text() : m_folder;
  QString chosen = QFileDialog::getExistingDirectory(this, m_context.module.String(kBrowseTitle), start,
                                                     QFileDialog::ShowDirsOnly);
  if (chosen.isEmpty()) return;  // cancelled
  if (!QFileInfo(chosen).isDir()) {
    m_context.Message(this, kStringCannotGetFolder, MessageIcon::Error);
    return;
  }
  // The exporter appends its file names directly to this text, so a separator is added unless the
  // folder already ends in one.
  if (!chosen.endsWith(QLatin1Char(kPathSeparator))) chosen += QLatin1Char(kPathSeparator);
  if (edit) edit->setText(chosen);
}

void CExportConfigDlg::OnOK() {
  if (auto* edit = Control<QLineEdit>(kFolderEdit)) m_folder = edit->text();
  EndOK();
}

}  // namespace trevlo
