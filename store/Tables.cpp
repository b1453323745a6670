/*
 * Derives SQL text, and the values to bind to it, from the table descriptions. Writes decides
 * which columns a given writer's statement holds. The SQL builder and its value builder both apply
 * it while walking the columns in table order, so the n-th value belongs to the n-th marker, and a
 * change to the filter or order of one must be made in the other. InsertSql pairs with
 * InsertValues, UpdateSql with UpdateValues, and SelectSql with ReadRecordAt.
 */
#include "Tables.h"

#include "store/DaoException.h"

namespace trevlo {

namespace {

using enum ColumnType;

// Whether a statement of this writer holds the column.
bool Writes(const CColumn& column, Writer writer) {
  // A counter is left out even when mapped, as AppID is, because the database assigns it. Of the
  // unmapped columns only a device key passes: MachineID of BIOS does, VendorID of Apps does not.
  if (column.type == Counter || !(column.Mapped() || column.Is(kDeviceKey))) return false;
  switch (writer) {
    case Writer::Agent: return !column.Is(kManagerOnly);
    case Writer::ManagerAdd: return true;
    case Writer::ManagerSave: return !column.Is(kInventoryOnly);
  }
  return false;
}

// A mapped column takes its value from the record, the key included, so machineID is used only for
// a key the record lacks, as in BIOS.
CDbValue ValueOf(const CColumn& column, const std::string& machineID, const void* record) {
  return column.Mapped() ? column.read(record) : CDbValue::Text(machineID);
}

const char* KeyName(const CTable& table) {
  for (const CColumn& column : table.columns)
    if (column.Is(kDeviceKey)) return column.name;
  return "MachineID";
}

}  // namespace

const std::vector<const CTable*>& InventoryTables() {
  static const std::vector<const CTable*> tables = {
      &HardwareTable(), &BiosTable(),   &LogicalDrivesTable(), &ResultsTable(), &GraphicsTable(),
      &PrintersTable(), &NetworkTable(), &AccessLogsTable(),   &ConfigTable(),  &VendorsTable(),
      &AppsTable(),     &LicencesTable(), &CommentsTable(),    &OperatorsTable(), &HistoryTable()};
  return tables;
}

// ------------------------------------------------------------ statements

std::vector<const CColumn*> LineFields(const CTable& table) {
  std::vector<const CColumn*> fields;
  if (!table.line.order.empty()) {
    for (const char* name : table.line.order) fields.push_back(table.Find(name));
  } else {
    for (const CColumn& column : table.columns)
      if (Writes(column, Writer::Agent)) fields.push_back(&column);
  }
  return fields;
}

std::string CopiedColumns(const CTable& table) {
  std::string names;
  for (const CColumn& column : table.columns) {
    // Unmapped columns stay in, unlike in a writer's insert: for Apps the result is "VendorID,
    // Name, Version, Filename, Filesize, CheckForThisApp".
    if (column.type == Counter) continue;
    if (!names.empty()) names += ", ";
    names += column.name;
  }
  return names;
}

std::string InsertSql(const CTable& table, Writer writer) {
  std::string names, markers;
  for (const CColumn& column : table.columns) {
    if (!Writes(column, writer)) continue;
    if (!names.empty()) names += ", ", markers += ", ";
    names += column.name;
    markers += "?";
  }
  return std::string("INSERT INTO ") + table.name + " (" + names + ") VALUES (" + markers + ")";
}

std::string InsertSql(const CTable& table, const std::vector<const char*>& columns) {
  std::string names, markers;
  for (const char* name : columns) {
    // The name is checked against the description but not against Writes, so a caller can fill
    // unmapped columns such as VendorID.
    if (!table.Find(name)) throw CDaoException(0, std::string("The table ") + table.name + " has no column " + name + ".");
    if (!names.empty()) names += ", ", markers += ", ";
    names += name;
    markers += "?";
  }
  return std::string("INSERT INTO ") + table.name + " (" + names + ") VALUES (" + markers + ")";
}

std::string UpdateSql(const CTable& table, Writer writer) {
  std::string sets;
  for (const CColumn& column : table.columns) {
    if (!Writes(column, writer) || column.Is(kDeviceKey)) continue;
    if (!sets.empty()) sets += ", ";
    sets += std::string(column.name) + " = ?";
  }
  return std::string("UPDATE ") + table.name + " SET " + sets + " WHERE " + KeyName(table) + " = ?";
}

std::string SelectSql(const CTable& table) {
  std::string names;
  for (const CColumn& column : table.columns) {
    // A mapped counter such as AppID is read although no writer sets it; an unmapped key is not.
    // ReadRecordAt skips the same columns and counts its positions on that basis.
    if (!column.Mapped()) continue;
    if (!names.empty()) names += ", ";
    names += column.name;
  }
  return "SELECT " + names + " FROM " + table.name + " WHERE " + KeyName(table) + " = ?";
}

CDbParams InsertValues(const CTable& table, Writer writer, const std::string& machineID, const void* record) {
  CDbParams values;
  for (const CColumn& column : table.columns)
    if (Writes(column, writer)) values.push_back(ValueOf(column, machineID, record));
  return values;
}

CDbParams UpdateValues(const CTable& table, Writer writer, const std::string& machineID, const void* record) {
  CDbParams values;
  for (const CColumn& column : table.columns)
    if (Writes(column, writer) && !column.Is(kDeviceKey)) values.push_back(ValueOf(column, machineID, record));
  // The WHERE marker comes last in UpdateSql, so the key must be the last value: for BIOS, seven
  // columns and then machineID.
  values.push_back(CDbValue::Text(machineID));
  return values;
}

}  // namespace trevlo
