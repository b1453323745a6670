// The context menus of the two panes, as the language module gives them,
// with the items each level may not use disabled.
#include <gtest/gtest.h>

#include <QMenu>
#include <set>

#include "manager/shell/CommandActions.h"
#include "manager/shell/CommandIds.h"
#include "manager/shell/ContextMenuRights.h"
#include "tests/manager/support/ManagerFixture.h"

namespace trevlo {
namespace {

// Takes a popup menu from the language module, applies the rights of one level to it and compares
// the ids of the commands left disabled with the expected set. Disabled builds its own window,
// commands and menu on each call, so no case sees the marks left by the one before. The first test
// feeds it a table of levels 0 to 2, and the second gives it levels outside that range and expects
// every command of the menu to be disabled.
std::set<int> Disabled(int menuId, MenuOwner owner, int level) {
  QWidget window;
  CCommandActions commands(test::Module(), &window);
  // Declared last, so the menu is destroyed before the commands and the window it was made with.
  // If the window went first and owned the menu, the menu would be deleted twice.
  std::unique_ptr<QMenu> menu(commands.PopupMenu(menuId, 0, &window));
  // ASSERT_NE cannot be used in a function that returns a value, so the null menu is recorded here
  // and the next line leaves by hand.
  EXPECT_NE(menu, nullptr) << menuId;
  if (!menu) return {};
  ApplyContextMenuRights(*menu, owner, level);
  std::set<int> disabled;
  // Separators are skipped because one without data would enter the set as id 0.
  for (QAction* action : menu->actions())
    if (!action->isSeparator() && !action->isEnabled()) disabled.insert(action->data().toInt());
  return disabled;
}

TEST(ContextMenuRights, EachLevelLosesItsItems) {
  const struct {
    int menu;
    MenuOwner owner;
    int level;
    // The sets are compared whole: an item disabled too many fails the case just as one too few
    // does, and {} means that the full menu stays usable.
    std::set<int> disabled;
  } cases[] = {
      {kMenuDevice, MenuOwner::Tree, 2, {}},
      {kMenuDevice, MenuOwner::Tree, 1, {kCmdDeleteDevices}},
      {kMenuDevice, MenuOwner::Tree, 0, {kCmdDeleteDevices}},  // properties and add stay for everyone
      {kMenuVendor, MenuOwner::Tree, 1, {}},
      {kMenuVendor, MenuOwner::Tree, 0, {kCmdAddApplication, kCmdAddLicences, kCmdModifyVendor, kCmdDeleteVendors}},
      {kMenuOperators, MenuOwner::Tree, 1, {kCmdAddOperator}},
      {kMenuListDevices, MenuOwner::List, 1, {kCmdDeleteDevices}},  // remote control and force inventory stay
      {kMenuListDevices, MenuOwner::List, 0, {kCmdDeleteDevices, kCmdForceInventory, kCmdRemoteControl}},
      // an operator always edits his own profile
      {kMenuListOperators, MenuOwner::List, 1, {kCmdAddOperator, kCmdDeleteOperators}},
      {kMenuListOperators, MenuOwner::List, 0, {kCmdAddOperator, kCmdDeleteOperators}},
      {kMenuListSettings, MenuOwner::List, 1, {kCmdModifyConfigOption}},
      {kMenuListSoftware, MenuOwner::List, 0, {kCmdAddFoundFileAsApplication}},
      {kMenuListCompliance, MenuOwner::List, 0, {kCmdAddLicencesForApplication}},  // the licensed devices stay
      {kMenuListSoftwareCount, MenuOwner::List, 0, {}},
      {kMenuListVendorLicences, MenuOwner::List, 0, {kCmdAddLicences, kCmdModifyLicence, kCmdDeleteLicences}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Disabled(c.menu, c.owner, c.level), c.disabled) << "menu " << c.menu << " level " << c.level;
}

TEST(ContextMenuRights, AnUnknownLevelHasNoItemAtAll) {
  QWidget window;
  CCommandActions commands(test::Module(), &window);
  for (const auto& [menuId, owner] :
       {std::pair{kMenuDevice, MenuOwner::Tree}, std::pair{kMenuVendor, MenuOwner::Tree},
        std::pair{kMenuOperators, MenuOwner::Tree}, std::pair{kMenuListDevices, MenuOwner::List},
        std::pair{kMenuListVendorLicences, MenuOwner::List}, std::pair{kMenuListOperators, MenuOwner::List},
        std::pair{kMenuListCompliance, MenuOwner::List}, std::pair{kMenuListSoftwareCount, MenuOwner::List}}) {
    std::unique_ptr<QMenu> menu(commands.PopupMenu(menuId, 0, &window));
    ASSERT_NE(menu, nullptr) << menuId;
    std::set<int> all;
    for (QAction* action : menu->actions())
      if (!action->isSeparator()) all.insert(action->data().toInt());
    // Without this check a menu without commands would pass below, since two empty sets are equal.
    ASSERT_FALSE(all.empty()) << menuId;
    // Both sides of the valid range are tried. The software count menu shows the difference best:
    // level 0 loses nothing there, while 3, 7 and -1 lose all of it.
    for (int level : {3, 7, -1}) EXPECT_EQ(Disabled(menuId, owner, level), all) << "menu " << menuId << " level " << level;
  }
}

}  // namespace
}  // namespace trevlo
