// The device sheet's History page (535): what each inventory changed on the
// computer, newest first, as the Recent changes list shows it.
#pragma once

#include "manager/sheet/PropPageLists.h"
#include "manager/views/ListChanges.h"

namespace trevlo {

class CComputerHistoryPropPage final : public CComputerListPropPage {
  Q_OBJECT

 public:
  explicit CComputerHistoryPropPage(const CManagerContext& context);

 protected:
  QList<QStringList> Lines(IDatabase& database, const std::string& device) override;

 private:
  CChangeTexts m_texts;
};

}  // namespace trevlo
