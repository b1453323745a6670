// What each access level may not do from the tree's and the list's context
// menus: the items are disabled right after the menu is loaded.
#pragma once

class QMenu;

namespace trevlo {

enum class MenuOwner { Tree, List };

// True when the command stays enabled in that pane's menus for the level.
bool IsContextCommandAllowed(MenuOwner owner, int level, int id);
// Disables the items of menu (and its sub-menus) the level may not use.
void ApplyContextMenuRights(QMenu& menu, MenuOwner owner, int level);

}  // namespace trevlo
