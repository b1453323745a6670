// What the import and export dialogs share: the file and folder choices,
// made with Qt's file dialogs through virtual functions that tests replace.
#pragma once

#include <QString>
#include <optional>

#include "manager/ui/TemplateDialog.h"

namespace trevlo {

class CImportExportDlg : public CTemplateDialog {
  Q_OBJECT

 public:
  using CTemplateDialog::CTemplateDialog;

 protected:
  // The folder the file choices start in: the user's desktop folder when it
  // exists, else the home folder; nothing when neither does.
  virtual std::optional<QString> DesktopFolder() const;
  // An existing file; empty when cancelled. filter: Qt's "Name (pattern);;…".
  virtual QString ChooseFileToOpen(const QString& title, const QString& folder, const QString& filter);
  // A file to create or replace (replacing is confirmed); empty when cancelled.
  virtual QString ChooseFileToSave(const QString& title, const QString& folder, const QString& fileName,
                                   const QString& filter);
  // An existing folder; empty when cancelled.
  virtual QString ChooseFolder(const QString& title, const QString& start);
};

}  // namespace trevlo
