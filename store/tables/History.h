// History: one row per change an inventory found against the one before on
// the same computer, written in the inventory's own transaction. A store
// laid before this table existed works without it until a program that
// writes opens it and adds it (EnsureHistoryTable, store/History.h).
#pragma once

#include <cstdint>
#include <string>

#include "store/TableDescription.h"

namespace trevlo {

// What happened to the item: it appeared, vanished, or one of its values
// changed (Before and After hold them).
enum class ChangeKind : int32_t { Added = 1, Removed = 2, Changed = 3 };

struct CHistoryEntry {
  std::string MachineID;
  std::string ChangeDate;  // the inventory's check date, "%Y-%m-%d"
  int32_t Kind = 0;        // ChangeKind
  std::string Area;        // the table the item is in: Results, LogicalDrives, ..., Hardware, BIOS
  int32_t AppID = 0;       // the catalog entry of a found file; 0 elsewhere
  std::string Item;        // the item: a found file's path and name, a drive, an adapter, a value's column
  std::string Before;      // the value that changed, before and after; empty when added or removed
  std::string After;

  bool operator==(const CHistoryEntry&) const = default;
};

inline const CTableOf<CHistoryEntry>& HistoryTable() {
  using enum ColumnType;
  static const CTableOf<CHistoryEntry> table{{
      .name = "History",
      .columns =
          {
              Unmapped("HistoryID", Counter),
              Mapped<&CHistoryEntry::MachineID>("MachineID", Text, kDeviceKey).NotNull(),
              Mapped<&CHistoryEntry::ChangeDate>("ChangeDate", Text).NotNull(),
              Mapped<&CHistoryEntry::Kind>("Kind", Long),
              Mapped<&CHistoryEntry::Area>("Area", Text),
              Mapped<&CHistoryEntry::AppID>("AppID", Long),
              Mapped<&CHistoryEntry::Item>("Item", Text),
              Mapped<&CHistoryEntry::Before>("Before", Text),
              Mapped<&CHistoryEntry::After>("After", Text),
          },
      // A computer's page reads by device, the recent changes and the
      // retention by date.
      .indexes = {{"HistoryMachine", {"MachineID", "ChangeDate"}}, {"HistoryDate", {"ChangeDate"}}},
      .comment = "What each inventory changed on its computer against the one before, kept for HistoryDays days.",
      .optional = true,
  }};
  return table;
}

}  // namespace trevlo
