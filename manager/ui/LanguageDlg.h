// The choice of the interface language (dialog 528): every language module
// of the program's folder that names its language; the choice is written to
// the settings and takes effect at the next start.
#pragma once

#include <QString>

#include "manager/ui/TemplateDialog.h"

class QListWidget;

namespace trevlo {

class CManagerSettings;

class CLanguageDlg final : public CTemplateDialog {
  Q_OBJECT

 public:
  // Lists the modules of folder.
  CLanguageDlg(const CManagerContext& context, CManagerSettings& settings, const QString& folder, QWidget* parent);

 protected:
  void OnOK() override;

 private:
  CManagerSettings& m_settings;
  QListWidget* m_list = nullptr;
};

// Shows the dialog over parent; folder: where the modules are looked for.
void ShowLanguageDialog(const CManagerContext& context, CManagerSettings& settings, const QString& folder,
                        QWidget* parent);

}  // namespace trevlo
