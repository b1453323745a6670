// A licence bought for an application of the catalog, added or edited
// (dialog 506).
#pragma once

#include <string>

#include "manager/ui/TemplateDialog.h"

namespace trevlo {

class IDatabase;

class CLicenceDlg : public CTemplateDialog {
  Q_OBJECT

 public:
  // licenceId 0: a new licence; vendorId or appId (or both) tell whose.
  CLicenceDlg(const CManagerContext& context, IDatabase& database, long vendorId, long appId, long licenceId,
              QWidget* parent);

  bool IsModified() const { return m_modified; }

 protected:
  void OnOK() override;
  void OnCancel() override;

 private:
  // False when the vendor has no application to licence (told already).
  bool Fill();
  void ReadLicence();
  void Save();

  IDatabase& m_database;
  long m_vendorId;
  long m_appId;
  long m_licenceId;
  std::string m_vendorName;
  bool m_modified = false;
};

}  // namespace trevlo
