/*
 * Shows which devices have CSV results in a folder and lets the user accept that folder or browse
 * to another. The constructor and OnBrowse both go through Fill, which sets the folder text, the
 * device list and the state of OK together, so the three agree. The member m_folder takes the
 * shown folder only in OnOK.
 */
#include "manager/transfer/ImportResultsDlg.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "manager/shell/CommandIds.h"
#include "manager/transfer/ImportResultsDlgIds.h"
#include "manager/ui/LanguageModule.h"
#include "manager/ui/ReadOnlyLook.h"
#include "platform/FileName.h"
#include "store/CsvInteract.h"

namespace trevlo {
namespace {

using namespace import_results_dlg_ids;

}  // namespace

CImportResultsDlg::CImportResultsDlg(const CManagerContext& context, const QString& folder, QWidget* parent)
    : CImportExportDlg(context, kTemplate, parent), m_folder(folder) {
  // The folder changes only by browsing, so the list always shows its devices.
  SetReadOnlyLook(Control<QLineEdit>(kFolderEdit), true);
  if (auto* browse = Control<QPushButton>(kBrowseButton))
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
  // Comes last because it may show the message about no devices at once, while the dialog is still
  // being constructed.
  Fill(folder);
}

void CImportResultsDlg::Fill(const QString& folder) {
  if (auto* edit = Control<QLineEdit>(kFolderEdit)) edit->setText(folder);
  const std::vector<std::string> devices = CsvDevicesIn(folder.toStdString());
  if (auto* list = Control<QListWidget>(kDeviceList)) {
    list->clear();
    for (const std::string& device : devices) list->addItem(QString::fromStdString(device));
  }
  if (devices.empty()) m_context.Message(this, kNoDevices, MessageIcon::Information, MessageButtons::Ok, {folder});
  // Set on each fill, so a folder with devices enables OK again after one without.
  if (auto* ok = Control<QPushButton>(kOkButton)) ok->setEnabled(!devices.empty());
}

void CImportResultsDlg::OnBrowse() {
  const auto* edit = Control<QLineEdit>(kFolderEdit);
  // Browsing starts from the folder on show, which may differ from m_folder after an earlier
  // browse.
  QString chosen = ChooseFolder(m_context.module.String(kBrowseTitle), edit ? edit->text() : m_folder);
  if (chosen.isEmpty()) return;  // cancelled
  if (!QFileInfo(chosen).isDir()) {
    m_context.Message(this, kStringCannotGetFolder, MessageIcon::Error);
    return;
  }
  // Folder promises a trailing separator, and Qt normally returns a folder without one. A root
  // folder already ends in it and is left as it is.
  if (!chosen.endsWith(QLatin1Char(kPathSeparator))) chosen += QLatin1Char(kPathSeparator);
  Fill(chosen);
  if (auto* ok = Control<QPushButton>(kOkButton)) {
    ok->setDefault(true);
    ok->setFocus();
  }
}

void CImportResultsDlg::OnOK() {
  // Enter reaches here too; without devices there is nothing to import.
  if (const auto* ok = Control<QPushButton>(kOkButton); ok && !ok->isEnabled()) return;
  if (const auto* edit = Control<QLineEdit>(kFolderEdit)) m_folder = edit->text();
  EndOK();
}

}  // namespace trevlo
