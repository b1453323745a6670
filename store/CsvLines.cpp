/*
 * Turns records into semicolon-separated lines and back with one generic pair, FormatRecord and
 * ParseRecord, driven by table descriptions. Both walk the columns LineFields gives for a table,
 * so that order alone fixes which value stands where in a line. The FormatLine and ParseLine
 * overloads only pair a record type with its table. Writing cleans texts so that they cannot break
 * the line apart; reading trusts the separators and converts numbers leniently, so a bad number
 * never rejects a line, only a missing separator does.
 */
#include "CsvLines.h"

#include <limits>

#include "platform/TextUtil.h"
#include "store/Tables.h"

namespace trevlo {

namespace {

// Walks a line field by field.
class FieldCursor {
 public:
  // Holds a view, not a copy: the line must outlive the cursor and the fields taken from it.
  explicit FieldCursor(std::string_view line) : m_rest(line) {}

  // The text before the next ";", consumed with it; false when none is left.
  bool Next(std::string_view& field) {
    const size_t pos = m_rest.find(';');
    // On failure the rest stays unconsumed, so that ParseRecord can still take the unterminated
    // text through Rest().
    if (pos == std::string_view::npos) return false;
    field = m_rest.substr(0, pos);
    m_rest.remove_prefix(pos + 1);
    return true;
  }
  bool Next(std::string& field) {
    std::string_view view;
    if (!Next(view)) return false;
    field.assign(view);
    return true;
  }
  bool Skip() {
    std::string_view ignored;
    return Next(ignored);
  }
  std::string_view Rest() const { return m_rest; }

 private:
  std::string_view m_rest;
};

int64_t ParseLenient(std::string_view field) {
  size_t i = 0;
  while (i < field.size() && (field[i] == ' ' || field[i] == '\t')) ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  int64_t value = 0;
  // Once the value reaches the cap, further digits are dropped. The value then stays below about
  // 1.1e13, so a digit string of any length cannot overflow, yet is still beyond 32 bits and
  // saturates in the callers.
  constexpr int64_t kCap = int64_t{1} << 40;  // far beyond any 32-bit value
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
    if (value < kCap) value = value * 10 + (field[i] - '0');
  }
  return negative ? -value : value;
}

std::string Cleaned(std::string_view value, bool last) {
  std::string field(value);
  for (char& c : field) {
    // Characters are replaced one for one, so the length stays: "a;b" becomes "a,b", and a CR LF
    // pair becomes two blanks.
    if (c == '\n' || c == '\r') c = ' ';
    else if (c == ';' && !last) c = ',';
  }
  return field;
}

}  // namespace

std::string CsvField(std::string_view value) { return Cleaned(value, false); }
std::string CsvLastField(std::string_view value) { return Cleaned(value, true); }

