/*
 * Decides which context menu commands an access level may use in the tree or the list, and sets
 * the enabled state of a menu's items to match. The rules are lists of refused commands, so a new
 * command is allowed to every known level until it is added to them.
 */
#include "manager/shell/ContextMenuRights.h"

#include <QAction>
#include <QMenu>
#include <algorithm>
#include <initializer_list>

#include "manager/document/AccessLevel.h"
#include "manager/shell/CommandIds.h"

namespace trevlo {
namespace {

bool In(std::initializer_list<int> ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

}  // namespace

bool IsContextCommandAllowed(MenuOwner owner, int level, int id) {
  // An unknown level is refused every command, before any list is looked at.
  if (!IsKnownLevel(level)) return false;
  if (level == kLevelAdministrator) return true;
  if (level == kLevelManager)
    return owner == MenuOwner::Tree
               ? !In({kCmdAddOperator, kCmdDeleteOperators, kCmdDeleteDevices}, id)
               : !In({kCmdModifyConfigOption, kCmdAddOperator, kCmdDeleteOperators, kCmdDeleteDevices}, id);
  if (owner == MenuOwner::Tree)
    return !In({kCmdClearAccessLog, kCmdAddVendor, kCmdDeleteVendors, kCmdModifyVendor, kCmdAddApplication,
                kCmdModifyApplication, kCmdDeleteApplications, kCmdAddLicences, kCmdModifyLicence, kCmdDeleteLicences,
                kCmdAddOperator, kCmdDeleteOperators, kCmdDeleteDevices, kCmdForceInventory},
               id);
  // The range takes in 801 to 812, so renumbering commands changes rights. For instance, 811 is
  // refused here but allowed in the tree.
  return !((id >= kCmdClearAccessLog && id <= kCmdAddOperator) ||
           In({kCmdDeleteOperators, kCmdAddFoundFileAsApplication, kCmdDeleteDevices, kCmdForceInventory,
               kCmdAddLicencesForApplication, kCmdRemoteControl},
              id));
}

void ApplyContextMenuRights(QMenu& menu, MenuOwner owner, int level) {
  for (QAction* action : menu.actions()) {
    // The entry that opens a sub-menu keeps its state; only the commands inside are judged.
    if (action->menu()) ApplyContextMenuRights(*action->menu(), owner, level);
    else if (!action->isSeparator()) action->setEnabled(IsContextCommandAllowed(owner, level, action->data().toInt()));
  }
}

}  // namespace trevlo
