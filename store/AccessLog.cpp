/*
 * Builds one logon record from the machine, the user, the local time and a line telling which of
 * the listed processes are running.
 */
#include "AccessLog.h"

#include "platform/DateTime.h"
#include "platform/TextUtil.h"
#include "store/Computer.h"

namespace trevlo {

std::string ProcessStatusText(const std::string& processes, const ProcessTest& isRunning) {
  std::string text;
  // With only a running, "a,b" gives "a Started, b MISSING, "; the last separator stays.
  for (const std::string& element : Split(processes, ',')) {
    text += element;
    text += isRunning(element) ? " Started, " : " MISSING, ";
  }
  return text;
}

void CAccessLog::Fill(const std::string& machineID, const std::string& userID, std::time_t now,
                      const std::string* processes, const ProcessTest& isRunning) {
  MachineID = ReplaceQuotes(machineID);
  UserID = ReplaceQuotes(userID);
  LogonDate = FormatLocal(now, "%Y-%m-%d %H:%M:%S");
  Process = processes ? ReplaceQuotes(ProcessStatusText(*processes, isRunning)) : std::string();
}

}  // namespace trevlo
