// What the list does on a double-click, a right-click and the commands of its
// context menus (800 to 822), on the lines selected in the mode shown.
#pragma once

#include <QPoint>

namespace trevlo {

class CTrevloInventoryManagerListView;

// Runs the command the mode gives a double-click (nothing in most modes).
void RunListDoubleClick(CTrevloInventoryManagerListView& list);
// Opens the mode's context menu at globalPos; its actions call RunListCommand.
void ShowListContextMenu(CTrevloInventoryManagerListView& list, const QPoint& globalPos);
// Runs command id (800 to 822) on the list's selected lines.
void RunListCommand(CTrevloInventoryManagerListView& list, int id);

}  // namespace trevlo
