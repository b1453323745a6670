// Trevlo Inventory Manager: the administrator's console over the inventory
// database of its own folder.
#include "manager/ManagerApp.h"

int main(int argc, char** argv) {
  trevlo::CTrevloInventoryManagerApp app(argc, argv);
  if (!app.InitInstance()) return 1;
  return app.Run();
}
