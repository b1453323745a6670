// The operator dialog (505): adds an operator or edits a profile. A stored
// password is never shown: when editing, an empty password pair keeps it; a
// new one is stored as a salted hash.
#pragma once

#include <string>

#include "manager/document/Operators.h"
#include "manager/ui/TemplateDialog.h"

namespace trevlo {

class COperatorDlg final : public CTemplateDialog {
 public:
  // operatorId: the operator to edit, empty to add one; administrator: the
  // logged-in operator may change identifiers and levels.
  COperatorDlg(const CManagerContext& context, COperators operators, std::string operatorId, bool administrator,
               QWidget* parent);

  bool IsModified() const { return m_modified; }

 protected:
  void OnOK() override;
  void OnCancel() override;

 private:
  void Fill();
  void Save();
  // The text of edit id, double quotes replaced by apostrophes.
  std::string Typed(int id) const;

  COperators m_operators;
  std::string m_operatorId;
  bool m_modified = false;
};

}  // namespace trevlo
