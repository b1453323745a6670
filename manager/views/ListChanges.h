// The inventory history as the console shows it: the Recent changes list
// (every computer, newest first, all changes or one filter of them) and a
// device's History page, read with one statement and one reader.
#pragma once

#include <QString>
#include <map>
#include <string>
#include <vector>

#include "manager/views/ListRows.h"
#include "store/Database.h"

namespace trevlo {

// What the lists can be narrowed to; the Recent changes' sub-nodes hold
// the number.
enum ChangeFilter : int {
  kChangesAll = 0,
  kChangesSoftwareAdded = 1,
  kChangesSoftwareRemoved = 2,
  kChangesHardware = 3,
};

// The words the module gives the kinds of change and the tables they are
// in (by table name); a kind or table without a word shows as stored.
struct CChangeTexts {
  std::map<int, std::string> kinds;
  std::map<std::string, std::string> areas;
};

class CLanguageModule;
CChangeTexts ModuleChangeTexts(const CLanguageModule& module);

struct ChangeRow {
  std::string deviceId;
  std::string date;  // "%Y-%m-%d"
  int32_t kind = 0;
  std::string kindText;
  std::string areaText;
  std::string application;  // "name version" of a found file's catalog entry
  std::string item;
  std::string before;
  std::string after;
};

QString ListCell(const ChangeRow& row, int column);
int ListCompare(const ChangeRow& a, const ChangeRow& b, int column);

// Every computer's changes, newest first; the filtered one takes the
// filter's number.
extern const char* const kRecentChangesQuery;
extern const char* const kFilteredChangesQuery;  // (filter)
// One device's changes, newest first.
extern const char* const kDeviceChangesQuery;  // (device)
// The columns, tables, key and order of the statements above, for the paged
// list (ListPages.h).
extern const char* const kChangesColumns;
extern const char* const kChangesApplication;  // the application column of kChangesColumns
extern const char* const kChangesFrom;
extern const char* const kChangesFilter;  // the filtered condition, with its one parameter
extern const char* const kChangesOrder;

void ReadChanges(IRecordset& set, const CChangeTexts* texts, std::vector<ChangeRow>& rows);
std::vector<ChangeRow> DevicePageChanges(IDatabase& database, const std::string& device, const CChangeTexts& texts);

}  // namespace trevlo
