// The inventory history: what an inventory changed on its computer against
// the rows stored before it. The database store compares and writes in the
// inventory's own transaction, so a failed update leaves no entry; the
// first inventory of a computer records none.
#pragma once

#include <string>
#include <vector>

#include "store/Database.h"
#include "store/Schema.h"
#include "store/Tables.h"

namespace trevlo {

inline constexpr const char* kHistoryDaysSetting = "HistoryDays";
inline constexpr int kDefaultHistoryDays = 365;

// Whether and how long the history is kept on one database.
struct CHistoryKeeping {
  bool kept = false;
  int days = kDefaultHistoryDays;
};

// Adds the History table and its indexes to a database laid before it
// existed (a no-op where it is there). The engine's error when it cannot.
void EnsureHistoryTable(IDatabase& db, const ISqlDialect& dialect = SqliteDialect());

// The History table made sure of and the HistoryDays setting read (the
// default when the Config row is missing); not kept when the setting is 0
// or less. Raises the engine's error.
CHistoryKeeping PrepareHistory(IDatabase& db, const ISqlDialect& dialect = SqliteDialect());

// What after changed against before, in the order: Hardware values, BIOS
// values, found files, drives, display adapters, printers, network
// adapters; each entry dated after.LastCheckDate. Only the values that tell
// a part or a program apart are compared (not free space, addresses or the
// measured processor speed, which change at every run).
std::vector<CHistoryEntry> CompareInventories(const CComputer& before, const CComputer& after);

// The computer's inventory as stored: its Hardware and BIOS rows and its
// five lists. False when it has none yet, or was entered by hand and never
// inventoried.
bool ReadStoredInventory(IDatabase& db, const std::string& machineID, CComputer& computer);

// In the caller's transaction: compares the computer with its stored rows,
// adds an entry for each change, and removes the entries (of every
// computer) older than keeping.days before the computer's check date.
void RecordHistory(IDatabase& db, const CHistoryKeeping& keeping, const CComputer& computer);

}  // namespace trevlo
