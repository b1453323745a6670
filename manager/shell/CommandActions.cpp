/*
 * Builds menus, context menus and shortcuts from the language module around one store of QAction
 * objects keyed by command number. Whichever part asks for a command first creates its action, and
 * later requests get the same object, so a caption, shortcut or enabled state set in one place
 * shows in the others. A triggered action emits its number through Triggered.
 */
#include "manager/shell/CommandActions.h"

namespace trevlo {

// "Print the list\nPrint" gives the prompt "Print the list" and the tip "Print"; a string without
// a line break is all prompt, and its tip is empty.
QString CommandPrompt(const CLanguageModule& module, int id) { return module.String(id).section('\n', 0, 0); }

QString CommandTip(const CLanguageModule& module, int id) { return module.String(id).section('\n', 1); }

CCommandActions::CCommandActions(const CLanguageModule& module, QWidget* owner)
    : QObject(owner), m_module(module), m_owner(owner) {}

QAction* CCommandActions::Find(int id) const {
  const auto it = m_actions.find(id);
  return it == m_actions.end() ? nullptr : it->second;
}

QAction* CCommandActions::Action(int id) {
  if (QAction* action = Find(id)) return action;
  auto* action = new QAction(this);
  action->setData(id);
  action->setStatusTip(CommandPrompt(m_module, id));
  const QString tip = CommandTip(m_module, id);
  // With no tip set, Qt derives the tooltip from the action's text.
  if (!tip.isEmpty()) action->setToolTip(tip);
  connect(action, &QAction::triggered, this, [this, id] { emit Triggered(id); });
  m_actions[id] = action;
  return action;
}

void CCommandActions::AddItems(QMenu* menu, const std::vector<CMenuItem>& items) {
  for (const CMenuItem& item : items) {
    if (item.separator) {
      menu->addSeparator();
    } else if (item.IsPopup()) {
      AddItems(menu->addMenu(item.text), item.items);
    } else {
      QAction* action = Action(item.id);
      // The caption; the shortcut after the tab comes from the accelerators.
      action->setText(item.text.section('\t', 0, 0));
      menu->addAction(action);
    }
  }
}

void CCommandActions::FillMenuBar(QMenuBar* bar, int id) {
  for (const CMenuItem& popup : m_module.Menu(id)) {
    if (!popup.IsPopup()) continue;
    AddItems(bar->addMenu(popup.text), popup.items);
  }
}

QMenu* CCommandActions::PopupMenu(int id, int popup, QWidget* parent) {
  const std::vector<CMenuItem> popups = m_module.Menu(id);
  if (popup < 0 || popup >= static_cast<int>(popups.size())) return nullptr;
  // The menu belongs to parent, but its command actions belong to this object and outlive it.
  auto* menu = new QMenu(parent);
  AddItems(menu, popups[static_cast<size_t>(popup)].items);
  return menu;
}

void CCommandActions::AddAccelerators(int id) {
  // Keys are gathered per command first, because setShortcuts replaces the whole list and a second
  // key would drop the first.
  std::map<int, QList<QKeySequence>> keys;
  for (const CAccelerator& accelerator : m_module.Accelerators(id)) keys[accelerator.id].append(accelerator.key);
  for (const auto& [command, sequences] : keys) {
    // Has to be asked before Action, which creates the missing entry.
    const bool inMenu = Find(command) != nullptr;
    QAction* action = Action(command);
    action->setShortcuts(sequences);
    action->setShortcutContext(Qt::WindowShortcut);
    if (!inMenu) m_owner->addAction(action);
  }
}

}  // namespace trevlo
