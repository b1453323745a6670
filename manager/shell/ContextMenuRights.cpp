#include "manager/shell/ContextMenuRights.h"

#include <QAction>
#include <QMenu>
#include <algorithm>
#include <initializer_list>

#include "manager/document/AccessLevel.h"

namespace trevlo {
namespace {

bool In(std::initializer_list<int> ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

}  // namespace

bool IsContextCommandAllowed(MenuOwner owner, int level, int id) {
  if (!IsKnownLevel(level)) return false;
  if (level == kLevelAdministrator) return true;
  if (level == kLevelManager) return owner == MenuOwner::Tree ? !In({812, 814, 816}, id) : !In({811, 812, 814, 816}, id);
  if (owner == MenuOwner::Tree) return !In({801, 802, 803, 804, 805, 806, 807, 808, 809, 810, 812, 814, 816, 817}, id);
  return !((id >= 801 && id <= 812) || In({814, 815, 816, 817, 819, 822}, id));
}

void ApplyContextMenuRights(QMenu& menu, MenuOwner owner, int level) {
  for (QAction* action : menu.actions()) {
    if (action->menu()) ApplyContextMenuRights(*action->menu(), owner, level);
    else if (!action->isSeparator()) action->setEnabled(IsContextCommandAllowed(owner, level, action->data().toInt()));
  }
}

}  // namespace trevlo
