// The list's keys: Return runs what a double-click runs (the selected
// device's properties in the device list), Delete the mode's delete command
// on the selected lines, when the operator's level has it in the context menu.
#pragma once

namespace trevlo {

class CTrevloInventoryManagerListView;

// The delete command of mode; 0 for a mode whose lines are not deleted.
int ListDeleteCommand(int mode);
// The command Delete runs in mode for an operator of level; 0 for none.
int ListDeleteKeyCommand(int mode, int level);

// Gives the list its Return and Delete keys.
void AddListKeys(CTrevloInventoryManagerListView& list);

}  // namespace trevlo
