// The real list view of a started document, over its database, at the size
// the list tests read it.
#pragma once

#include <memory>

#include "manager/document/ManagerDoc.h"
#include "manager/views/ListView.h"

namespace trevlo::test {

inline std::unique_ptr<CTrevloInventoryManagerListView> ListViewOf(CTrevloInventoryManagerDoc& document) {
  auto view = std::make_unique<CTrevloInventoryManagerListView>(document, nullptr);
  view->SetDatabase(document.Database());
  view->resize(1200, 600);
  return view;
}

}  // namespace trevlo::test
