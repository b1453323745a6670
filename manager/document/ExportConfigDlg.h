// The folder the agent configuration is exported to (dialog 527): a read-only
// edit preset to the database folder and a button that browses for another.
#pragma once

#include <QString>

#include "manager/ui/TemplateDialog.h"

namespace trevlo {

class CExportConfigDlg : public CTemplateDialog {
  Q_OBJECT

 public:
  CExportConfigDlg(const CManagerContext& context, const QString& folder, QWidget* parent);

  // The folder chosen, ending in a separator; valid after OK.
  QString Folder() const { return m_folder; }

 protected:
  void OnOK() override;

 private:
  void OnBrowse();

  QString m_folder;
};

}  // namespace trevlo
