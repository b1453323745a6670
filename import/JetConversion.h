// Reading a Jet or ACE database file (the Windows versions' inventory) through
// the mdbtools library into a new SQLite database of the same layout: every
// user table with its columns and values, so that the import reads it as it
// reads any other database.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/Database.h"

namespace trevlo {

// A date the old file holds that cannot be represented (before 1900 or in
// year 9999): left empty in the copy.
struct CJetDateWarning {
  std::string table;
  std::string column;
  long row = 0;  // counted from 1 in the table's order
};

// Copies the Jet or ACE file jetPath into copy, an empty database, in one
// transaction. Yes/No columns become booleans, dates "%Y-%m-%d %H:%M:%S",
// time-only values (day 0) "%H:%M:%S", text UTF-8. Raises CDaoException
// when the file cannot be read whole (damaged or truncated); nothing is
// written to copy then.
std::vector<CJetDateWarning> ConvertJetFile(const std::string& jetPath, IDatabase& copy);

// The text of a Jet date (days since 1899-12-30, the fraction the time of
// day); nothing when it cannot be represented.
std::optional<std::string> JetDateText(double days);

}  // namespace trevlo
