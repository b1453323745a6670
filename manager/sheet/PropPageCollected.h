// The device sheet's pages of values the agent collects for Windows machines
// and an operator enters for other devices: BIOS/firmware (520), processors
// and memory (509), operating system (511). Read-only for view-only
// operators and for the agent's kinds.
#pragma once

#include "manager/sheet/PropPage.h"

namespace trevlo {

class CComputerBIOSPropPage final : public CComputerPropPage {
  Q_OBJECT

 public:
  explicit CComputerBIOSPropPage(const CManagerContext& context);
  bool SaveToRecord() override;
  unsigned ModifiedBit() const override;

 protected:
  void OnInitDialog() override;
};

class CComputerHardwarePropPage final : public CComputerPropPage {
  Q_OBJECT

 public:
  explicit CComputerHardwarePropPage(const CManagerContext& context);
  bool SaveToRecord() override;
  unsigned ModifiedBit() const override;

 protected:
  void OnInitDialog() override;
};

class CComputerOSPropPage final : public CComputerPropPage {
  Q_OBJECT

 public:
  explicit CComputerOSPropPage(const CManagerContext& context);
  bool SaveToRecord() override;
  unsigned ModifiedBit() const override;

 protected:
  void OnInitDialog() override;
};

}  // namespace trevlo
