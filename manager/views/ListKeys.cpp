/*
 * Handles Return, Enter and Delete through an event filter on the list, which sees a key press
 * before the list does. Return and Enter go to RunListDoubleClick; Delete looks up the mode's
 * delete command, checks it against the operator's context menu rights and goes to RunListCommand.
 * Returning true ends the event there, and false lets the list handle it.
 */
#include "manager/views/ListKeys.h"

#include <QEvent>
#include <QKeyEvent>

#include "manager/document/ManagerDoc.h"
#include "manager/shell/CommandIds.h"
#include "manager/shell/ContextMenuRights.h"
#include "manager/views/ListCommands.h"
#include "manager/views/ListView.h"

namespace trevlo {
namespace {

// Takes Return, Enter and Delete (without modifiers, so Shift+Delete stays
// Cut) before the list's own handling of them.
class CListKeyFilter final : public QObject {
 public:
  // The list is the filter's parent and deletes it, so the filter needs no other owner.
  explicit CListKeyFilter(CTrevloInventoryManagerListView& list) : QObject(&list), m_list(list) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &m_list || event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // The keypad's Enter carries KeypadModifier, so that flag alone does not turn a key away.
    if (key->modifiers() & ~Qt::KeypadModifier) return false;
    switch (key->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        if (!m_list.SelectedRows().empty()) RunListDoubleClick(m_list);
        // Taken even with no line selected, so the list's own handling of the key does not run.
        return true;
      case Qt::Key_Delete:
        if (m_list.SelectedRows().empty()) return true;
        // Mode and level are read at each key press, so a change of either counts at once.
        if (const int id = ListDeleteKeyCommand(m_list.Mode(), m_list.Document().AccessLevel()))
          RunListCommand(m_list, id);
        return true;
      default: return false;
    }
  }

 private:
  CTrevloInventoryManagerListView& m_list;
};

}  // namespace

int ListDeleteCommand(int mode) {
  switch (mode) {
    case NodeAllDevices: return kCmdDeleteDevices;
    case NodeVendors: return kCmdDeleteVendors;
    case NodeVendorApps: return kCmdDeleteApplications;
    case NodeVendorLicences: return kCmdDeleteLicences;
    case NodeOperators: return kCmdDeleteOperators;
    default: return 0;
  }
}

int ListDeleteKeyCommand(int mode, int level) {
  const int id = ListDeleteCommand(mode);
  // A mode without a delete command gives 0 before the rights are asked.
  return id && IsContextCommandAllowed(MenuOwner::List, level, id) ? id : 0;
}

void AddListKeys(CTrevloInventoryManagerListView& list) { list.installEventFilter(new CListKeyFilter(list)); }

}  // namespace trevlo
