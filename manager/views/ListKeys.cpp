#include "manager/views/ListKeys.h"

#include <QAction>

#include "manager/document/ManagerDoc.h"
#include "manager/shell/CommandIds.h"
#include "manager/shell/ContextMenuRights.h"
#include "manager/views/ListCommands.h"
#include "manager/views/ListView.h"

namespace trevlo {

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
  return id && IsContextCommandAllowed(MenuOwner::List, level, id) ? id : 0;
}

void AddListKeys(CTrevloInventoryManagerListView& list) {
  auto* open = new QAction(&list);
  open->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
  open->setShortcutContext(Qt::WidgetShortcut);
  QObject::connect(open, &QAction::triggered, &list, [&list] {
    if (!list.SelectedRows().empty()) RunListDoubleClick(list);
  });
  list.addAction(open);

  auto* remove = new QAction(&list);
  remove->setShortcut(QKeySequence(QKeySequence::Delete));
  remove->setShortcutContext(Qt::WidgetShortcut);
  QObject::connect(remove, &QAction::triggered, &list, [&list] {
    if (list.SelectedRows().empty()) return;
    if (const int id = ListDeleteKeyCommand(list.Mode(), list.Document().AccessLevel())) RunListCommand(list, id);
  });
  list.addAction(remove);
}

}  // namespace trevlo
