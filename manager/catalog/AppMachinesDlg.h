// The devices on which an application is found (dialog 525); read-only.
#pragma once

#include "manager/document/CatalogData.h"
#include "manager/ui/TemplateDialog.h"

namespace trevlo {

class CAppMachinesDlg : public CTemplateDialog {
  Q_OBJECT

 public:
  CAppMachinesDlg(const CManagerContext& context, const CCatalogData& catalog, long appId, QWidget* parent);

 protected:
  // The dialog only shows: it always ends as cancelled.
  void OnOK() override { EndCancel(); }
};

}  // namespace trevlo
