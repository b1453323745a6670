// The device sheet's General page (512): identifier, kind, the device it is
// connected to in the network map, description, IP address and the last
// inventory's date, duration and user.
#pragma once

#include "manager/sheet/PropPage.h"

namespace trevlo {

class CComputerGeneralPropPage final : public CComputerPropPage {
  Q_OBJECT

 public:
  explicit CComputerGeneralPropPage(const CManagerContext& context);

  void OnSetActive() override;
  // Refuses an empty identifier (1009) and, in the wizard, one the database
  // holds already (1010); fails silently without a kind or a link entry.
  bool SaveToRecord() override;
  unsigned ModifiedBit() const override;

 protected:
  void OnInitDialog() override;

 private:
  void FillLinks();
  void OnKindChanged();
  void Warn(int stringId);
};

}  // namespace trevlo
