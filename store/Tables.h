// The fifteen tables of the inventory database, each described once in its
// own file of store/tables/, beside its record: its columns in their order,
// each with its type, what the schema declares of it and the record member it
// maps to, and its indexes. The statements that write and read a record, the
// record lines of the CSV tree, the tables a database must have and the
// schema script (store/Schema.h) are all derived from these descriptions; a
// column is added in its table's file alone.
#pragma once

#include <string>
#include <vector>

#include "store/AccessLog.h"
#include "store/Application.h"
#include "store/Computer.h"
#include "store/DbValue.h"
#include "store/TableDescription.h"
#include "store/tables/AccessLogs.h"
#include "store/tables/Apps.h"
#include "store/tables/BIOS.h"
#include "store/tables/Comments.h"
#include "store/tables/Config.h"
#include "store/tables/Graphics.h"
#include "store/tables/Hardware.h"
#include "store/tables/History.h"
#include "store/tables/Licences.h"
#include "store/tables/LogicalDrives.h"
#include "store/tables/Network.h"
#include "store/tables/Operators.h"
#include "store/tables/Printers.h"
#include "store/tables/Results.h"
#include "store/tables/Vendors.h"

namespace trevlo {

// Who writes a row, which decides the columns the statement holds.
enum class Writer {
  Agent,        // an inventory: no column entered in the manager
  ManagerAdd,   // a device entered by hand: every mapped column
  ManagerSave,  // a device edited by hand: no column the inventory measures
};

// The tables, in the order a database is checked for them.
const std::vector<const CTable*>& InventoryTables();

// ------------------------------------------------------------ derived statements

// The fields of the table's CSV line, in line order.
std::vector<const CColumn*> LineFields(const CTable& table);

// "c, ..." of every column but the counters: the columns a copy of a row
// from another database carries.
std::string CopiedColumns(const CTable& table);
// "INSERT INTO T (c, ...) VALUES (?, ...)" over the columns the writer writes.
std::string InsertSql(const CTable& table, Writer writer);
// The same over the named columns, in the order given: a row the caller's
// own values fill. Raises CDaoException for a column the table lacks.
std::string InsertSql(const CTable& table, const std::vector<const char*>& columns);
// "UPDATE T SET c = ?, ... WHERE MachineID = ?": the same columns but the key.
std::string UpdateSql(const CTable& table, Writer writer);
// "SELECT c, ... FROM T WHERE MachineID = ?" over the mapped columns.
std::string SelectSql(const CTable& table);

// The values of the statements above, in their marker order; machineID binds
// a key column the record does not hold, and the WHERE of an update.
CDbParams InsertValues(const CTable& table, Writer writer, const std::string& machineID, const void* record);
CDbParams UpdateValues(const CTable& table, Writer writer, const std::string& machineID, const void* record);

template <typename Record>
CDbParams InsertValues(const CTableOf<Record>& table, Writer writer, const std::string& machineID,
                       const Record& record) {
  return InsertValues(static_cast<const CTable&>(table), writer, machineID, &record);
}
template <typename Record>
CDbParams UpdateValues(const CTableOf<Record>& table, Writer writer, const std::string& machineID,
                       const Record& record) {
  return UpdateValues(static_cast<const CTable&>(table), writer, machineID, &record);
}

// Sets the mapped members of a record from a row that holds its columns
// (by name); Row is an IRecordset or an IRow.
template <typename Record, typename Row>
void ReadRecord(const CTableOf<Record>& table, const Row& row, Record& record) {
  for (const CColumn& column : table.columns) {
    if (!column.Mapped()) continue;
    CDbValue value = row.GetField(column.name);
    if (column.Is(kQuotesReplaced)) value = CDbValue::Text(ReplaceQuotes(FieldToText(std::move(value))));
    column.write(&record, value);
  }
}

// The same from a row of the mapped columns in table order, by position
// (SelectSql's rows): no lookup by name.
template <typename Record, typename Row>
void ReadRecordAt(const CTableOf<Record>& table, const Row& row, Record& record) {
  size_t at = 0;
  for (const CColumn& column : table.columns) {
    if (!column.Mapped()) continue;
    CDbValue value = row.GetField(at++);
    if (column.Is(kQuotesReplaced)) value = CDbValue::Text(ReplaceQuotes(FieldToText(std::move(value))));
    column.write(&record, value);
  }
}

}  // namespace trevlo
