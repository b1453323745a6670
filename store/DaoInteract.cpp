#include "DaoInteract.h"

#include "platform/TextUtil.h"

namespace trevlo {

namespace {

// Runs a store step, turning what it throws into its failure line.
template <typename Body>
bool LoggingFailures(IDebugLog& log, Body body) {
  try {
    return body();
  } catch (const CDaoException&) {
    log.Write("Failed because DAO Exception !\n");
  } catch (...) {
    log.Write("Failed because Unknown Exception !\n");
  }
  return false;
}

CDbValue T(const std::string& text) { return CDbValue::Text(text); }
CDbValue N(int64_t number) { return CDbValue::Int(number); }

// The insert statement and values of one list row.
struct RowInsert {
  const char* sql;
  CDbParams values;
};

RowInsert InsertOf(const std::string& id, const CAppResult& r) {
  return {"INSERT INTO Results (MachineID, AppID, Filepath, Filename, Filesize, Fileversion) VALUES (?, ?, ?, ?, ?, ?)",
          {T(id), N(r.AppID), T(r.Filepath), T(r.Filename), N(r.Filesize), T(r.Fileversion)}};
}
RowInsert InsertOf(const std::string& id, const CLogicalDrive& d) {
  return {"INSERT INTO LogicalDrives (MachineID, DriveLetter, Type, TotalSize, FreeSpace, VolumName, FileSystem, "
          "NumberOfFiles) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
          {T(id), T(d.DriveLetter), T(d.Type), N(d.TotalSize), N(d.FreeSpace), T(d.VolumName), T(d.FileSystem),
           N(d.NumberOfFiles)}};
}
RowInsert InsertOf(const std::string& id, const CGraphicAdapter& g) {
  return {"INSERT INTO Graphics (MachineID, AdapterDesc, Chipset, Memory, Resolution) VALUES (?, ?, ?, ?, ?)",
          {T(id), T(g.AdapterDesc), T(g.Chipset), T(g.Memory), T(g.Resolution)}};
}
RowInsert InsertOf(const std::string& id, const CPrinterEntry& p) {
  return {"INSERT INTO Printers (MachineID, PrinterDesc, Driver, Port) VALUES (?, ?, ?, ?)",
          {T(id), T(p.PrinterDesc), T(p.Driver), T(p.Port)}};
}
RowInsert InsertOf(const std::string& id, const CNetworkAdapter& n) {
  return {"INSERT INTO Network (MachineID, Description, Type, TypeMIB, Speed, HWAddr, Status, IPAddr, IPNetMask) "
          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
          {T(id), T(n.Description), T(n.Type), T(n.TypeMIB), T(n.Speed), T(n.HWAddr), T(n.Status), T(n.IPAddr),
           T(n.IPNetMask)}};
}

}  // namespace

bool CDaoInteract::Open(const std::string& folder) {
  m_folder = folder;
  Close();
  try {
    m_owned = m_engine.OpenDatabase(folder + kDatabaseFileName, false, false);
    // The store is opened to write: a database it can only read counts as
    // not opened, so that the agent writes to the CSV tree instead.
    if (!m_owned->IsWritable()) {
      Close();
      return false;
    }
    m_database = m_owned.get();
    return true;
  } catch (...) {
    m_owned.reset();
    m_database = nullptr;
    return false;
  }
}

void CDaoInteract::Close() {
  if (m_owned) m_owned->Close();
  m_owned.reset();
  m_database = nullptr;
}

bool CDaoInteract::LoadSettings() {
  m_log.Write("Loading Trevlo Inventory Settings from DAO Database...");
  if (!IsOpen()) return m_log.Write("Failed because DAO Exception !\n"), false;
  return LoggingFailures(m_log, [&] {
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
  try {
    if (!IsOpen()) throw CDaoException(0, "The database is closed.");
    const auto rows =
        m_database->OpenRecordset("SELECT DISTINCT LastCheckDate FROM Hardware WHERE MachineID = ?;", {T(machineID)});
    if (rows->IsEOF()) return kNeverDate;
    const std::optional<Date> date = ParseDate(FieldToText(rows->GetField("LastCheckDate")));
    if (!date) {
      m_log.Write("Failed because bad date format ! Using 1900-1-1 as Last Inventory Date.\n");
      return kNeverDate;
    }
    m_log.Write("OK.\n");
    return *date;
  } catch (const CDaoException&) {
    m_log.Write("Failed because DAO Exception ! Using 1900-1-1 as Last Inventory Date.\n");
  } catch (...) {
    m_log.Write("Failed because Unknown Exception ! Using 1900-1-1 as Last Inventory Date.\n");
  }
  return kNeverDate;
}

bool CDaoInteract::LoadApplications(CApplicationList& list) {
  m_log.Write("Loading Trevlo Inventory Softwares Settings from DAO database...");
  if (!IsOpen()) return m_log.Write("Failed because DAO Exception !\n"), false;
  return LoggingFailures(m_log, [&] {
    // The catalog is built from the rows as they are read: a catalog of
    // 100,000 entries is never held twice.
    m_database->ReadRows(
        "SELECT DISTINCT AppID, Name, Version, Filename, Filesize FROM Apps WHERE CheckForThisApp <> 0 "
        "ORDER BY Filename, Version;",
        {}, [&](const IRow& row) {
          CApplication app;
          app.AppID = static_cast<int32_t>(FieldToInt(row.GetField("AppID")));
          app.Name = FieldToText(row.GetField("Name"));
          app.Version = FieldToText(row.GetField("Version"));
          app.Filename = FieldToText(row.GetField("FileName"));
          app.Filesize = static_cast<int32_t>(FieldToInt(row.GetField("FileSize")));
          ApplyCatalogRow(list, std::move(app));
        });
    m_log.Write("OK.\n");
    return true;
  });
}

// Insert first; a row that exists already (the insert refused) is updated.
bool CDaoInteract::UpdateHardware(const CComputer& c) {
  m_log.Write("\tUpdate Hardware informations to DAO database...");
  return LoggingFailures(m_log, [&] {
    const CDbParams fields = {T(c.OSName), T(c.OSVersion), T(c.OSComment), T(c.ProcessorType), T(c.ProcessorSpeed),
                              N(c.NumberOfProcessor), N(c.PhysicalMemory), N(c.PageFileSize), T(c.IPAddress),
                              T(c.ExecutionTime), T(c.LastCheckDate), T(c.UserName), N(c.Type), T(c.Description)};
    CDbParams insert = {T(c.MachineID)};
    insert.insert(insert.end(), fields.begin(), fields.end());
    try {
      m_database->Execute("INSERT INTO Hardware (MachineID, OSName, OSVersion, OSComment, ProcessorType, "
                          "ProcessorSpeed, NumberOfProcessor, PhysicalMemory, PageFileSize, IPAddress, ExecutionTime, "
                          "LastCheckDate, UserName, Type, Description) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                          insert);
    } catch (const CDaoException& error) {
      if (!error.IsRefusedValue()) throw;
      CDbParams update = fields;
      update.push_back(T(c.MachineID));
      m_database->Execute("UPDATE Hardware SET OSName = ?, OSVersion = ?, OSComment = ?, ProcessorType = ?, "
                          "ProcessorSpeed = ?, NumberOfProcessor = ?, PhysicalMemory = ?, PageFileSize = ?, "
                          "IPAddress = ?, ExecutionTime = ?, LastCheckDate = ?, UserName = ?, Type = ?, "
                          "Description = ? WHERE MachineID = ?",
                          update);
    }
    m_log.Write("OK.\n");
    return true;
  });
}

bool CDaoInteract::UpdateBios(const CComputer& c) {
  m_log.Write("\tUpdating BIOS informations to DAO database...");
  return LoggingFailures(m_log, [&] {
    const CBiosData& b = c.BIOS;
    const CDbParams fields = {T(b.SystemManufacturer), T(b.SystemModel), T(b.SerialNumber), T(b.MachineType),
                              T(b.BIOSManufacturer), T(b.BIOSVersion), T(b.BIOSDate)};
    CDbParams insert = {T(c.MachineID)};
    insert.insert(insert.end(), fields.begin(), fields.end());
    try {
      m_database->Execute("INSERT INTO BIOS (MachineID, SystemManufacturer, SystemModel, SerialNumber, MachineType, "
                          "BIOSManufacturer, BIOSVersion, BIOSDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                          insert);
    } catch (const CDaoException& error) {
      if (!error.IsRefusedValue()) throw;
      CDbParams update = fields;
      update.push_back(T(c.MachineID));
      m_database->Execute("UPDATE BIOS SET SystemManufacturer = ?, SystemModel = ?, SerialNumber = ?, "
                          "MachineType = ?, BIOSManufacturer = ?, BIOSVersion = ?, BIOSDate = ? WHERE MachineID = ?",
                          update);
    }
    m_log.Write("OK.\n");
    return true;
  });
}

// The computer's rows are replaced; a row the engine refuses (a value it will
// not take) is left out, anything else fails the step.
template <typename Entry>
bool CDaoInteract::ReplaceRows(const char* log, const char* table, const std::string& id,
                               const std::vector<Entry>& rows) {
  m_log.Write(log);
  return LoggingFailures(m_log, [&] {
    m_database->Execute(std::string("DELETE FROM ") + table + " WHERE MachineID = ?", {T(id)});
    for (const Entry& row : rows) {
      const RowInsert insert = InsertOf(id, row);
      try {
        m_database->Execute(insert.sql, insert.values);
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
  try {
    m_database->Rollback();
  } catch (...) {
  }
}

bool CDaoInteract::UpdateComputer(const CComputer& c) {
  m_log.Write("Updating Computer properties to DAO database...\n");
  bool begun = false;
  bool ok = false;
  try {
    if (!IsOpen()) throw CDaoException(0, "The database is closed.");
    Begin();
    begun = true;
    const std::string& id = c.MachineID;
    ok = UpdateHardware(c) &&
         ReplaceRows("\tUpdating detected Application(s) to DAO database...", "Results", id, c.Results) &&
         ReplaceRows("\tUpdating Logical Drives informations to DAO database...", "LogicalDrives", id, c.LogicalDrives) &&
         ReplaceRows("\tUpdating Graphic Adapter(s) informations to DAO database...", "Graphics", id, c.Graphics) &&
         ReplaceRows("\tUpdating Printer(s) informations to DAO database...", "Printers", id, c.Printers) &&
         ReplaceRows("\tUpdating Network Adapter(s) informations to DAO database...", "Network", id, c.Network) &&
         UpdateBios(c);
    if (ok) Commit();
  } catch (const CDaoException&) {
    m_log.Write("Failed because DAO Exception !\n");
    ok = false;
  } catch (...) {
    m_log.Write("Failed because Unknown Exception !\n");
    ok = false;
  }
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
  try {
    if (!IsOpen()) throw CDaoException(0, "The database is closed.");
    Begin();
    begun = true;
    m_database->Execute("INSERT INTO AccessLogs (MachineID, UserID, LogonDate, Process) VALUES (?, ?, ?, ?)",
                        {T(entry.MachineID), T(entry.UserID), T(entry.LogonDate), T(entry.Process)});
    // The line is only in once the commit is: a commit that another
    // process's lock kept off for longer than the wait is a failure.
    Commit();
    m_log.Write("OK.\n");
    return true;
  } catch (const CDaoException&) {
    m_log.Write("Failed because DAO Exception !\n");
  } catch (...) {
    m_log.Write("Failed because Unknown Exception !\n");
  }
  Undo(begun);
  return false;
}

}  // namespace trevlo
