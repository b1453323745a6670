// The list's comparisons and its filter's test as the database's own, so that
// a statement orders and filters the lines as the list does in memory:
// the collations LISTTEXT (CompareListText) and LISTADDRESS
// (CompareListAddress), and LISTCONTAINS(text, part), 1 when text holds part
// without regard to case, as the filter box matches a cell; and the sort key
// of a text, by which a large list's sort orders its lines.
#pragma once

#include <string>
#include <string_view>

#include "store/Database.h"

namespace trevlo {

// Bytes whose plain (memcmp) order is the order CompareListText gives the
// texts; equal bytes for texts it finds equal.
std::string ListTextKey(std::string_view text);

// Adds the collations and the function to the connection, and has it keep
// its temporary tables in temporary files that give their pages back when a
// table is dropped; false when its engine cannot take them.
bool AddListFunctions(IDatabase& database);

}  // namespace trevlo
