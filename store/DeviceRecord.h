// A device's rows in the inventory database, written and read through the
// table descriptions: the agent's inventory and the manager's load, save and
// add of a device use these and nothing else.
#pragma once

#include <functional>
#include <string>

#include "store/Database.h"
#include "store/Tables.h"

namespace trevlo {

// Inserts one row; the engine's error when it refuses it.
void InsertRow(IDatabase& db, const CTable& table, Writer writer, const std::string& machineID, const void* record);
template <typename Record>
void InsertRow(IDatabase& db, const CTableOf<Record>& table, Writer writer, const std::string& machineID,
               const Record& record) {
  InsertRow(db, static_cast<const CTable&>(table), writer, machineID, &record);
}

// The device's row of a table that holds one per device: inserted, and when
// the engine refuses the insert (the row exists), updated instead.
void InsertOrUpdate(IDatabase& db, const CTable& table, Writer writer, const std::string& machineID,
                    const void* record);
template <typename Record>
void InsertOrUpdate(IDatabase& db, const CTableOf<Record>& table, Writer writer, const std::string& machineID,
                    const Record& record) {
  InsertOrUpdate(db, static_cast<const CTable&>(table), writer, machineID, &record);
}

// The manager's record of a device: its Hardware row and, when they are
// there, its BIOS and Comments rows (else they keep what the record held).
// False when the device has no Hardware row.
bool LoadDeviceRecord(IDatabase& db, const std::string& machineID, CComputer& device);
// Writes a device edited by hand: its Hardware row but the columns the
// inventory measures, and its BIOS and Comments rows, inserted when missing.
void SaveDeviceRecord(IDatabase& db, const CComputer& device);
// Adds a device entered by hand: its Hardware, BIOS and Comments rows. It has
// never been inventoried, so its run took no time.
void AddDeviceRecord(IDatabase& db, const CComputer& device);

// The catalog entries agents look for, in Filename, then Version order, each
// handed over as it is read.
void ReadCatalog(IDatabase& db, const std::function<void(CApplication&&)>& onEntry);

}  // namespace trevlo
