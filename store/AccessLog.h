// One logon recorded by an agent start.
#pragma once

#include <ctime>
#include <functional>
#include <string>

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

}  // namespace trevlo
