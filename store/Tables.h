// The fourteen tables of the inventory database, each described once: its
// columns in their order, each with its type and the record member it maps
// to. The statements that write and read a record, the record lines of the
// CSV tree, the tables a database must have and the check of the schema
// script are all derived from these descriptions; a column is added here (and
// to its record and the schema script, which a test holds to this).
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "store/AccessLog.h"
#include "store/Application.h"
#include "store/Computer.h"
#include "store/DbValue.h"

namespace trevlo {

// text, long (32-bit signed), counter (a long the database assigns on
// insert), yes/no, and date.
enum class ColumnType { Text, Long, Counter, YesNo, Date };

// What a column is to the programs that write it.
enum ColumnRole : unsigned {
  kPlain = 0,
  // The MachineID of a per-device table: the device's key. In a table whose
  // record holds no MachineID (a list entry, the BIOS block) it is bound from
  // the device the row belongs to.
  kDeviceKey = 1u << 0,
  // Entered in the manager only; agents never write it.
  kManagerOnly = 1u << 1,
  // Measured by the agent's run; the manager's save of a device leaves it.
  kInventoryOnly = 1u << 2,
  // Read into its record through the record's setter rule: each double quote
  // becomes an apostrophe.
  kQuotesReplaced = 1u << 3,
};

struct CColumn {
  const char* name;
  ColumnType type;
  unsigned roles = kPlain;
  // The record member the column maps to; both null when the column is not
  // read or written through a record (a counter, a column only the manager's
  // own statements use).
  CDbValue (*read)(const void* record) = nullptr;
  void (*write)(void* record, const CDbValue& value) = nullptr;
  // The member is unsigned (a CSV field is converted as an unsigned number).
  bool unsignedMember = false;

  bool Mapped() const { return read != nullptr; }
  bool Is(unsigned role) const { return (roles & role) != 0; }
};

// The line of a table's records in the CSV tree. Its fields are the
// columns an agent writes, in table order unless the line has its own order.
// A line that ends early (an older writer's) is read up to where it ends:
// the field it ends in takes the rest of the line, and the fields after it
// are left as they are, or become "N/A", or, for Dropped, the field it ends
// in reads as 0 and the rest is ignored.
struct CLineRule {
  std::vector<const char*> order;  // column names in line order; empty: table order
  size_t required = 0;             // fields that must end in ";" (0: all but the last)
  enum class Short { Untouched, NotAvailable, Dropped } shortLine = Short::Untouched;
  bool readsKey = false;  // the reader sets the MachineID too (else the caller does)
};

struct CTable {
  const char* name;
  std::vector<CColumn> columns;
  CLineRule line{};

  const CColumn* Find(const char* column) const;
};

// A table whose rows map to records of type Record.
template <typename Record>
struct CTableOf : CTable {};

// Who writes a row, which decides the columns the statement holds.
enum class Writer {
  Agent,        // an inventory: no column entered in the manager
  ManagerAdd,   // a device entered by hand: every mapped column
  ManagerSave,  // a device edited by hand: no column the inventory measures
};

// The tables, in the order a database is checked for them.
const std::vector<const CTable*>& InventoryTables();

const CTableOf<CComputer>& HardwareTable();
const CTableOf<CBiosData>& BiosTable();
const CTableOf<CLogicalDrive>& LogicalDrivesTable();
const CTableOf<CAppResult>& ResultsTable();
const CTableOf<CGraphicAdapter>& GraphicsTable();
const CTableOf<CPrinterEntry>& PrintersTable();
const CTableOf<CNetworkAdapter>& NetworkTable();
const CTableOf<CAccessLog>& AccessLogsTable();
const CTable& ConfigTable();
const CTable& VendorsTable();
const CTableOf<CApplication>& AppsTable();
const CTable& LicencesTable();
const CTableOf<CCommentsData>& CommentsTable();
const CTable& OperatorsTable();

// ------------------------------------------------------------ derived statements

// The fields of the table's CSV line, in line order.
std::vector<const CColumn*> LineFields(const CTable& table);

// "c, ..." of every column but the counters: the columns a copy of a row
// from another database carries.
std::string CopiedColumns(const CTable& table);
// "INSERT INTO T (c, ...) VALUES (?, ...)" over the columns the writer writes.
std::string InsertSql(const CTable& table, Writer writer);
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

// ------------------------------------------------------------ building descriptions

namespace table_detail {

template <typename Member>
struct MemberOf;
template <typename Record, typename Field>
struct MemberOf<Field Record::*> {
  using RecordType = Record;
  using FieldType = Field;
};

template <auto Member>
CDbValue ReadMember(const void* record) {
  using M = MemberOf<decltype(Member)>;
  const auto& value = static_cast<const typename M::RecordType*>(record)->*Member;
  if constexpr (std::is_same_v<typename M::FieldType, std::string>) return CDbValue::Text(value);
  else return CDbValue::Int(value);
}

template <auto Member>
void WriteMember(void* record, const CDbValue& value) {
  using M = MemberOf<decltype(Member)>;
  auto& field = static_cast<typename M::RecordType*>(record)->*Member;
  if constexpr (std::is_same_v<typename M::FieldType, std::string>) field = FieldToText(value);
  else field = static_cast<typename M::FieldType>(FieldToInt(value));
}

}  // namespace table_detail

// A column mapped to a text or integer member of its record.
template <auto Member>
CColumn Mapped(const char* name, ColumnType type, unsigned roles = kPlain) {
  using Field = typename table_detail::MemberOf<decltype(Member)>::FieldType;
  return {name, type, roles, &table_detail::ReadMember<Member>, &table_detail::WriteMember<Member>,
          std::is_unsigned_v<Field>};
}

}  // namespace trevlo
