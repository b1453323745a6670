/*
 * Moves a device between memory and its Hardware, BIOS and Comments rows, with the table
 * descriptions supplying both the SQL and the bound values. The Writer passed along selects which
 * kind of write is described, so a statement and its values must be built with the same one.
 * Nothing here opens a transaction: grouping several writes is up to the caller.
 */
#include "DeviceRecord.h"

namespace trevlo {

void InsertRow(IDatabase& db, const CTable& table, Writer writer, const std::string& machineID, const void* record) {
  db.Execute(InsertSql(table, writer), InsertValues(table, writer, machineID, record));
}

void InsertOrUpdate(IDatabase& db, const CTable& table, Writer writer, const std::string& machineID,
                    const void* record) {
  // The insert is tried first, so no query is needed to learn whether the row exists.
  try {
    InsertRow(db, table, writer, machineID, record);
  } catch (const CDaoException& error) {
    // Only a refused value leads to the update; any other database error goes on to the caller.
    if (!error.IsRefusedValue()) throw;
    db.Execute(UpdateSql(table, writer), UpdateValues(table, writer, machineID, record));
  }
}

bool LoadDeviceRecord(IDatabase& db, const std::string& machineID, CComputer& device) {
  const CDbParams id = {CDbValue::Text(machineID)};
  const auto hardware = db.OpenRecordset(SelectSql(HardwareTable()), id);
  // Leaves before anything is read, so device is unchanged when the result is false.
  if (hardware->IsEOF()) return false;
  ReadRecord(HardwareTable(), *hardware, device);
  hardware->Close();

  const auto bios = db.OpenRecordset(SelectSql(BiosTable()), id);
  if (!bios->IsEOF()) ReadRecord(BiosTable(), *bios, device.BIOS);
  bios->Close();

  const auto comments = db.OpenRecordset(SelectSql(CommentsTable()), id);
  if (!comments->IsEOF()) ReadRecord(CommentsTable(), *comments, device.Comments);
  comments->Close();
  return true;
}

void SaveDeviceRecord(IDatabase& db, const CComputer& device) {
  // An update only: the Hardware row must exist already, while the two rows after it are created
  // when missing.
  db.Execute(UpdateSql(HardwareTable(), Writer::ManagerSave),
             UpdateValues(HardwareTable(), Writer::ManagerSave, device.MachineID, device));
  InsertOrUpdate(db, BiosTable(), Writer::ManagerSave, device.MachineID, device.BIOS);
  InsertOrUpdate(db, CommentsTable(), Writer::ManagerSave, device.MachineID, device.Comments);
}

void AddDeviceRecord(IDatabase& db, const CComputer& device) {
  CComputer added = device;
  // Set on a copy, because the caller's record is const.
  added.ExecutionTime = "00:00:00";
  InsertRow(db, HardwareTable(), Writer::ManagerAdd, added.MachineID, added);
  InsertRow(db, BiosTable(), Writer::ManagerAdd, added.MachineID, added.BIOS);
  InsertRow(db, CommentsTable(), Writer::ManagerAdd, added.MachineID, added.Comments);
}

void ReadCatalog(IDatabase& db, const std::function<void(CApplication&&)>& onEntry) {
  std::string columns;
  for (const CColumn& column : AppsTable().columns) {
    // Unmapped columns have no field in the record to read into, so they stay out of the SELECT
    // and out of what DISTINCT compares.
    if (!column.Mapped()) continue;
    if (!columns.empty()) columns += ", ";
    columns += column.name;
  }
  // Ordered outside the DISTINCT, which takes no ORDER BY term beyond its
  // columns.
  db.ReadRows("SELECT * FROM (SELECT DISTINCT " + columns +
                  " FROM Apps WHERE CheckForThisApp <> ?) AS Catalog ORDER BY " +
                  db.NoCaseOrder("Filename") + ", " + db.NoCaseOrder("Version") + ";",
              {CDbValue::Bool(false)},
              [&](const IRow& row) {
                // A new entry for each row, so no value carries over from the row before and the
                // callback may keep what it is given.
                CApplication entry;
                ReadRecord(AppsTable(), row, entry);
                onEntry(std::move(entry));
              });
}

}  // namespace trevlo
