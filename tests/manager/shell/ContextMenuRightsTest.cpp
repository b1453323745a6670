// The context menus of the two panes, as the language module gives them,
// with the items each level may not use disabled.
#include <gtest/gtest.h>

#include <QMenu>
#include <set>

#include "manager/shell/CommandActions.h"
#include "manager/shell/ContextMenuRights.h"
#include "tests/manager/support/ManagerFixture.h"

namespace trevlo {
namespace {

std::set<int> Disabled(int menuId, MenuOwner owner, int level) {
  QWidget window;
  CCommandActions commands(test::Module(), &window);
  std::unique_ptr<QMenu> menu(commands.PopupMenu(menuId, 0, &window));
  EXPECT_NE(menu, nullptr) << menuId;
  if (!menu) return {};
  ApplyContextMenuRights(*menu, owner, level);
  std::set<int> disabled;
  for (QAction* action : menu->actions())
    if (!action->isSeparator() && !action->isEnabled()) disabled.insert(action->data().toInt());
  return disabled;
}

TEST(ContextMenuRights, EachLevelLosesItsItems) {
  const struct {
    int menu;
    MenuOwner owner;
    int level;
    std::set<int> disabled;
  } cases[] = {
      {602, MenuOwner::Tree, 2, {}},
      {602, MenuOwner::Tree, 1, {816}},
      {602, MenuOwner::Tree, 0, {816}},           // 800 and 820 stay for everyone
      {605, MenuOwner::Tree, 1, {}},
      {605, MenuOwner::Tree, 0, {805, 808, 804, 803}},
      {608, MenuOwner::Tree, 1, {812}},
      {609, MenuOwner::List, 1, {816}},           // remote control and force inventory stay
      {609, MenuOwner::List, 0, {816, 817, 822}},
      {614, MenuOwner::List, 1, {812, 814}},      // an operator always edits his own profile (813)
      {614, MenuOwner::List, 0, {812, 814}},
      {615, MenuOwner::List, 1, {811}},
      {616, MenuOwner::List, 0, {815}},
      {617, MenuOwner::List, 0, {819}},           // 818 stays
      {618, MenuOwner::List, 0, {}},
      {613, MenuOwner::List, 0, {808, 809, 810}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Disabled(c.menu, c.owner, c.level), c.disabled) << "menu " << c.menu << " level " << c.level;
}

TEST(ContextMenuRights, AnUnknownLevelHasNoItemAtAll) {
  QWidget window;
  CCommandActions commands(test::Module(), &window);
  for (const auto& [menuId, owner] : {std::pair{602, MenuOwner::Tree}, std::pair{605, MenuOwner::Tree},
                                      std::pair{608, MenuOwner::Tree}, std::pair{609, MenuOwner::List},
                                      std::pair{613, MenuOwner::List}, std::pair{614, MenuOwner::List},
                                      std::pair{617, MenuOwner::List}, std::pair{618, MenuOwner::List}}) {
    std::unique_ptr<QMenu> menu(commands.PopupMenu(menuId, 0, &window));
    ASSERT_NE(menu, nullptr) << menuId;
    std::set<int> all;
    for (QAction* action : menu->actions())
      if (!action->isSeparator()) all.insert(action->data().toInt());
    ASSERT_FALSE(all.empty()) << menuId;
    for (int level : {3, 7, -1}) EXPECT_EQ(Disabled(menuId, owner, level), all) << "menu " << menuId << " level " << level;
  }
}

}  // namespace
}  // namespace trevlo
