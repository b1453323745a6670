// AccessLogs: one row per agent start with LogAccess on; rows are only
// appended, and deleted by the manager.
#pragma once

#include <ctime>
#include <functional>
#include <string>

#include "store/TableDescription.h"

namespace trevlo {

// Asks whether a process that uses the named program is running.
using ProcessTest = std::function<bool(const std::string& name)>;

// For each element of a comma-separated list, as written: the element
// followed by " Started, " when the test finds it running, else " MISSING, ".
std::string ProcessStatusText(const std::string& processes, const ProcessTest& isRunning);

struct CAccessLog {
  std::string MachineID;
  std::string UserID;
  std::string LogonDate;  // "%Y-%m-%d %H:%M:%S"
  std::string Process;

  // Fills the entry for a logon at `now`. When `processes` is given, Process
  // is its status text, else empty.
  void Fill(const std::string& machineID, const std::string& userID, std::time_t now,
            const std::string* processes, const ProcessTest& isRunning);
};

inline const CTableOf<CAccessLog>& AccessLogsTable() {
  using enum ColumnType;
  static const CTableOf<CAccessLog> table{{
      .name = "AccessLogs",
      .columns =
          {
              Mapped<&CAccessLog::MachineID>("MachineID", Text, kDeviceKey).NotNull(),
              Mapped<&CAccessLog::UserID>("UserID", Text),
              Mapped<&CAccessLog::LogonDate>("LogonDate", Text),
              Mapped<&CAccessLog::Process>("Process", Text),
          },
      .line = {{}, 0, CLineRule::Short::Untouched, true},
      .indexes = {{"AccessLogsMachine", {"MachineID"}}},
  }};
  return table;
}

}  // namespace trevlo
