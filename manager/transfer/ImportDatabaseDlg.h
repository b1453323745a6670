// The choice of what to import from another inventory database (dialog 508):
// four parts, all ticked at opening, and the database file.
#pragma once

#include <QString>

#include "manager/transfer/ImportDatabase.h"
#include "manager/transfer/ImportExportDlg.h"

namespace trevlo {

class CImportDatabaseDlg : public CImportExportDlg {
  Q_OBJECT

 public:
  CImportDatabaseDlg(const CManagerContext& context, QWidget* parent);

  // Valid after OK: the ImportPart bits ticked and the database chosen.
  int Selection() const { return m_selection; }
  QString Path() const { return m_path; }

 protected:
  void OnOK() override;

 private:
  void OnBrowse();

  int m_selection = 0;
  QString m_path;
};

}  // namespace trevlo
