// One run of the inventory agent: open the store (of the agent's folder, or
// the one handed in), load the settings, record the logon, decide whether an
// inventory is due, and if so collect the computer's inventory and write it.
#pragma once

#include <memory>
#include <string>

#include "agent/AgentLock.h"
#include "agent/AgentReports.h"
#include "agent/AgentStatusDlg.h"
#include "agent/AgentStrings.h"
#include "agent/AgentUi.h"
#include "agent/Probes.h"
#include "platform/CommandLine.h"
#include "platform/DebugLog.h"
#include "platform/ProgramDebugLog.h"
#include "platform/System.h"
#include "platform/SystemLog.h"
#include "store/Application.h"
#include "store/Computer.h"
#include "store/Interact.h"

namespace trevlo {

// What the run works with; the program's main supplies the live ones.
struct CAgentServices {
  ISystem& system;
  IDebugLog& log;
  IAgentUi& ui;
  IHostProbe& host;
  IDriveScanner& drives;
  IProcessChecker& processes;
  const CAgentStrings& strings;
  // For administrators: the failures they must see and the store each run
  // used. None when null.
  ISystemLog* systemLog = nullptr;
  // Keeps a second agent off the store while one works on it. None when null.
  IAgentLock* lock = nullptr;
  // Where -debug put the log, told once when it is not beside the program.
  const CProgramDebugLog* debugLog = nullptr;
  // The installed packages, read when CheckPackages is on. None when null.
  IPackageScanner* packages = nullptr;
};

class CAgentApp {
 public:
  // arguments: the command line without the program name. storeFolder: the
  // folder of the store, ending in a separator; empty for the program's own.
  CAgentApp(const CAgentServices& services, std::string arguments, std::string storeFolder = {});

  // The whole run. 0 when it ended normally (inventory written or not due),
  // 1 when it ended on a failure or the logon was not recorded (even when the
  // inventory was written afterwards).
  int InitInstance();

  const CComputer& Computer() const { return m_computer; }

 private:
  int Run();
  void TellDebugLogPlace();
  bool TakeAgentLock();
  void OpenStore(const std::string& folder);
  bool IsInventoryNeeded();
  void RetrieveUserName();
  void AddAccessLog();
  bool AddAccessLogToCsvTree(const CAccessLog& entry);
  void AddAccessLogWithoutSettings();
  void AddOperatingSystemEntry();
  int Inventory();
  void CloseStore();
  int Fail(int messageId, const std::string& adminText);
  // One line for administrators, after "Computer <name>: " when the name is known.
  void SystemLog(ISystemLog::Priority priority, const std::string& text);
  // "the inventory database in <folder>" or "the CSV tree in <folder>".
  std::string StoreText() const;

  CAgentServices m_services;
  std::string m_arguments;
  std::string m_storeFolder;
  IDebugLog* m_log;
  CAgentReports m_reports;
  CAgentStatusDlg m_status;
  std::unique_ptr<CInteract> m_store;
  CComputer m_computer;
  CApplicationList m_catalog;
  std::string m_folder;
  std::time_t m_start = 0;
  CNullSystemLog m_noSystemLog;
  ISystemLog* m_systemLog;
  // Why the CSV tree is used, for the line that tells the store.
  std::string m_csvReason;
  // The database file is there and could not be opened.
  bool m_databaseNotOpened = false;
  bool m_logonNotRecorded = false;
};

}  // namespace trevlo
