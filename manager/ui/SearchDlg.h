// The search dialog (507): the software of one machine, or the machines that
// have (or do not have) a vendor's application or any of them.
#pragma once

#include <string>

#include "manager/document/CatalogData.h"
#include "manager/document/DeviceNames.h"
#include "manager/ui/TemplateDialog.h"

namespace trevlo {

enum SearchMode : int { kSearchMachineSoftware = 0, kSearchMachinesWith = 1, kSearchMachinesWithout = 2 };

// What to search for.
struct CSearchRequest {
  int mode = kSearchMachineSoftware;
  std::string machineId;  // kSearchMachineSoftware
  long vendorId = 0;      // the other modes
  long appId = 0;         // 0: any application of the vendor
};

class CSearchDlg final : public CTemplateDialog {
 public:
  CSearchDlg(const CManagerContext& context, const CCatalogData& catalog, const CDeviceNames& devices,
             QWidget* parent);

  // The choice made; valid after OK.
  const CSearchRequest& Request() const { return m_request; }

 protected:
  void OnOK() override;

 private:
  void Fill(const CDeviceNames& devices);
  // Enables the machine list or the vendor and application lists.
  void ChooseMode(bool byMachine);
  // The selected vendor's applications into the application list.
  void FillApplications();

  CCatalogData m_catalog;
  CSearchRequest m_request;
};

}  // namespace trevlo
