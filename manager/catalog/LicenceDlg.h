// A licence bought for an application of the catalog, added or edited
// (dialog 506).
#pragma once

#include <string>

#include "manager/document/CatalogData.h"
#include "manager/ui/TemplateDialog.h"

namespace trevlo {

class CLicenceDlg : public CTemplateDialog {
  Q_OBJECT

 public:
  // licenceId 0: a new licence; vendorId or appId (or both) tell whose.
  CLicenceDlg(const CManagerContext& context, const CCatalogData& catalog, long vendorId, long appId, long licenceId,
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

  CCatalogData m_catalog;
  long m_vendorId;
  long m_appId;
  long m_licenceId;
  std::string m_vendorName;
  bool m_modified = false;
};

}  // namespace trevlo
