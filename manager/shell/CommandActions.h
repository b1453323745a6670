// One QAction per command number, shared by the menus, the toolbar and the
// accelerators of a window, with the caption of its menu item and the
// prompt and tip of its string.
#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <functional>
#include <map>
#include <vector>

#include "manager/ui/LanguageModule.h"

namespace trevlo {

class CCommandActions : public QObject {
  Q_OBJECT

 public:
  CCommandActions(const CLanguageModule& module, QWidget* owner);

  // The action of a command, made on first use.
  QAction* Action(int id);
  // The action when it exists; null otherwise.
  QAction* Find(int id) const;
  const std::map<int, QAction*>& All() const { return m_actions; }

  // Fills a menu bar with the popups of menu id.
  void FillMenuBar(QMenuBar* bar, int id);
  // The items of popup `popup` of menu id in a new menu (a context menu).
  QMenu* PopupMenu(int id, int popup, QWidget* parent);
  // Gives the actions the keys of accelerator table id; keys of commands
  // no menu holds become actions of the owner window.
  void AddAccelerators(int id);

 signals:
  void Triggered(int id);

 private:
  void AddItems(QMenu* menu, const std::vector<CMenuItem>& items);

  const CLanguageModule& m_module;
  QWidget* m_owner;
  std::map<int, QAction*> m_actions;
};

// The prompt and the tip of a command's string "prompt\ntip".
QString CommandPrompt(const CLanguageModule& module, int id);
QString CommandTip(const CLanguageModule& module, int id);

}  // namespace trevlo
