// The device sheet's Tools page (526): remote control of the device, and
// deleting it or forcing its next inventory, which end the sheet for the
// caller to carry out.
#pragma once

#include "manager/sheet/PropPage.h"

namespace trevlo {

class IProgramLauncher;

class CComputerToolsPropPage final : public CComputerPropPage {
  Q_OBJECT

 public:
  CComputerToolsPropPage(const CManagerContext& context, IProgramLauncher& launcher);

 protected:
  void OnInitDialog() override;

 private:
  void OnRemoteControl();
  // Asks question; on Yes the sheet ends with result.
  void EndIfConfirmed(int question, int result);

  IProgramLauncher& m_launcher;
};

}  // namespace trevlo
