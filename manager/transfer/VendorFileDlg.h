// The shared vendor file to create (dialog 524) or to import (dialog 523):
// the file chosen, and OK only once there is one.
#pragma once

#include <QString>

#include "manager/transfer/ImportExportDlg.h"

namespace trevlo {

class CVendorFileDlg : public CImportExportDlg {
  Q_OBJECT

 public:
  enum class Direction { Export, Import };

  CVendorFileDlg(const CManagerContext& context, Direction direction, QWidget* parent);

  // The file chosen; valid after OK.
  QString Path() const { return m_path; }

 protected:
  void OnOK() override;

 private:
  void OnBrowse();

  Direction m_direction;
  QString m_path;
};

}  // namespace trevlo
