/*
 * Carries one run from start to exit status. InitInstance calls Run and then releases the lock;
 * Run fixes the computer's name and the store folder, takes the lock, opens a store and hands over
 * to Inventory when one is due. The steps share m_store, whose settings decide what is recorded,
 * checked and shown, and m_computer, which they fill piece by piece until UpdateComputer writes
 * it. Failures that end the run go to the system log as well as the debug log. A logon that could
 * not be recorded does not stop an opened run, but still turns the exit status to 1.
 */
#include "AgentApp.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "agent/BiosFileOption.h"
#include "platform/DateTime.h"
#include "platform/FileName.h"
#include "platform/TextUtil.h"
#include "store/CsvInteract.h"
#include "store/DaoException.h"
#include "store/DaoInteract.h"

namespace trevlo {

CAgentApp::CAgentApp(const CAgentServices& services, std::string arguments, std::string storeFolder)
    : m_services(services),
      m_arguments(std::move(arguments)),
      m_storeFolder(std::move(storeFolder)),
      m_log(&services.log),
      m_reports(services.ui, services.strings),
      m_status(services.ui, services.strings),
      m_systemLog(services.systemLog ? services.systemLog : &m_noSystemLog) {}

// MachineID is set early in Run; a failure to read the program's path or the computer's name comes
// before that and is written without the prefix.
void CAgentApp::SystemLog(ISystemLog::Priority priority, const std::string& text) {
  if (m_computer.MachineID.empty()) m_systemLog->Write(priority, text);
  else m_systemLog->Write(priority, "Computer " + m_computer.MachineID + ": " + text);
}

// Asks the store for its kind, so after a fallback it names the CSV tree, not the database that
// failed. With no store at all it names the CSV tree too.
std::string CAgentApp::StoreText() const {
  if (m_store && m_store->GetKind() == kStoreDatabase) return "the inventory database in " + m_folder;
  return "the CSV tree in " + m_folder;
}

// Where the debug log went when it could not be beside the program: once on
// standard error, for whoever started the agent, and in the system log.
void CAgentApp::TellDebugLogPlace() {
  const CProgramDebugLog* place = m_services.debugLog;
  // An empty reason means the log has nothing special to tell, and then neither place hears of it.
  if (!place || place->reason.empty()) return;
  const std::string text = place->movedTo.empty()
                               ? "no debug log can be written (" + place->reason + ")"
                               : "the debug log is " + place->movedTo + " (" + place->reason + ")";
  // OneLine keeps this to a single line on standard error; the system log gets the text as it was
  // built.
  std::fprintf(stderr, "TrevloInventory: %s\n", OneLine(text).c_str());
  SystemLog(ISystemLog::Priority::Notice, text);
}

// False when another agent kept the store for longer than this one waits.
// Where no lock can be had the run goes on without it: the store's own locks
// still keep the data whole.
bool CAgentApp::TakeAgentLock() {
  IAgentLock* lock = m_services.lock;
  // Without a lock service the run goes on as if it had the lock.
  if (!lock) return true;
  IAgentLock::Outcome outcome = lock->TryAcquire(m_folder, m_computer.MachineID);
  if (outcome == IAgentLock::Outcome::Busy) {
    m_log->Printf("Waiting for the other agent working on the store in <%s>...", m_folder.c_str());
    outcome = lock->Wait();
    if (outcome == IAgentLock::Outcome::Acquired) m_log->Write("OK.\n");
    else m_log->Write("Failed !\n");
    // The outcome is tested anew because Wait may also end in Unavailable; that case falls through
    // to the test below and the run goes on.
    if (outcome == IAgentLock::Outcome::Busy) {
      m_log->Write("Another agent is still working on the store: the logon is not recorded.\nExiting...\n\n\n");
      // Run calls RetrieveUserName only after the lock is taken, so m_computer has no user name
      // yet and the system is asked directly.
      const std::string user = m_services.system.UserName().value_or(kNotAvailable);
      SystemLog(ISystemLog::Priority::Warning, "the logon of user " + user +
                                                   " was not recorded: another agent was still working on the store in " +
                                                   m_folder);
      return false;
    }
  }
  if (outcome == IAgentLock::Outcome::Unavailable) {
    m_log->Printf("\tWorking without the agent lock: %s\n", lock->Problem().c_str());
    SystemLog(ISystemLog::Priority::Warning, "working without the agent lock: " + lock->Problem());
  }
  return true;
}

void CAgentApp::OpenStore(const std::string& folder) {
  // With -csv the database is not tried, so m_databaseNotOpened stays false and a later settings
  // failure writes no logon.
  if (HasCommandOption(m_arguments, "csv")) {
    m_log->Printf("CSV use forced by argument -CSV...\nCreating CCsvInteract object and trying to open database on folder <%s> with CSV...",
                  folder.c_str());
    m_csvReason = "forced by -csv";
  } else {
    m_log->Write("Creating CDaoInteract object for accessing database with DAO...");
    m_store = std::make_unique<CDaoInteract>(*m_log, m_reports);
    m_log->Printf("OK.\nTrying to open database on folder <%s> with DAO...", folder.c_str());
    if (m_store->Open(folder)) {
      m_log->Write("OK.\n");
      return;
    }
    // The failed store is closed and dropped before the CSV store takes its place in m_store;
    // StoreText and AddAccessLog then see the CSV kind.
    m_store->Close();
    m_store.reset();
    m_log->Printf("Failed !\nCreating CCsvInteract object and trying to open database on folder <%s> with CSV...",
                  folder.c_str());
    m_csvReason = "the database could not be opened";
    // A database file that is there but could not be opened (held by another
    // process past the wait, damaged), or a server that could not be reached:
    // the installation is the database's.
    const CStoreLocation location = StoreLocationOf(folder);
    // The file is looked for only when the location is no server. An absent file leaves the flag
    // false: the folder is then taken as a plain CSV installation, and Run does not write a logon
    // there if the settings fail to load.
    m_databaseNotOpened = location.IsServer() || ::access(location.target.c_str(), F_OK) == 0;
  }
  m_store = std::make_unique<CCsvInteract>(*m_log, m_reports);
  m_store->Open(folder);
  m_log->Write("OK.\n");
}

// May be called more than once: after the first call m_store is null and nothing is done. The end
// of Run relies on this, since an exception can arrive with or without a store.
void CAgentApp::CloseStore() {
  if (!m_store) return;
  if (m_store->IsOpen()) m_store->Close();
  m_store.reset();
}

bool CAgentApp::IsInventoryNeeded() {
  const std::time_t now = m_services.system.Now();
  const Date last = m_store->GetLastInventoryDate(m_computer.MachineID);
  m_log->Printf("\tLast inventory: %s, Today: %s, Frequency: %ld day(s).\n", FormatDate(last).c_str(),
                FormatLocal(now, "%Y-%m-%d").c_str(), m_store->GetFrequency());
  // Only whole days count. With a frequency of 7, 6.9 days are cut to 6 and no inventory is due,
  // while 7.0 days make one due. A frequency of 0 makes it due again on the same day.
  const double days = std::trunc(DaysSince(last, now));
  return days >= static_cast<double>(m_store->GetFrequency());
}

// Must run before an access log entry is filled, because the entry takes its user from m_computer.
// A missing and an empty name both become kNotAvailable, so the logon is still recorded.
void CAgentApp::RetrieveUserName() {
  m_log->Write("\tRetrieving logged on User ID...");
  const auto user = m_services.system.UserName();
  if (user && !user->empty()) {
    m_log->Write("OK.\n");
    m_computer.SetUserName(*user);
  } else {
    m_log->Write("Failed !\n");
    m_computer.SetUserName(kNotAvailable);
  }
}

void CAgentApp::AddAccessLog() {
  // With access logging off nothing is written and m_logonNotRecorded stays false, so the exit
  // status is not affected.
  if (!m_store->IsLogAccess()) return;
  // Stays null unless the store asks for the process check; otherwise it points to the list behind
  // the reference the store returns, so the store must stay open while the entry is filled.
  const std::string* processes = nullptr;
  if (m_store->IsCheckProcesses()) {
    m_status.SetStatus(IDS_STATUS_PROCESSES);
    processes = &m_store->GetProcesses();
  }
  CAccessLog entry;
  entry.Fill(m_computer.MachineID, m_computer.UserName, m_services.system.Now(), processes,
             [this](const std::string& name) { return m_services.processes.IsProcessRunning(name); });
  m_status.SetStatus(IDS_STATUS_ACCESSLOG);
  if (m_store->AddAccessLog(entry)) return;
  // Only a database falls back to the CSV tree. When the store is the tree itself, the same write
  // has just failed.
  if (m_store->GetKind() == kStoreDatabase && AddAccessLogToCsvTree(entry)) return;
  // Read by InitInstance at the end. The run goes on from here, and an inventory that is due is
  // still made.
  m_logonNotRecorded = true;
  SystemLog(ISystemLog::Priority::Warning, "the logon of user " + m_computer.UserName +
                                               " was not recorded: the access log could not be added to " + StoreText());
  // The system log is told in any case; the user sees a message only when the store's settings
  // show errors.
  if (m_store->IsErrorShown()) m_reports.Message(IDS_ACCESSLOG_ERROR, IAgentUi::Icon::Warning);
}

// A logon the database did not take (locked for longer than the wait, or the
// insert refused) goes to the CSV tree of the same folder, from which the
// import tool brings it into the database later.
bool CAgentApp::AddAccessLogToCsvTree(const CAccessLog& entry) {
  m_log->Printf("\tAdding new Access Log informations to CSV database in <%s> instead...", m_folder.c_str());
  // A second, local store object on the same folder. m_store stays the open database, and the rest
  // of the run goes on using it.
  CCsvInteract tree(*m_log, m_reports);
  tree.Open(m_folder);
  if (!tree.AddAccessLog(entry)) return false;
  SystemLog(ISystemLog::Priority::Warning, "the logon of user " + m_computer.UserName +
                                               " could not be added to the inventory database in " + m_folder +
                                               "; it was written to the CSV tree in " + m_folder + " instead");
  return true;
}

// The database could not be opened and the CSV tree beside it has no
// settings (an installation made for the database): the logon still goes to
// the tree, from which the import tool brings it in, as the default settings
// ask (LogAccess on, no process check). The inventory needs the settings and
// is not made.
void CAgentApp::AddAccessLogWithoutSettings() {
  // Run reaches its own RetrieveUserName call only after the settings have loaded, so the name has
  // to be fetched here.
  RetrieveUserName();
  CAccessLog entry;
  // The null list stands for no process check, and the function handed in answers false for any
  // name.
  entry.Fill(m_computer.MachineID, m_computer.UserName, m_services.system.Now(), nullptr,
             [](const std::string&) { return false; });
  if (AddAccessLogToCsvTree(entry)) return;
  m_logonNotRecorded = true;
  SystemLog(ISystemLog::Priority::Warning, "the logon of user " + m_computer.UserName +
                                               " was not recorded: the access log could not be added to " + StoreText());
}

// The operating system is recorded as a found application when the catalog
// knows it by name and version.
void CAgentApp::AddOperatingSystemEntry() {
  // Needs the catalog loaded and the system's name and version already in m_computer, which is why
  // Inventory calls this after LoadApplications and RetrieveHardware. An unknown system adds no
  // entry.
  const CApplication* os = m_catalog.FindByNameVersion(m_computer.OSName, m_computer.OSVersion);
  if (!os) return;
  CAppResult entry;
  entry.Set(os->AppID, "", "", 0, m_computer.OSComment);
  m_computer.Results.push_back(entry);
}

// The common way out for an inventory that cannot be finished. m_store must still be there,
// because IsErrorShown is read from it before CloseStore drops it. A messageId of 0 would skip the
// message box. The result is 1, for the caller to return.
int CAgentApp::Fail(int messageId, const std::string& adminText) {
  SystemLog(ISystemLog::Priority::Error, adminText);
  if (messageId && m_store->IsErrorShown()) m_reports.Message(messageId, IAgentUi::Icon::Error);
  m_status.Finish();
  CloseStore();
  return 1;
}

int CAgentApp::Inventory() {
  m_log->Write("Inventory needed.\n");
  m_status.SetStatus(IDS_STATUS_SOFTWARE_SETTINGS);
  // The catalog comes first because the scan context below carries it to the scanners.
  if (!m_store->LoadApplications(m_catalog))
    return Fail(IDS_SOFTWARE_SETTINGS_ERROR,
                "the software catalog could not be loaded from " + StoreText() + "; no inventory was written");

  m_status.SetStatus(IDS_STATUS_DRIVES);
  // Drives and packages are scanned with the same context, so both work with this computer, store
  // and catalog.
  CScanContext scan{m_computer, *m_store, m_catalog, m_status, *m_log};
  m_services.drives.ScanLogicalDrives(scan);
  if (m_services.packages && m_store->IsCheckPackages()) m_services.packages->ScanPackages(scan);

  m_status.SetStatus(IDS_STATUS_HARDWARE);
  m_log->Write("Retrieving Computer informations...\n");
  if (!m_services.host.RetrieveHardware(m_computer, m_store->IsCheckIP(), m_store->IsCheckGraphics(),
                                        m_store->IsCheckPrinters()))
    return Fail(IDS_HARDWARE_ERROR, "the hardware information could not be retrieved; no inventory was written");

  AddOperatingSystemEntry();
  ReadBiosFile(m_arguments, m_folder, m_computer, *m_log, m_reports);
  // Taken just before the update, since the time is part of what is written. It covers the run
  // from m_start up to here, without the update itself.
  m_computer.SetExecutionTime(m_start, m_services.system.Now());

  m_status.SetStatus(IDS_STATUS_UPDATING);
  // A failed update does not go through Fail: the closing steps below are the same for both
  // results, and only the return value differs.
  const bool updated = m_store->UpdateComputer(m_computer);
  if (!updated) SystemLog(ISystemLog::Priority::Error, "the inventory could not be written to " + StoreText());
  if (!updated && m_store->IsErrorShown()) m_reports.Message(IDS_UPDATE_ERROR, IAgentUi::Icon::Error);
  m_status.Finish();
  CloseStore();
  // The run's last line is the same either way: a failed update has already
  // said so in the store's canceled line, and the exit status tells it too.
  m_log->Write("Inventory successfully finished.\nExiting...\n\n\n");
  return updated ? 0 : 1;
}

int CAgentApp::InitInstance() {
  const int code = Run();
  // Released after Run has closed the store, so that a waiting agent does not start on a store
  // still in use. This also runs when the lock was not acquired or not even tried, so Release must
  // accept that.
  if (m_services.lock) m_services.lock->Release();
  // An unrecorded logon outweighs a good run: if Run gives 0 after writing the inventory but the
  // logon was lost, the result is 1.
  return m_logonNotRecorded ? 1 : code;
}

int CAgentApp::Run() {
  const auto programPath = m_services.system.ProgramPath();
  if (!programPath) {
    m_log->Write("FAILED TO GET MODULE FILE NAME !\nExiting\n\n\n");
    SystemLog(ISystemLog::Priority::Error, "cannot start: the program's path could not be read");
    // Shown without asking IsErrorShown, as no store is open yet to ask.
    m_reports.Message(IDS_INIT_ERROR, IAgentUi::Icon::Error);
    return 1;
  }
  const auto computerName = m_services.system.ComputerName();
  if (!computerName) {
    m_log->Write("FAILED TO GET COMPUTERE NAME !\nExiting\n\n\n");
    SystemLog(ISystemLog::Priority::Error, "cannot start: the computer's name could not be read");
    m_reports.Message(IDS_INIT_ERROR, IAgentUi::Icon::Error);
    return 1;
  }
  // Reset comes before the name is set, or it would clear it again.
  m_computer.Reset();
  m_computer.SetMachineID(*computerName);
  m_folder = m_storeFolder.empty() ? FolderOf(*programPath) : m_storeFolder;
  m_start = m_services.system.Now();
  m_computer.SetLastCheckDate(FormatLocal(m_start, "%Y-%m-%d"));
  m_log->Write(m_services.strings.Get(IDS_APP_TITLE));
  m_log->Printf(" starting DEBUG session for computer <%s> on %s...\n\n", computerName->c_str(),
                FormatLocal(m_start, "%c").c_str());
  // Placed after SetMachineID, so the system log line carries the computer's name.
  TellDebugLogPlace();
  // Taken before OpenStore, so that the lock covers the opening as well. It needs m_folder and
  // MachineID from above.
  if (!TakeAgentLock()) {
    m_logonNotRecorded = true;
    return 1;
  }

  // What the store or the probes throw from here on ends in the handlers below, which log it,
  // close the store and return 1.
  try {
    OpenStore(m_folder);
    SystemLog(ISystemLog::Priority::Info,
              "uses " + StoreText() + (m_csvReason.empty() ? std::string() : " (" + m_csvReason + ")"));
    if (!m_store->LoadSettings()) {
      SystemLog(ISystemLog::Priority::Error, "the settings could not be loaded from " + StoreText() + "; the run ends");
      // Only for an installation that belongs to the database; see OpenStore. The run still ends
      // with 1, even when the logon reaches the tree.
      if (m_databaseNotOpened) AddAccessLogWithoutSettings();
      // Shown in any case: whether errors are shown is itself one of the settings that did not
      // load.
      m_reports.Message(IDS_SETTINGS_ERROR, IAgentUi::Icon::Error);
      CloseStore();
      return 1;
    }
    // The order matters: Show does nothing before SetVisible, and SetKind does nothing before
    // Show.
    m_status.SetVisible(m_store->IsVisible());

    m_log->Write("Retrieving logon informations...\n");
    m_status.Show(IDS_STATUS_LOGON);
    m_status.SetKind(m_store->GetKind());
    RetrieveUserName();
    AddAccessLog();

    m_log->Write("Checking if inventory is needed...\n");
    m_status.SetStatus(IDS_STATUS_CHECKING);
    if (!IsInventoryNeeded()) {
      m_log->Write("Inventory not needed.\nExiting...\n\n\n");
      m_status.Finish();
      CloseStore();
      return 0;
    }
    return Inventory();
  } catch (const CDaoException& error) {
    m_log->Write("Failed because DAO exception !\nExiting...\n\n\n");
    SystemLog(ISystemLog::Priority::Error, std::string("the run ended on a database error: ") + error.what());
    // m_store is null when the exception came while a store was being made. With errors shown, the
    // user gets two messages: the detailed one, then the agent's general one.
    if (m_store && m_store->IsErrorShown()) {
      m_reports.ReportDaoException(error);
      m_reports.ReportAgentException(error.what());
    }
  } catch (const CFileException& error) {
    m_log->Write("Failed because CSV exception !\nExiting...\n\n\n");
    SystemLog(ISystemLog::Priority::Error, std::string("the run ended on a file error: ") + error.what());
    if (m_store && m_store->IsErrorShown()) {
      m_reports.ReportFileException(error);
      m_reports.ReportAgentException(error.what());
    }
  } catch (const std::exception& error) {
    m_log->Write("Failed because Unknown exception !\nExiting...\n\n\n");
    SystemLog(ISystemLog::Priority::Error, std::string("the run ended on an unexpected error: ") + error.what());
    if (m_store && m_store->IsErrorShown()) m_reports.ReportAgentException(error.what());
  } catch (...) {
    m_log->Write("Failed because Unknown exception !\nExiting...\n\n\n");
    SystemLog(ISystemLog::Priority::Error, "the run ended on an unknown error");
    if (m_store && m_store->IsErrorShown()) m_reports.ReportAgentException(std::string());
  }
  // Reached only from the handlers; the other ways out have returned with the store already
  // closed.
  if (m_store) m_status.Finish();
  CloseStore();
  return 1;
}

}  // namespace trevlo
