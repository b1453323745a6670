// Trevlo Inventory Manager: the administrator's console over the inventory
// database of its own folder.
#include <QApplication>

#include "manager/ManagerApp.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  trevlo::CTrevloInventoryManagerApp manager(trevlo::CTrevloInventoryManagerApp::ProgramOptions());
  if (!manager.InitInstance()) return 1;
  return application.exec();
}
