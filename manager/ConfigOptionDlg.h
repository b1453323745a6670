// The editor of one central setting (dialog 501): the integer and the text
// value of a Config row; its name and notes are shown read-only.
#pragma once

#include <string>

#include "manager/TemplateDialog.h"
#include "store/Database.h"

namespace trevlo {

class CConfigOptionDlg final : public CTemplateDialog {
 public:
  CConfigOptionDlg(const CManagerContext& context, IDatabase& database, std::string optionName, QWidget* parent);

  // False when the setting could not be read (reported); the dialog then
  // ends as cancelled as soon as it is opened.
  bool IsReady() const { return m_ready; }
  bool IsModified() const { return m_modified; }

  int exec() override;
  void open() override;

 protected:
  void OnOK() override;
  void OnCancel() override;

 private:
  void Fill();

  IDatabase& m_database;
  std::string m_optionName;
  bool m_ready = true;
  bool m_modified = false;
};

}  // namespace trevlo
