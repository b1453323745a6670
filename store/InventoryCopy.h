// The move of a whole inventory from one database to another (a file to a
// new server): every table's rows, counters kept, each value converted to
// its column's type as the table descriptions give it, so that what the file
// held loosely ('' in a number or a date, 1 in a yes/no column) goes into a
// server's typed columns. Columns the source lacks (an older layout) stay
// empty. All or nothing: the caller holds the target's transaction, and a row
// the target refuses fails the copy, naming its table.
#pragma once

#include "store/Database.h"
#include "store/TableDescription.h"

namespace trevlo {

// Replaces every row of target's inventory tables by source's.
void CopyInventory(IDatabase& source, IDatabase& target);

// value as a column of that type holds it: an integer from a number or a
// text of digits, a yes/no from a number or TRUE/FALSE, a text of anything;
// null for an empty or unreadable number or date.
CDbValue ValueForColumn(const CColumn& column, const CDbValue& value);

}  // namespace trevlo
