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
void EnsureHistoryTable(IDatabase& db);

// The History table made sure of and the HistoryDays setting read (the
// default when the Config row is missing); not kept when the setting is 0
// or less. Raises the engine's error.
CHistoryKeeping PrepareHistory(IDatabase& db);

// What after changed against before, in the order: Hardware values, BIOS
// values, found files, drives, display adapters, printers, network
// adapters; each entry dated after.LastCheckDate. Only the values that tell
// a part or a program apart are compared (not free space, addresses or the
// measured processor speed, which change at every run).
std::vector<CHistoryEntry> CompareInventories(const CComputer& before, const CComputer& after);

// The computer's Hardware and BIOS rows as stored, read before the update
// replaces them (the store reads its lists as it replaces them). False when it has none yet, or was entered by hand and
// never inventoried: nothing is compared then.
bool ReadStoredRecord(IDatabase& db, const std::string& machineID, CComputer& stored);

// In the caller's transaction, after the update: when compared, an entry for
// each change of computer against stored; then the entries (of every
// computer) older than keeping.days before the computer's check date are
// removed.
void WriteHistory(IDatabase& db, const CHistoryKeeping& keeping, const CComputer* stored, const CComputer& computer);

}  // namespace trevlo
