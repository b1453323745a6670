// The list's comparisons and its filter's test as the database's own, so that
// a statement orders and filters the lines as the list does in memory:
// the collations LISTTEXT (CompareListText) and LISTADDRESS
// (CompareListAddress), and LISTCONTAINS(text, part), 1 when text holds part
// without regard to case, as the filter box matches a cell.
#pragma once

#include "store/Database.h"

namespace trevlo {

// Adds them to the connection, and has its temporary tables give their
// memory back when dropped; false when its engine cannot take them.
bool AddListFunctions(IDatabase& database);

}  // namespace trevlo
