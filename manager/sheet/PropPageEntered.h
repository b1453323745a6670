// The device sheet's pages of what only an operator enters, for every kind:
// manufacturer (519), warranty (521) and comments (522). Read-only for
// view-only operators.
#pragma once

#include "manager/sheet/PropPage.h"

namespace trevlo {

class CComputerManufacturerPropPage final : public CComputerPropPage {
  Q_OBJECT

 public:
  explicit CComputerManufacturerPropPage(const CManagerContext& context);
  bool SaveToRecord() override;
  unsigned ModifiedBit() const override;

 protected:
  void OnInitDialog() override;
};

class CComputerWarantyPropPage final : public CComputerPropPage {
  Q_OBJECT

 public:
  explicit CComputerWarantyPropPage(const CManagerContext& context);
  bool SaveToRecord() override;
  unsigned ModifiedBit() const override;

 protected:
  void OnInitDialog() override;
};

class CComputerCommentsPropPage final : public CComputerPropPage {
  Q_OBJECT

 public:
  explicit CComputerCommentsPropPage(const CManagerContext& context);
  bool SaveToRecord() override;
  unsigned ModifiedBit() const override;

 protected:
  void OnInitDialog() override;
};

}  // namespace trevlo