int32_t CsvToInt32(std::string_view field) {
  const int64_t value = ParseLenient(field);
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

uint32_t CsvToUInt32(std::string_view field) {
  const int64_t value = ParseLenient(field);
  constexpr int64_t kMax = std::numeric_limits<uint32_t>::max();
  // Negative values within the range wrap in the cast below: "-1" gives 4294967295. Those beyond
  // it in either direction, such as "5000000000", give the maximum.
  if (value > kMax || value < -kMax) return std::numeric_limits<uint32_t>::max();
  return static_cast<uint32_t>(value);
}

namespace {

// A record as its table's line: integers in decimal, texts by the field rule.
std::string FormatRecord(const CTable& table, const std::string& machineID, const void* record) {
  const std::vector<const CColumn*> fields = LineFields(table);
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) {
    const CColumn& column = *fields[i];
    const bool last = i + 1 == fields.size();
    // A column without a member in the record takes the MachineID passed in.
    const CDbValue value = column.Mapped() ? column.read(record) : CDbValue::Text(machineID);
    line += value.type == CDbValue::Type::Text ? Cleaned(value.text, last) : std::to_string(value.integer);
    line += last ? "\n" : ";";
  }
  return line;
}

// Converts by the column's type; the 64-bit integer carries an unsigned value above 2^31 without
// turning it negative. Empty text gives 0 in a number column.
void SetField(const CColumn& column, std::string_view text, void* record) {
  if (column.type == ColumnType::Text)
    column.write(record, CDbValue::Text(std::string(text)));
  else
    column.write(record, CDbValue::Int(column.unsignedMember ? int64_t{CsvToUInt32(text)} : int64_t{CsvToInt32(text)}));
}

// Reads a line into a record by its table's line rule.
bool ParseRecord(const CTable& table, std::string_view line, void* record) {
  const std::vector<const CColumn*> fields = LineFields(table);
  const CLineRule& rule = table.line;
  // How many leading fields must end in a separator. With no number in the rule it is every field
  // but the last: for five fields, a line with three separators fails at the fourth field. If the
  // rule says 3, that same line is accepted and goes to the short-line cases.
  const size_t required = rule.required ? rule.required : fields.size() - 1;
  FieldCursor f(line);
  for (size_t i = 0; i < fields.size(); ++i) {
    const CColumn& column = *fields[i];
    // A field that is not read is still consumed, to keep the later ones in step.
    const bool read = column.Mapped() && (rule.readsKey || !column.Is(kDeviceKey));
    std::string_view text;
    if (i + 1 == fields.size()) {
      text = f.Rest();
    } else if (!f.Next(text)) {
      // Fields before this one are already written to the record, so after false it may be partly
      // filled.
      if (i < required) return false;
      switch (rule.shortLine) {
        // The unterminated field is cleared and its text lost; the fields after it keep what the
        // record held. The next case differs only in storing that text.
        case CLineRule::Short::Dropped: SetField(column, std::string_view(), record); break;
        case CLineRule::Short::Untouched: SetField(column, f.Rest(), record); break;
        case CLineRule::Short::NotAvailable:
          SetField(column, f.Rest(), record);
          for (size_t j = i + 1; j < fields.size(); ++j) SetField(*fields[j], kNotAvailable, record);
          break;
      }
      return true;
    }
    if (read) SetField(column, text, record);
  }
  return true;
}

}  // namespace

// The record goes on as an untyped pointer, so the compiler cannot check that the table describes
// its type; a wrong pairing would read foreign memory.
std::string FormatLine(const CComputer& c) { return FormatRecord(HardwareTable(), c.MachineID, &c); }
std::string FormatLine(const std::string& id, const CLogicalDrive& d) { return FormatRecord(LogicalDrivesTable(), id, &d); }
std::string FormatLine(const std::string& id, const CAppResult& r) { return FormatRecord(ResultsTable(), id, &r); }
std::string FormatLine(const std::string& id, const CGraphicAdapter& g) { return FormatRecord(GraphicsTable(), id, &g); }
std::string FormatLine(const std::string& id, const CPrinterEntry& p) { return FormatRecord(PrintersTable(), id, &p); }
std::string FormatLine(const std::string& id, const CNetworkAdapter& n) { return FormatRecord(NetworkTable(), id, &n); }
std::string FormatLine(const std::string& id, const CBiosData& b) { return FormatRecord(BiosTable(), id, &b); }
std::string FormatLine(const CAccessLog& a) { return FormatRecord(AccessLogsTable(), a.MachineID, &a); }

bool ParseLine(std::string_view line, CComputer& c) { return ParseRecord(HardwareTable(), line, &c); }
bool ParseLine(std::string_view line, CLogicalDrive& d) { return ParseRecord(LogicalDrivesTable(), line, &d); }
bool ParseLine(std::string_view line, CAppResult& r) { return ParseRecord(ResultsTable(), line, &r); }
bool ParseLine(std::string_view line, CGraphicAdapter& g) { return ParseRecord(GraphicsTable(), line, &g); }
bool ParseLine(std::string_view line, CPrinterEntry& p) { return ParseRecord(PrintersTable(), line, &p); }
bool ParseLine(std::string_view line, CNetworkAdapter& n) { return ParseRecord(NetworkTable(), line, &n); }
bool ParseLine(std::string_view line, CBiosData& b) { return ParseRecord(BiosTable(), line, &b); }
bool ParseLine(std::string_view line, CAccessLog& a) { return ParseRecord(AccessLogsTable(), line, &a); }

}  // namespace trevlo
