#include "manager/ListPrinter.h"

// Placeholder until printing lands.
namespace trevlo {

void RunPrintCommand(PrintAction, CTrevloInventoryManagerDoc&, CTrevloInventoryManagerListView&, QPrinter&, QWidget*) {}

}  // namespace trevlo
