// How a table of the inventory database is described: its columns in their
// order, each with its type, what the schema declares of it and the record
// member it maps to, its indexes and the line of its records in the CSV tree.
// Each table's description sits beside its record in store/tables/; what is
// derived from the descriptions is in store/Tables.h and store/Schema.h.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "store/DbValue.h"
#include "store/RecordText.h"

namespace trevlo {

// text, long (32-bit signed), counter (a long the database assigns on
// insert, the key of its table), yes/no, and date.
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

  // What the schema declares beyond the type. A text compares without regard
  // to case unless it is caseSensitive; a text longer than maxLength (when
  // not 0) is refused.
  bool notNull = false;
  bool unique = false;
  bool caseSensitive = false;
  unsigned maxLength = 0;

  bool Mapped() const { return read != nullptr; }
  bool Is(unsigned role) const { return (roles & role) != 0; }

  // The column with one more declaration, as descriptions write them:
  // Unmapped("Name", Text).NotNull().Unique().
  CColumn NotNull() const { return With(&CColumn::notNull, true); }
  CColumn Unique() const { return With(&CColumn::unique, true); }
  CColumn CaseSensitive() const { return With(&CColumn::caseSensitive, true); }
  CColumn AtMost(unsigned length) const { return With(&CColumn::maxLength, length); }

 private:
  template <typename Field>
  CColumn With(Field CColumn::*member, Field value) const {
    CColumn column = *this;
    column.*member = value;
    return column;
  }
};

struct CIndex {
  const char* name;
  std::vector<const char*> columns;
  bool unique = false;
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
  std::vector<CIndex> indexes{};
  // Said of the table in the schema script, if anything.
  const char* comment = nullptr;
  // Added since the first release: a database without it is still an
  // inventory database, and the programs that write add it.
  bool optional = false;

  const CColumn* Find(std::string_view column) const {
    for (const CColumn& c : columns)
      if (c.name == column) return &c;
    return nullptr;
  }
};

// A table whose rows map to records of type Record.
template <typename Record>
struct CTableOf : CTable {};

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

// A column only the manager's own statements use, or a counter.
inline CColumn Unmapped(const char* name, ColumnType type, unsigned roles = kPlain) { return {name, type, roles}; }

}  // namespace trevlo
