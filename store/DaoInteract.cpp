#include "DaoInteract.h"

#include <concepts>

#include "platform/TextUtil.h"
#include "store/DeviceRecord.h"
#include "store/LoggingFailures.h"

namespace trevlo {

namespace {

// Runs a store step, turning what it throws into its failure line.
template <typename Body, typename Result = std::invoke_result_t<Body&>>
Result LoggingFailures(IDebugLog& log, Body&& body, Result failed = Result(), const char* tail = "") {
  return LoggingFailures<CDaoException>(log, "DAO", body, failed, tail);
}

void ThrowIfClosed(const IDatabase* database) {
  if (!database || !database->IsOpen()) throw CDaoException(0, "The database is closed.");
}

CDbValue T(const std::string& text) { return CDbValue::Text(text); }

}  // namespace

bool CDaoInteract::Open(const std::string& folder) {
  m_folder = folder;
  Close();
  try {
    m_owned = m_engine.OpenDatabase(StoreLocationOf(folder), false, false);
    // The store is opened to write: a database it can only read counts as
    // not opened, so that the agent writes to the CSV tree instead.
    if (!m_owned->IsWritable()) {
      Close();
      return false;
    }
    m_database = m_owned.get();
    PrepareHistory();
    return true;
  } catch (...) {
    m_owned.reset();
    m_database = nullptr;
    return false;
  }
}

void CDaoInteract::Attach(IDatabase& database) {
  Close();
  m_database = &database;
  PrepareHistory();
}

// A store that cannot take the History table (another program holds the
// write lock past the wait) is written without history this time.
void CDaoInteract::PrepareHistory() {
  m_history = CHistoryKeeping();
  try {
    m_history = trevlo::PrepareHistory(*m_database);
  } catch (...) {
    m_log.Write("The inventory history cannot be kept in DAO database: the History table could not be prepared.\n");
  }
}

void CDaoInteract::Close() {
  if (m_owned) m_owned->Close();
  m_owned.reset();
  m_database = nullptr;
}

bool CDaoInteract::LoadSettings() {
  m_log.Write("Loading Trevlo Inventory Settings from DAO Database...");
  return LoggingFailures(m_log, [&] {
    ThrowIfClosed(m_database);
    const auto rows = m_database->OpenRecordset("SELECT Name, intValue, textValue FROM Config ORDER BY Name;");
    for (; !rows->IsEOF(); rows->MoveNext())
      ApplySettingRow(FieldToText(rows->GetField("Name")), FieldToInt(rows->GetField("intValue")),
                      FieldToText(rows->GetField("textValue")));
    rows->Close();
    m_log.Write("OK.\n");
    return true;
  });
}

Date CDaoInteract::GetLastInventoryDate(const std::string& machineID) {
  m_log.Write("\tLoading Last Inventory Date from DAO Database...");
  return LoggingFailures(
      m_log,
      [&] {
        ThrowIfClosed(m_database);
        const auto rows = m_database->OpenRecordset("SELECT DISTINCT LastCheckDate FROM Hardware WHERE MachineID = ?;",
                                                    {T(machineID)});
        if (rows->IsEOF()) return kNeverDate;
        const std::optional<Date> date = ParseDate(FieldToText(rows->GetField("LastCheckDate")));
        if (!date) {
          m_log.Write("Failed because bad date format ! Using 1900-1-1 as Last Inventory Date.\n");
          return kNeverDate;
        }
        m_log.Write("OK.\n");
        return *date;
      },
      kNeverDate, " Using 1900-1-1 as Last Inventory Date.");
}

bool CDaoInteract::LoadApplications(CApplicationList& list) {
  m_log.Write("Loading Trevlo Inventory Softwares Settings from DAO database...");
  return LoggingFailures(m_log, [&] {
    ThrowIfClosed(m_database);
    // The catalog is built from the rows as they are read: a catalog of
    // 100,000 entries is never held twice.
    ReadCatalog(*m_database, [&](CApplication&& app) { ApplyCatalogRow(list, std::move(app)); });
    m_log.Write("OK.\n");
    return true;
  });
}

// Insert first; a row that exists already (the insert refused) is updated.
bool CDaoInteract::UpdateHardware(const CComputer& c) {
  m_log.Write("\tUpdate Hardware informations to DAO database...");
  return LoggingFailures(m_log, [&] {
    InsertOrUpdate(*m_database, HardwareTable(), Writer::Agent, c.MachineID, c);
    m_log.Write("OK.\n");
    return true;
  });
}

// The stored record the new one is compared with; its lists are read as the
// update replaces them.
bool CDaoInteract::ReadStoredRecord(const CComputer& c) {
  m_stored = CComputer();
  m_compared = false;
  if (!m_history.kept) return true;
  return LoggingFailures(m_log, [&] {
    m_compared = trevlo::ReadStoredRecord(*m_database, c.MachineID, m_stored);
    return true;
  });
}

bool CDaoInteract::UpdateHistory(const CComputer& c) {
  if (!m_history.kept) return true;
  m_log.Write("\tRecording what changed to DAO database...");
  const bool ok = LoggingFailures(m_log, [&] {
    WriteHistory(*m_database, m_history, m_compared ? &m_stored : nullptr, c);
    m_log.Write("OK.\n");
    return true;
  });
  m_stored = CComputer();
  return ok;
}

bool CDaoInteract::UpdateBios(const CComputer& c) {
  m_log.Write("\tUpdating BIOS informations to DAO database...");
  return LoggingFailures(m_log, [&] {
    InsertOrUpdate(*m_database, BiosTable(), Writer::Agent, c.MachineID, c.BIOS);
    m_log.Write("OK.\n");
    return true;
  });
}

// The computer's rows are replaced; a row the engine refuses (a value it will
// not take) is left out, anything else fails the step.
template <typename Entry>
bool CDaoInteract::ReplaceRows(const char* log, const CTableOf<Entry>& table, const std::string& id,
                               const std::vector<Entry>& rows, std::vector<Entry>* stored) {
  m_log.Write(log);
  return LoggingFailures(m_log, [&] {
    if (stored && m_compared) {
      m_database->ReadRows(SelectSql(table), {T(id)}, [&](const IRow& row) {
        Entry entry;
        ReadRecordAt(table, row, entry);
        stored->push_back(std::move(entry));
      });
      // The same files as the time before (the common case, thousands of
      // rows) are left as they are rather than written again.
      if constexpr (std::equality_comparable<Entry>) {
        if (*stored == rows) {
          m_log.Write("OK.\n");
          return true;
        }
      }
    }
    m_database->Execute(std::string("DELETE FROM ") + table.name + " WHERE MachineID = ?", {T(id)});
    const std::string insert = InsertSql(table, Writer::Agent);
    for (const Entry& row : rows) {
      try {
        m_database->Execute(insert, InsertValues(table, Writer::Agent, id, row));
      } catch (const CDaoException& error) {
        if (!error.IsRefusedValue()) throw;
      }
    }
    m_log.Write("OK.\n");
    return true;
  });
}

void CDaoInteract::Begin() {
  if (!m_inBatch) m_database->BeginTrans();
}

void CDaoInteract::Commit() {
  if (!m_inBatch) m_database->CommitTrans();
}

void CDaoInteract::Undo(bool begun) {
  if (m_inBatch) {
    m_batchBroken = true;
    return;
  }
  if (!begun) return;
  RollbackQuietly(*m_database);
}

bool CDaoInteract::UpdateComputer(const CComputer& c) {
  m_log.Write("Updating Computer properties to DAO database...\n");
  bool begun = false;
  const bool ok = LoggingFailures(m_log, [&] {
    ThrowIfClosed(m_database);
    Begin();
    begun = true;
    const std::string& id = c.MachineID;
    // The history compares the rows the update replaces with the new ones:
    // the stored record is read first, each list as it is replaced, and what
    // changed is written last.
    CComputer& old = m_stored;
    const bool stored =
        ReadStoredRecord(c) && UpdateHardware(c) &&
        ReplaceRows("\tUpdating detected Application(s) to DAO database...", ResultsTable(), id, c.Results, &old.Results) &&
        ReplaceRows("\tUpdating Logical Drives informations to DAO database...", LogicalDrivesTable(), id, c.LogicalDrives, &old.LogicalDrives) &&
        ReplaceRows("\tUpdating Graphic Adapter(s) informations to DAO database...", GraphicsTable(), id, c.Graphics, &old.Graphics) &&
        ReplaceRows("\tUpdating Printer(s) informations to DAO database...", PrintersTable(), id, c.Printers, &old.Printers) &&
        ReplaceRows("\tUpdating Network Adapter(s) informations to DAO database...", NetworkTable(), id, c.Network, &old.Network) &&
        UpdateBios(c) && UpdateHistory(c);
    if (stored) Commit();
    return stored;
  });
  if (ok) {
    m_log.Write("Computer properties successfully updated to DAO database.\n");
    return true;
  }
  Undo(begun);
  m_log.Write("Computer properties update to DAO database canceled !\n");
  return false;
}

bool CDaoInteract::AddAccessLog(const CAccessLog& entry) {
  m_log.Write("\tAdding new Access Log informations to DAO database...");
  bool begun = false;
  const bool ok = LoggingFailures(m_log, [&] {
    ThrowIfClosed(m_database);
    Begin();
    begun = true;
    InsertRow(*m_database, AccessLogsTable(), Writer::Agent, entry.MachineID, entry);
    // The line is only in once the commit is: a commit that another
    // process's lock kept off for longer than the wait is a failure.
    Commit();
    m_log.Write("OK.\n");
    return true;
  });
  if (!ok) Undo(begun);
  return ok;
}

}  // namespace trevlo
