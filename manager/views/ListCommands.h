// What the list does on a double-click, a right-click and the commands of its
// context menus (800 to 822), on the lines selected in the mode shown.
#pragma once

#include <QPoint>

class QMenu;

namespace trevlo {

class CTrevloInventoryManagerListView;

// Runs the command the mode gives a double-click (nothing in most modes).
void RunListDoubleClick(CTrevloInventoryManagerListView& list);
// Opens the mode's context menu at globalPos; its actions call RunListCommand.
void ShowListContextMenu(CTrevloInventoryManagerListView& list, const QPoint& globalPos);
// Runs command id (800 to 822) on the list's selected lines.
void RunListCommand(CTrevloInventoryManagerListView& list, int id);

// The command a double-click runs in mode for an operator of level; 0 for none.
int ListDoubleClickCommand(int mode, int level);
// The context menu of mode; 0 for a mode without one.
int ListContextMenuOf(int mode);
// The mode's context menu with the operator's rights applied, each action
// running its command on list; owned by the caller, null for a mode without one.
QMenu* ListContextMenu(CTrevloInventoryManagerListView& list);

}  // namespace trevlo
