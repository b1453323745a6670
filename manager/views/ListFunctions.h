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

// The parts of a large list's statements that differ between an engine that
// took the list's functions (SQLite) and one that cannot take them (a
// server), which gets standard SQL of the same meaning.
struct CListSql {
  // A number cell's value (0 when it holds no integer) and a text cell's
  // (empty when null), as the list reads them.
  std::string (*number)(const std::string& cell);
  std::string (*text)(const std::string& cell);
  // A condition true when the text cell holds part (a parameter marker)
  // without regard to case.
  std::string (*contains)(const std::string& cell, const std::string& part);
  // The rows of the keys given as n parameters, in their order: columns
  // of from, whose key is key.
  std::string (*page)(const std::string& columns, const std::string& from, const std::string& key, size_t n);
  // The statement with each "Table.rowid" (a table's row number, which the
  // access logs, a table without a key, are read and ordered by) in the
  // engine's form.
  std::string (*rows)(const std::string& sql);
  // Gives the connection's cached pages back; null when there is nothing
  // to ask.
  const char* release;
};

// The list's functions added to the connection where its engine takes them
// (AddListFunctions), and the statements' forms that follow.
const CListSql& PrepareListSql(IDatabase& database);

}  // namespace trevlo
