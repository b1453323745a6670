/*
 * Turns rows of the history table into display rows, and supplies their cell texts and sort order.
 * One set of SQL fragments makes up the statements for all changes, filtered changes and one
 * device's changes, so ReadChanges can read any of them by column position. The words for kinds
 * and areas come from the language module once, through ModuleChangeTexts, and are passed in to
 * the reader.
 */
#include "manager/views/ListChanges.h"

#include "manager/ui/DateText.h"
#include "manager/ui/LanguageModule.h"
#include "manager/views/ListCompare.h"

namespace trevlo {

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

// Falls back to the stored text when the map has no word for it, so an unknown table name still
// shows.
std::string Word(const std::string& stored, const std::map<std::string, std::string>& words) {
  const auto found = words.find(stored);
  return found == words.end() ? stored : found->second;
}

}  // namespace

CChangeTexts ModuleChangeTexts(const CLanguageModule& module) {
  CChangeTexts texts;
  // Kinds 1, 2 and 3 take strings 1307, 1308 and 1309.
  for (int kind = 1; kind <= 3; ++kind) texts.kinds[kind] = module.String(1306 + kind).toStdString();
  // The position in this array picks the string: "Graphics" at index 2 takes 1312. Reordering the
  // names would attach the wrong words.
  const char* areas[] = {"Results", "LogicalDrives", "Graphics", "Printers", "Network", "Hardware", "BIOS"};
  for (int i = 0; i < 7; ++i) texts.areas[areas[i]] = module.String(1310 + i).toStdString();
  return texts;
}

QString ListCell(const ChangeRow& row, int column) {
  switch (column) {
    case 0: return Text(row.deviceId);
    case 1: return ShownDate(row.date);
    case 2: return Text(row.kindText);
    case 3: return Text(row.areaText);
    case 4: return Text(row.application);
    case 5: return Text(row.item);
    case 6: return Text(row.before);
    case 7: return Text(row.after);
    default: return {};
  }
}

// Compares what is stored where that sorts better than what is shown: the date as year-month-day
// text, which orders by time, and the kind by its number instead of its word.
int ListCompare(const ChangeRow& a, const ChangeRow& b, int column) {
  switch (column) {
    case 0: return CompareListText(a.deviceId, b.deviceId);
    case 1: return CompareListText(a.date, b.date);
    case 2: return CompareListNumber(a.kind, b.kind);
    case 3: return CompareListText(a.areaText, b.areaText);
    case 4: return CompareListText(a.application, b.application);
    case 5: return CompareListText(a.item, b.item);
    case 6: return CompareListText(a.before, b.before);
    case 7: return CompareListText(a.after, b.after);
    default: return 0;
  }
}

#define TREVLO_CHANGES_APPLICATION "CASE WHEN Apps.AppID IS NULL THEN '' ELSE Apps.Name || ' ' || Apps.Version END"
#define TREVLO_CHANGES_COLUMNS                                                        \
  "History.MachineID, History.ChangeDate, History.Kind, History.Area, " TREVLO_CHANGES_APPLICATION \
  ", History.Item, History.Before, History.After"
// The test for 0 belongs to the join, not to a WHERE: a history row without an application stays
// in the result, with an empty application text.
#define TREVLO_CHANGES_FROM "History LEFT JOIN Apps ON Apps.AppID = History.AppID AND History.AppID <> 0"
// Software added, software removed, any other change of hardware; a found
// file's new version is a change of neither.
#define TREVLO_CHANGES_FILTER                                                                                    \
  "(CASE WHEN History.Area <> 'Results' THEN 3 WHEN History.Kind = 3 THEN 0 ELSE History.Kind END) = ?"
// HistoryID settles the order of changes that share a date.
#define TREVLO_CHANGES_ORDER "History.ChangeDate DESC, History.HistoryID DESC"

const char* const kChangesColumns = TREVLO_CHANGES_COLUMNS;
const char* const kChangesApplication = TREVLO_CHANGES_APPLICATION;
const char* const kChangesFrom = TREVLO_CHANGES_FROM;
// A 'Printers' row of kind 1 counts as 3, a 'Results' row of kind 1 as 1, and a 'Results' row of
// kind 3 as 0, which none of the filters 1 to 3 matches.
const char* const kChangesFilter = TREVLO_CHANGES_FILTER;
const char* const kChangesOrder = TREVLO_CHANGES_ORDER;
const char* const kRecentChangesQuery =
    "SELECT " TREVLO_CHANGES_COLUMNS " FROM " TREVLO_CHANGES_FROM " ORDER BY " TREVLO_CHANGES_ORDER ";";
const char* const kFilteredChangesQuery = "SELECT " TREVLO_CHANGES_COLUMNS " FROM " TREVLO_CHANGES_FROM
                                          " WHERE " TREVLO_CHANGES_FILTER " ORDER BY " TREVLO_CHANGES_ORDER ";";
const char* const kDeviceChangesQuery = "SELECT " TREVLO_CHANGES_COLUMNS " FROM " TREVLO_CHANGES_FROM
                                        " WHERE History.MachineID = ? ORDER BY " TREVLO_CHANGES_ORDER ";";

// Reads by position, so the indexes must follow the order in TREVLO_CHANGES_COLUMNS. Rows are
// appended to what the vector already holds, and closing the set is left to the caller.
void ReadChanges(IRecordset& set, const CChangeTexts* texts, std::vector<ChangeRow>& rows) {
  for (; !set.IsEOF(); set.MoveNext()) {
    ChangeRow row;
    row.deviceId = FieldToText(set.GetField(size_t{0}));
    row.date = FieldToText(set.GetField(size_t{1}));
    row.kind = static_cast<int32_t>(FieldToInt(set.GetField(size_t{2})));
    const std::string area = FieldToText(set.GetField(size_t{3}));
    row.application = FieldToText(set.GetField(size_t{4}));
    row.item = FieldToText(set.GetField(size_t{5}));
    row.before = FieldToText(set.GetField(size_t{6}));
    row.after = FieldToText(set.GetField(size_t{7}));
    // Without texts this is a placeholder iterator; the next line tests texts first and so never
    // compares it.
    const auto kind = texts ? texts->kinds.find(row.kind) : decltype(texts->kinds.end()){};
    row.kindText = texts && kind != texts->kinds.end() ? kind->second : std::to_string(row.kind);
    row.areaText = texts ? Word(area, texts->areas) : area;
    rows.push_back(std::move(row));
  }
}

std::vector<ChangeRow> DevicePageChanges(IDatabase& database, const std::string& device, const CChangeTexts& texts) {
  std::vector<ChangeRow> rows;
  const auto set = database.OpenRecordset(kDeviceChangesQuery, {CDbValue::Text(device)});
  ReadChanges(*set, &texts, rows);
  set->Close();
  return rows;
}

}  // namespace trevlo
