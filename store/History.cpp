#include "History.h"

#include <chrono>
#include <unordered_map>
#include <unordered_set>

#include "store/DeviceRecord.h"

namespace trevlo {

namespace {

CDbValue T(const std::string& text) { return CDbValue::Text(text); }

// The columns of a table that name an item and those whose change counts.
struct CCompared {
  std::vector<const char*> key;
  std::vector<const char*> values;
};

std::string ValueText(const CTable& table, const char* column, const void* record) {
  const CColumn* described = table.Find(column);
  return described && described->Mapped() ? FieldToText(described->read(record)) : std::string();
}

std::string KeyText(const CTable& table, const CCompared& compared, const void* record) {
  std::string key;
  for (const char* column : compared.key) {
    // A found file's folder ends in a separator: its name follows straight.
    if (!key.empty() && key.back() != '/' && key.back() != '\\') key += ' ';
    key += ValueText(table, column, record);
  }
  return key;
}

CHistoryEntry Entry(const CComputer& after, const CTable& table, ChangeKind kind, std::string item) {
  CHistoryEntry entry;
  entry.MachineID = after.MachineID;
  // Dates compare as texts: always "%Y-%m-%d", whatever the line held.
  const std::optional<Date> checked = ParseDate(after.LastCheckDate);
  entry.ChangeDate = checked ? FormatDate(*checked) : after.LastCheckDate;
  entry.Kind = static_cast<int32_t>(kind);
  entry.Area = table.name;
  entry.Item = std::move(item);
  return entry;
}

// The values of one record (the Hardware row, the BIOS block) that changed.
template <typename Record>
void CompareValues(const CTableOf<Record>& table, const std::vector<const char*>& columns, const Record& before,
                   const Record& now, const CComputer& after, std::vector<CHistoryEntry>& changes) {
  for (const char* column : columns) {
    std::string old = ValueText(table, column, &before), current = ValueText(table, column, &now);
    if (old == current) continue;
    CHistoryEntry entry = Entry(after, table, ChangeKind::Changed, column);
    entry.Before = std::move(old);
    entry.After = std::move(current);
    changes.push_back(std::move(entry));
  }
}

int32_t AppOf(const void* record, const CTable& table) {
  return &table == &ResultsTable() ? static_cast<const CAppResult*>(record)->AppID : 0;
}

// The items of a list that appeared, vanished or changed one of their
// compared values; an item listed twice (an adapter with two addresses)
// counts once.
template <typename Entry_>
void CompareList(const CTableOf<Entry_>& table, const CCompared& compared, const std::vector<Entry_>& before,
                 const std::vector<Entry_>& now, const CComputer& after, std::vector<CHistoryEntry>& changes) {
  std::unordered_map<std::string, const Entry_*> old;
  old.reserve(before.size());
  for (const Entry_& row : before) old.emplace(KeyText(table, compared, &row), &row);
  std::unordered_set<std::string> seen;
  seen.reserve(now.size());
  for (const Entry_& row : now) {
    std::string key = KeyText(table, compared, &row);
    if (!seen.insert(key).second) continue;
    const auto found = old.find(key);
    if (found == old.end()) {
      CHistoryEntry entry = Entry(after, table, ChangeKind::Added, key);
      entry.AppID = AppOf(&row, table);
      changes.push_back(std::move(entry));
      continue;
    }
    for (const char* column : compared.values) {
      std::string was = ValueText(table, column, found->second), is = ValueText(table, column, &row);
      if (was == is) continue;
      CHistoryEntry entry = Entry(after, table, ChangeKind::Changed, key + ": " + column);
      entry.AppID = AppOf(&row, table);
      entry.Before = std::move(was);
      entry.After = std::move(is);
      changes.push_back(std::move(entry));
    }
  }
  // What vanished, in the order the stored rows had.
  std::unordered_set<std::string> removed;
  for (const Entry_& row : before) {
    std::string key = KeyText(table, compared, &row);
    if (seen.count(key) || !removed.insert(key).second) continue;
    CHistoryEntry entry = Entry(after, table, ChangeKind::Removed, std::move(key));
    entry.AppID = AppOf(&row, table);
    changes.push_back(std::move(entry));
  }
}

template <typename Entry_>
void ReadList(IDatabase& db, const CTableOf<Entry_>& table, const std::string& id, std::vector<Entry_>& list) {
  db.ReadRows(SelectSql(table), {T(id)}, [&](const IRow& row) {
    Entry_ entry;
    ReadRecord(table, row, entry);
    list.push_back(std::move(entry));
  });
}

}  // namespace

void EnsureHistoryTable(IDatabase& db, const ISqlDialect& dialect) {
  // A read tells whether the table is there without taking the write lock
  // every program's start would otherwise wait for.
  try {
    db.OpenRecordset("SELECT HistoryID FROM History WHERE 1 = 0")->Close();
    return;
  } catch (const CDaoException&) {
  }
  db.BeginTrans();
  try {
    for (const std::string& statement : TableStatements(HistoryTable(), dialect, true)) db.Execute(statement);
    db.CommitTrans();
  } catch (...) {
    try {
      db.Rollback();
    } catch (...) {
    }
    throw;
  }
}

CHistoryKeeping PrepareHistory(IDatabase& db, const ISqlDialect& dialect) {
  EnsureHistoryTable(db, dialect);
  CHistoryKeeping keeping;
  const auto row = db.OpenRecordset("SELECT intValue FROM Config WHERE Name = ?", {T(kHistoryDaysSetting)});
  if (!row->IsEOF()) keeping.days = static_cast<int>(FieldToInt(row->GetField("intValue")));
  keeping.kept = keeping.days > 0;
  return keeping;
}

std::vector<CHistoryEntry> CompareInventories(const CComputer& before, const CComputer& after) {
  std::vector<CHistoryEntry> changes;
  CompareValues(HardwareTable(),
                {"OSName", "OSVersion", "ProcessorType", "NumberOfProcessor", "PhysicalMemory", "PageFileSize"},
                before, after, after, changes);
  CompareValues(BiosTable(),
                {"SystemManufacturer", "SystemModel", "SerialNumber", "BIOSManufacturer", "BIOSVersion", "BIOSDate"},
                before.BIOS, after.BIOS, after, changes);
  CompareList(ResultsTable(), {{"Filepath", "Filename"}, {"AppID", "Fileversion"}}, before.Results, after.Results,
              after, changes);
  CompareList(LogicalDrivesTable(), {{"DriveLetter"}, {"Type", "TotalSize", "FileSystem"}}, before.LogicalDrives,
              after.LogicalDrives, after, changes);
  CompareList(GraphicsTable(), {{"AdapterDesc"}, {"Chipset", "Memory"}}, before.Graphics, after.Graphics, after,
              changes);
  CompareList(PrintersTable(), {{"PrinterDesc"}, {"Driver", "Port"}}, before.Printers, after.Printers, after,
              changes);
  CompareList(NetworkTable(), {{"Description", "HWAddr"}, {}}, before.Network, after.Network, after, changes);
  return changes;
}

bool ReadStoredInventory(IDatabase& db, const std::string& id, CComputer& computer) {
  const auto hardware = db.OpenRecordset(SelectSql(HardwareTable()), {T(id)});
  if (hardware->IsEOF()) return false;
  ReadRecord(HardwareTable(), *hardware, computer);
  hardware->Close();
  const std::optional<Date> checked = ParseDate(computer.LastCheckDate);
  if (!checked || *checked == kNeverDate) return false;
  const auto bios = db.OpenRecordset(SelectSql(BiosTable()), {T(id)});
  if (!bios->IsEOF()) ReadRecord(BiosTable(), *bios, computer.BIOS);
  bios->Close();
  ReadList(db, ResultsTable(), id, computer.Results);
  ReadList(db, LogicalDrivesTable(), id, computer.LogicalDrives);
  ReadList(db, GraphicsTable(), id, computer.Graphics);
  ReadList(db, PrintersTable(), id, computer.Printers);
  ReadList(db, NetworkTable(), id, computer.Network);
  return true;
}

void RecordHistory(IDatabase& db, const CHistoryKeeping& keeping, const CComputer& computer) {
  if (!keeping.kept) return;
  CComputer stored;
  if (ReadStoredInventory(db, computer.MachineID, stored)) {
    const std::string insert = InsertSql(HistoryTable(), Writer::Agent);
    for (const CHistoryEntry& change : CompareInventories(stored, computer))
      db.Execute(insert, InsertValues(HistoryTable(), Writer::Agent, change.MachineID, change));
  }
  if (const std::optional<Date> checked = ParseDate(computer.LastCheckDate)) {
    const Date oldest{std::chrono::sys_days(*checked) - std::chrono::days(keeping.days)};
    db.Execute("DELETE FROM History WHERE ChangeDate < ?", {T(FormatDate(oldest))});
  }
}

}  // namespace trevlo
