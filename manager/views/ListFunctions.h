// The list's comparisons and its filter's test as the database's own, so that
// a statement orders and filters the lines as the list does in memory:
// the collations LISTTEXT (CompareListText) and LISTADDRESS
// (CompareListAddress), LISTCONTAINS(text, part), 1 when text holds part
// without regard to case, as the filter box matches a cell, and LISTKEY(text),
// the bytes ListTextKey gives: a sort by them with the engine's plain
// comparison compares each pair of values once, not at every step.
#pragma once

#include <string>
#include <string_view>

#include "store/Database.h"

namespace trevlo {

// Bytes whose plain (memcmp) order is the order CompareListText gives the
// texts; equal bytes for texts it finds equal.
std::string ListTextKey(std::string_view text);

// Adds them to the connection, and has its temporary tables give their
// memory back when dropped; false when its engine cannot take them.
bool AddListFunctions(IDatabase& database);

}  // namespace trevlo
