// The folder of CSV results to import (dialog 516): the folder, the devices
// found in it, and OK only while there is one.
#pragma once

#include <QString>

#include "manager/transfer/ImportExportDlg.h"

namespace trevlo {

class CImportResultsDlg : public CImportExportDlg {
  Q_OBJECT

 public:
  // folder: where to look first, ending in a separator.
  CImportResultsDlg(const CManagerContext& context, const QString& folder, QWidget* parent);

  // The folder shown, ending in a separator; valid after OK.
  QString Folder() const { return m_folder; }

 protected:
  void OnOK() override;

 private:
  void OnBrowse();
  // Lists the folder's devices; without any, says so and disables OK.
  void Fill(const QString& folder);

  QString m_folder;
};

}  // namespace trevlo
