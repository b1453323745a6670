#include "manager/ListCommands.h"

#include "manager/ListView.h"

namespace trevlo {

// Placeholders until the commands land.
void RunListDoubleClick(CTrevloInventoryManagerListView&) {}
void ShowListContextMenu(CTrevloInventoryManagerListView&, const QPoint&) {}
void RunListCommand(CTrevloInventoryManagerListView&, int) {}

}  // namespace trevlo
