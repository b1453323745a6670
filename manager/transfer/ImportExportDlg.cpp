/*
 * Wraps Qt's standard file dialogs for the import and export dialogs, with each choice parented to
 * the calling dialog.
 */
#include "manager/transfer/ImportExportDlg.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace trevlo {

std::optional<QString> CImportExportDlg::DesktopFolder() const {
  const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  // isDir is false for a path that does not exist, so a desktop folder that is configured but
  // missing falls through to the home folder.
  for (const QString& folder : {desktop, QDir::homePath()})
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
  return std::nullopt;
}

QString CImportExportDlg::ChooseFileToOpen(const QString& title, const QString& folder, const QString& filter) {
  return QFileDialog::getOpenFileName(this, title, folder, filter);
}

QString CImportExportDlg::ChooseFileToSave(const QString& title, const QString& folder, const QString& fileName,
                                           const QString& filter) {
  QFileDialog dialog(this, title, folder, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // The suffix of the proposed name is added to a name typed without one: with "list.csv"
  // proposed, typing "other" gives "other.csv".
  dialog.setDefaultSuffix(QFileInfo(fileName).suffix());
  dialog.selectFile(fileName);
  // constFirst needs a list that is not empty, hence the second test even after the dialog was
  // accepted.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().constFirst();
}

QString CImportExportDlg::ChooseFolder(const QString& title, const QString& start) {
  return QFileDialog::getExistingDirectory(this, title, start, QFileDialog::ShowDirsOnly);
}

}  // namespace trevlo
