#include "History.h"

#include <algorithm>
#include <chrono>
#include <unordered_map>
#include <unordered_set>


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
      changes.push_back(Entry(after, table, ChangeKind::Added, key));
      continue;
    }
    for (const char* column : compared.values) {
      std::string was = ValueText(table, column, found->second), is = ValueText(table, column, &row);
      if (was == is) continue;
      CHistoryEntry entry = Entry(after, table, ChangeKind::Changed, key + ": " + column);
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
    changes.push_back(Entry(after, table, ChangeKind::Removed, std::move(key)));
  }
}

// The found files, compared without going through the description: a
// computer holds thousands, and the update must stay as fast as it was. A
// file is its folder and name; its catalog entry and version are compared.
std::string FileKey(const CAppResult& file) {
  std::string key;
  key.reserve(file.Filepath.size() + file.Filename.size());
  return key.append(file.Filepath).append(file.Filename);
}

bool SameFile(const CAppResult& a, const CAppResult& b) {
  return a.Filepath == b.Filepath && a.Filename == b.Filename && a.AppID == b.AppID && a.Fileversion == b.Fileversion;
}

void CompareFiles(const std::vector<CAppResult>& before, const std::vector<CAppResult>& now, const CComputer& after,
                  std::vector<CHistoryEntry>& changes) {
  // The scan finds the files in the order it found them the time before,
  // and the rows come back in the order they were written: an inventory
  // that changed nothing is told at once.
  if (before.size() == now.size() && std::equal(before.begin(), before.end(), now.begin(), SameFile)) return;
  const CTable& table = ResultsTable();
  std::unordered_map<std::string, const CAppResult*> old;
  old.reserve(before.size());
  for (const CAppResult& file : before) old.emplace(FileKey(file), &file);
  std::unordered_set<std::string> seen;
  seen.reserve(now.size());
  const auto add = [&](ChangeKind kind, const CAppResult& file, std::string item, std::string was, std::string is) {
    CHistoryEntry entry = Entry(after, table, kind, std::move(item));
    entry.AppID = file.AppID;
    entry.Before = std::move(was);
    entry.After = std::move(is);
    changes.push_back(std::move(entry));
  };
  for (const CAppResult& file : now) {
    auto [at, fresh] = seen.insert(FileKey(file));
    if (!fresh) continue;
    const std::string& key = *at;
    const auto found = old.find(key);
    if (found == old.end()) {
      add(ChangeKind::Added, file, key, {}, {});
      continue;
    }
    const CAppResult& was = *found->second;
    if (was.AppID != file.AppID)
      add(ChangeKind::Changed, file, key + ": AppID", std::to_string(was.AppID), std::to_string(file.AppID));
    if (was.Fileversion != file.Fileversion)
      add(ChangeKind::Changed, file, key + ": Fileversion", was.Fileversion, file.Fileversion);
  }
  std::unordered_set<std::string> removed;
  for (const CAppResult& file : before) {
    std::string key = FileKey(file);
    if (seen.count(key) || !removed.insert(key).second) continue;
    add(ChangeKind::Removed, file, std::move(key), {}, {});
  }
}

}  // namespace

void EnsureHistoryTable(IDatabase& db) {
  // A read tells whether the table is there without taking the write lock
  // every program's start would otherwise wait for.
  try {
    db.OpenRecordset("SELECT HistoryID FROM History WHERE 1 = 0")->Close();
    return;
  } catch (const CDaoException&) {
  }
  db.BeginTrans();
  try {
    for (const std::string& statement : TableStatements(HistoryTable(), db.Dialect(), true)) db.Execute(statement);
    db.CommitTrans();
  } catch (...) {
    RollbackQuietly(db);
    throw;
  }
}

CHistoryKeeping PrepareHistory(IDatabase& db) {
  EnsureHistoryTable(db);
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
  CompareFiles(before.Results, after.Results, after, changes);
  CompareList(LogicalDrivesTable(), {{"DriveLetter"}, {"Type", "TotalSize", "FileSystem"}}, before.LogicalDrives,
              after.LogicalDrives, after, changes);
  CompareList(GraphicsTable(), {{"AdapterDesc"}, {"Chipset", "Memory"}}, before.Graphics, after.Graphics, after,
              changes);
  CompareList(PrintersTable(), {{"PrinterDesc"}, {"Driver", "Port"}}, before.Printers, after.Printers, after,
              changes);
  CompareList(NetworkTable(), {{"Description", "HWAddr"}, {}}, before.Network, after.Network, after, changes);
  return changes;
}

bool ReadStoredRecord(IDatabase& db, const std::string& id, CComputer& stored) {
  const auto hardware = db.OpenRecordset(SelectSql(HardwareTable()), {T(id)});
  if (hardware->IsEOF()) return false;
  ReadRecord(HardwareTable(), *hardware, stored);
  hardware->Close();
  const std::optional<Date> checked = ParseDate(stored.LastCheckDate);
  if (!checked || *checked == kNeverDate) return false;
  const auto bios = db.OpenRecordset(SelectSql(BiosTable()), {T(id)});
  if (!bios->IsEOF()) ReadRecord(BiosTable(), *bios, stored.BIOS);
  bios->Close();
  return true;
}

void WriteHistory(IDatabase& db, const CHistoryKeeping& keeping, const CComputer* stored, const CComputer& computer) {
  if (!keeping.kept) return;
  if (stored) {
    const std::string insert = InsertSql(HistoryTable(), Writer::Agent);
    for (const CHistoryEntry& change : CompareInventories(*stored, computer))
      db.Execute(insert, InsertValues(HistoryTable(), Writer::Agent, change.MachineID, change));
  }
  if (const std::optional<Date> checked = ParseDate(computer.LastCheckDate)) {
    const Date oldest{std::chrono::sys_days(*checked) - std::chrono::days(keeping.days)};
    db.Execute("DELETE FROM History WHERE ChangeDate < ?", {T(FormatDate(oldest))});
  }
}

}  // namespace trevlo
