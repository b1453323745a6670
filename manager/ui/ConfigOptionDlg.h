// The editor of one central setting (dialog 501): the integer and the text
// value of a Config row; its name and notes are shown read-only.
#pragma once

#include <string>

#include "manager/document/ConfigSettings.h"
#include "manager/ui/TemplateDialog.h"

namespace trevlo {

class CConfigOptionDlg final : public CTemplateDialog {
 public:
  CConfigOptionDlg(const CManagerContext& context, CConfigSettings settings, std::string optionName,
                   QWidget* parent);

  bool IsModified() const { return m_modified; }

 protected:
  void OnOK() override;
  void OnCancel() override;

 private:
  void Fill();

  CConfigSettings m_settings;
  std::string m_optionName;
  bool m_modified = false;
};

}  // namespace trevlo
