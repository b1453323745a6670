/*
 * Ties one open database connection to the tree, the list and the menu. Start-up opens the store,
 * runs the login, then hands the connection to the views and fills them; a refused login closes it
 * again. Apart from printing, a menu number must pass CommandState before OnCommand carries it
 * out. Deletions and record changes run inside Guarded, which turns an exception into a report
 * and, where asked, a rollback. Imports that alter the configuration raise a flag, and closing the
 * document then offers an export, which clears it.
 */
#include "manager/document/ManagerDoc.h"

#include <QDialog>
#include <QWidget>
#include <algorithm>
#include <stdexcept>

#include "manager/shell/CommandIds.h"
#include "manager/document/ExportConfigDlg.h"
#include "manager/document/Operators.h"
#include "manager/transfer/ImportDatabase.h"
#include "manager/transfer/ImportDatabaseDlg.h"
#include "manager/transfer/ImportResultsDlg.h"
#include "manager/ui/BusyWaitWindow.h"
#include "manager/ui/LanguageDlg.h"
#include "manager/ui/ManagerSettings.h"
#include "manager/document/RemoteControl.h"
#include "manager/ui/ReportException.h"
#include "manager/document/ResultsImport.h"
#include "manager/transfer/VendorFileDlg.h"
#include "manager/transfer/VendorFileTransfer.h"
#include "manager/ui/WaitDlg.h"
#include "platform/CommandLine.h"
#include "platform/DateTime.h"
#include "platform/DebugLog.h"
#include "platform/FileName.h"
#include "platform/TextFile.h"
#include "platform/TextUtil.h"
#include "store/Application.h"
#include "store/CsvExport.h"
#include "store/CsvInteract.h"
#include "store/DaoInteract.h"
#include "store/DeviceRecord.h"
#include "store/ErrorReporter.h"
#include "store/InstalledPackages.h"
#include "store/RecordText.h"
#include "store/Tables.h"

namespace trevlo {
namespace {

// Strings of the language module: the working window's texts and the messages shown here.
enum : int {
  kOpeningDatabase = 1224,
  kNoProgramPath = 1106,
  kExportChangedConfiguration = 1111,
  kSoftwareUpdated = 1112,
  kUpdatingSoftware = 1233,
  kExportingSettings = 1231,
  kExportingApplications = 1232,
  kUnsafeFileName = 1267,  // a device id that would reach outside the CSV folders
};


// T and N wrap a text and a number as statement parameters, so an identifier with a quote in it
// needs no escaping.
CDbValue T(const std::string& text) { return CDbValue::Text(text); }
CDbValue N(int64_t number) { return CDbValue::Int(number); }

std::string Text(const IRecordset& rows, const char* field) { return FieldToText(rows.GetField(field)); }
long Int(const IRecordset& rows, const char* field) { return FieldToInt(rows.GetField(field)); }

// The tables that hold a device's rows (those keyed by the device), in the
// order they are emptied: the device's own row in Hardware last.
const std::vector<const char*>& DeviceTables() {
  // Built on the first call from the table definitions and kept, so a table added there with a
  // device key is emptied on deletion without a change here.
  static const std::vector<const char*> tables = [] {
    std::vector<const char*> names;
    for (const CTable* table : InventoryTables()) {
      const bool keyed = std::any_of(table->columns.begin(), table->columns.end(),
                                     [](const CColumn& column) { return column.Is(kDeviceKey); });
      // Hardware is recognised by its address and skipped here, then appended after the loop, so
      // it appears once and last. This relies on HardwareTable() being the same object that
      // InventoryTables() points to.
      if (keyed && table != &HardwareTable()) names.push_back(table->name);
    }
    names.push_back(HardwareTable().name);
    return names;
  }();
  return tables;
}

// The tree node each query command selects.
int NodeOfCommand(int id) {
  switch (id) {
    case kCmdShowAllDevices: return NodeAllDevices;
    case kCmdShowAllSoftware: return NodeAllSoftware;
    case kCmdShowLicenceCompliance: return NodeLicenceCompliance;
    case kCmdShowSoftwareCount: return NodeSoftwareCount;
    case kCmdShowAccessLogs: return NodeAccessLogs;
    case kCmdManageConfigOptions: return NodeSettings;
    case kCmdManageVendors: return NodeVendors;
    case kCmdManageOperators: return NodeOperators;
    // OnCommand takes a negative number as "selects no node" and goes on to its own switch. The
    // search command ends here too and is handled there.
    default: return -1;
  }
}

// A record of a device that another manager deleted meanwhile would be
// empty, and saving one would leave BIOS and Comments rows no device owns.
[[noreturn]] void ThrowNoSuchDevice(const std::string& id) {
  // Thrown from inside a Guarded body, so the operator sees the text and a transaction in progress
  // is undone.
  throw std::runtime_error(Format("The device <%s> is not in the database.", id.c_str()));
}

void RequireDevice(IDatabase& db, const std::string& id) {
  if (db.OpenRecordset("SELECT MachineID FROM Hardware WHERE MachineID = ?;", {T(id)})->IsEOF())
    ThrowNoSuchDevice(id);
}

}  // namespace

// The context, settings, engine and launcher are held as references and must outlive the document.
// No database is open until OnNewDocument succeeds in opening one.
CTrevloInventoryManagerDoc::CTrevloInventoryManagerDoc(Dependencies dependencies, QWidget* mainWindow)
    : m_deps(std::move(dependencies)), m_mainWindow(mainWindow) {
  m_flatView = m_deps.settings.FlatView();
  m_biosView = m_deps.settings.BiosView();
  m_userView = m_deps.settings.UserView();
}

// The list is still called here to let go of the database, so a list view destroyed earlier must
// have been passed to ForgetListView first.
CTrevloInventoryManagerDoc::~CTrevloInventoryManagerDoc() { CloseDatabase(); }

// Can be called repeatedly: without an open database it returns at once. An error while closing is
// dropped, so the destructor does not throw and the connection is released in either case.
void CTrevloInventoryManagerDoc::CloseDatabase() {
  if (!m_database) return;
  // The list may read its lines from the database as they are shown.
  if (m_list) m_list->SetDatabase(nullptr);
  try {
    m_database->Close();
  } catch (...) {
  }
  m_database.reset();
}

// The frame around the database operations. The body signals failure by throwing; one that merely
// returns early has its changes committed. Without an open database the result is false and
// nothing is reported.
bool CTrevloInventoryManagerDoc::Guarded(bool transaction, const std::function<void(IDatabase&)>& body,
                                         CWaitDlg* wait) {
  if (!m_database) return false;
  // Set after BeginTrans has succeeded, so a failure to begin is not followed by a rollback. A
  // failing commit is, since the flag is still set then.
  bool begun = false;
  try {
    if (transaction) {
      m_database->BeginTrans();
      begun = true;
    }
    body(*m_database);
    if (begun) m_database->CommitTrans();
    return true;
  } catch (...) {
    // The working window goes first so that it does not stand over the error message.
    if (wait) wait->Close();
    // Must stay inside the catch block: the exception being handled is not passed along, but is
    // there to be picked up while the block runs.
    ReportCurrentException(Context(), m_mainWindow);
    if (begun) {
      try {
        // The original error has been reported by now, so a second one from the rollback is
        // dropped.
        m_database->Rollback();
      } catch (...) {
      }
    }
    return false;
  }
}

// ------------------------------------------------------------ start-up and refresh

bool CTrevloInventoryManagerDoc::OnNewDocument(const QString& commandLine) {
  CWaitDlg wait(Context().module, m_mainWindow);
  wait.Show(kOpeningDatabase);
  // An unset function counts the same as a path that cannot be obtained.
  const std::optional<std::string> programPath = m_deps.programPath ? m_deps.programPath() : std::nullopt;
  if (!programPath) {
    wait.Close();
    Context().Message(m_mainWindow, kNoProgramPath, MessageIcon::Error);
    return false;
  }
  // The two folders may differ: the database and CSV files are looked for in the store's folder
  // when one is given, while the language modules are listed from the program's folder. With no
  // store folder both are the same.
  m_databaseFolder = m_deps.storeFolder.empty() ? FolderOf(*programPath) : m_deps.storeFolder;
  m_programFolder = FolderOf(*programPath);

  bool autoImport = true;  // a database without an AutoImport row imports
  try {
    // A database left open by an earlier call is closed before the new one takes its place.
    CloseDatabase();
    m_database = m_deps.engine.OpenDatabase(StoreLocationOf(m_databaseFolder));
    // A write while an agent holds the file waits behind the working window.
    if (!m_busyWait) m_busyWait = std::make_unique<CBusyWaitWindow>(Context().module, m_mainWindow);
    // The connection keeps this pointer, so the window has to live longer than the connection. It
    // is made once and used again if the database is reopened.
    m_database->SetBusyWait(m_busyWait.get());
    const auto rows = m_database->OpenRecordset("SELECT Config.Name, Config.intValue, Config.textValue FROM Config;");
    // Names are compared without regard to case, and where a name occurs twice the last row read
    // wins. An AutoImport row with intValue 0 turns the import off; any other number leaves it on.
    for (; !rows->IsEOF(); rows->MoveNext()) {
      const std::string name = Text(*rows, "Name");
      if (EqualsNoCase(name, "Company")) m_company = Text(*rows, "textValue");
      else if (EqualsNoCase(name, "AutoImport")) autoImport = Int(*rows, "intValue") != 0;
    }
    rows->Close();
  } catch (...) {
    wait.Close();
    ReportCurrentException(Context(), m_mainWindow);
    // The record set has already been destroyed on leaving the try block, so nothing still reads
    // from the connection closed here. If opening itself failed, there is nothing to close.
    CloseDatabase();
    return false;
  }
  wait.Close();

  // The login needs the open database, but the views do not have it yet, so a cancelled or refused
  // login ends with nothing shown. An unset login function is treated as a refusal.
  const std::optional<CLoginResult> login = m_deps.login ? m_deps.login(*m_database, m_mainWindow) : std::nullopt;
  if (!login) {
    CloseDatabase();
    return false;
  }
  m_operatorId = login->operatorId;
  m_accessLevel = login->accessLevel;
  // A store laid before the history existed gets its table from the first
  // program that writes; until one can, it has no history to show.
  if (m_database->IsWritable()) {
    // A database error here does not stop the start-up; an exception of another type would leave
    // the function.
    try {
      EnsureHistoryTable(*m_database);
    } catch (const CDaoException&) {
    }
  }
  if (m_tree) m_tree->SetDatabase(m_database.get());
  if (m_list) m_list->SetDatabase(m_database.get());

  // Runs before the refresh so that the tree is built with the imported devices in it. The
  // "ingestor" option forces the import even when AutoImport is 0.
  if (autoImport || HasCommandOption(commandLine.toStdString(), "ingestor")) ImportResultsFolder(m_databaseFolder);
  Refresh(NodeAllDevices);
  return true;
}

// The list is cleared before the tree is rebuilt, so lines of the old selection do not stay beside
// the new tree. Without a tree the list is left empty.
void CTrevloInventoryManagerDoc::Refresh(int mode) {
  if (!m_database) return;
  if (m_list) m_list->Clear();
  if (m_tree) {
    m_tree->Rebuild();
    m_tree->SelectKind(mode);
  }
}

// Reads the mode, the tree path and the current line first, because clearing and rebuilding lose
// them.
void CTrevloInventoryManagerDoc::RefreshInPlace() {
  if (!m_database) return;
  const int mode = m_viewMode;
  const QStringList path = m_tree ? m_tree->CurrentPath() : QStringList();
  const QStringList line = m_list ? m_list->CurrentLine() : QStringList();
  if (m_list) m_list->Clear();
  if (!m_tree) return;
  m_tree->Rebuild();
  // Selecting the search node asks for a new search, as Refresh always did.
  if (mode == NodeSearch || !m_tree->SelectPath(path)) m_tree->SelectKind(mode);
  // The line is looked for again when the selection has led back to the same mode; in another mode
  // its texts would belong to a different kind of list.
  if (m_list && !line.isEmpty() && m_viewMode == mode) m_list->SelectLine(line);
}

// ------------------------------------------------------------ commands

bool CTrevloInventoryManagerDoc::OnCommand(int id) {
  // Answered before the state check, so the number is passed on even when the list is empty.
  if (id == kCmdPrint) return false;  // the list prints
  // A disabled command counts as handled and does nothing. This is where the access level is
  // enforced, so a command that needs one must be listed in CommandState: a number not listed
  // there is enabled.
  if (!CommandState(id).enabled) return true;
  if (const int node = NodeOfCommand(id); node >= 0) {
    if (m_tree) m_tree->SelectKind(node);
    return true;
  }
  // The results of the imports and exports are not passed on: true means the number was
  // recognised, not that the work succeeded.
  switch (id) {
    case kCmdSearch:
      // Selecting the search node runs the search, also when it is selected already.
      if (m_tree) m_tree->SelectKind(NodeSearch);
      return true;
    case kCmdImportDatabase: ImportFromDatabase(); return true;
    case kCmdExportConfiguration: ExportConfiguration(); return true;
    case kCmdImportResults: ImportAgentResults(); return true;
    case kCmdExportVendorFile: ExportVendorFile(); return true;
    case kCmdImportVendorFile: ImportVendorFile(); return true;
    case kCmdUpdateWithAddedSoftware: UpdateDatabaseWithAddedSoftware(); return true;
    case kCmdFlatView:
    case kCmdNetworkMapView:
    case kCmdBiosView:
    case kCmdHardwareView:
    case kCmdBiosIfKnownView:
    case kCmdLoggedOnUserView:
    case kCmdOwnerView:
    case kCmdUserIfKnownView: SetViewOption(id); return true;
    case kCmdRefresh: RefreshInPlace(); return true;
    case kCmdChooseLanguage:
      // The modules are loaded from beside the program, so they are listed there.
      ShowLanguageDialog(Context(), m_deps.settings, QString::fromStdString(m_programFolder), m_mainWindow);
      return true;
    default: return false;
  }
}

// Worked out afresh from the list, the access level and the view values at each call, so nothing
// has to be updated when these change.
CCommandState CTrevloInventoryManagerDoc::CommandState(int id) const {
  CCommandState state;
  const auto check = [&state](bool checked) {
    state.checkable = true;
    state.checked = checked;
  };
  switch (id) {
    case kCmdPrint:
    case kCmdPrintDirect:
    // Without a list view there is nothing to print, the same as with an empty one.
    case kCmdPrintPreview: state.enabled = m_list && m_list->ItemCount() > 0; break;
    case kCmdExportConfiguration:
    case kCmdImportResults:
    case kCmdUpdateWithAddedSoftware: state.enabled = HasLevel(m_accessLevel, kLevelManager); break;
    case kCmdImportDatabase:
    case kCmdExportVendorFile:
    case kCmdImportVendorFile: state.enabled = HasLevel(m_accessLevel, kLevelAdministrator); break;
    // The view commands form three groups, and each compares the same value with a different
    // number, so at most one in a group is checked. With m_biosView at 2 the hardware view is
    // checked; a stored value outside 0 to 2 would check none of its three.
    case kCmdFlatView: check(m_flatView != 0); break;
    case kCmdNetworkMapView: check(m_flatView == 0); break;
    case kCmdBiosView: check(m_biosView == 1); break;
    case kCmdHardwareView: check(m_biosView == 2); break;
    case kCmdBiosIfKnownView: check(m_biosView == 0); break;
    case kCmdLoggedOnUserView: check(m_userView == 1); break;
    case kCmdOwnerView: check(m_userView == 2); break;
    case kCmdUserIfKnownView: check(m_userView == 0); break;
    default: break;
  }
  return state;
}

// Turns a command back into the number CommandState compares with, so the two mappings must be
// changed together. The value is stored in the settings at once and the tree is rebuilt from all
// devices.
void CTrevloInventoryManagerDoc::SetViewOption(int command) {
  switch (command) {
    case kCmdFlatView:
    case kCmdNetworkMapView:
      m_flatView = command == kCmdFlatView ? 1 : 0;
      m_deps.settings.SetFlatView(m_flatView);
      break;
    case kCmdBiosView:
    case kCmdHardwareView:
    case kCmdBiosIfKnownView:
      m_biosView = command == kCmdBiosView ? 1 : command == kCmdHardwareView ? 2 : 0;
      m_deps.settings.SetBiosView(m_biosView);
      break;
    // OnCommand passes on eight view commands, and the three user views are what is left for this
    // branch. A new view command needs its own case, or it would reset the user view to 0.
    default:
      m_userView = command == kCmdLoggedOnUserView ? 1 : command == kCmdOwnerView ? 2 : 0;
      m_deps.settings.SetUserView(m_userView);
      break;
  }
  Refresh(NodeAllDevices);
}

// ------------------------------------------------------------ deletions

bool CTrevloInventoryManagerDoc::RefusedAsFileName(const std::string& deviceId) {
  // True means refused, so callers stop before they build a path from the identifier.
  if (IsPlainFileName(deviceId)) return false;
  Context().Message(m_mainWindow, kUnsafeFileName, MessageIcon::Warning, MessageButtons::Ok,
                    {QString::fromStdString(deviceId)});
  return true;
}

std::vector<CTrevloInventoryManagerDoc::CTreeDevice> CTrevloInventoryManagerDoc::TreeDevices() const {
  std::vector<CTreeDevice> devices;
  // The fields are read by position below, so the order of the columns here matters. The first is
  // asked for as size_t{0} because a plain 0 could also be taken for a null name pointer.
  auto rows = m_database->OpenRecordset("SELECT MachineID, Type, LinkedTo FROM Hardware ORDER BY MachineID;");
  for (; !rows->IsEOF(); rows->MoveNext())
    devices.push_back({FieldToText(rows->GetField(size_t{0})), FieldToInt(rows->GetField(1)),
                       FieldToText(rows->GetField(2))});
  return devices;
}

// Throws on a database error like TreeDevices, since neither runs inside Guarded; the caller has
// to catch it and must have a database open.
std::vector<std::pair<std::string, long>> CTrevloInventoryManagerDoc::TreeVendors() const {
  std::vector<std::pair<std::string, long>> vendors;
  auto rows = m_database->OpenRecordset("SELECT Name, VendorID FROM Vendors ORDER BY Name;");
  for (; !rows->IsEOF(); rows->MoveNext())
    vendors.emplace_back(FieldToText(rows->GetField(size_t{0})), FieldToInt(rows->GetField(1)));
  return vendors;
}

// Removes the rows in one transaction, then the device's CSV files. Files cannot be rolled back,
// so they are touched after the commit; a failed transaction leaves them all in place.
bool CTrevloInventoryManagerDoc::DeleteDevice(const std::string& deviceId) {
  const CDbParams id = {T(deviceId)};
  const bool deleted = Guarded(true, [&](IDatabase& db) {
    // Devices linked to this one move to the top of the network map.
    db.Execute("UPDATE Hardware SET LinkedTo = NULL WHERE LinkedTo = ?;", id);
    // A parameter can stand for a value but not for a table name, so the name from the table
    // definitions is joined into the statement and the identifier is bound.
    for (const char* table : DeviceTables())
      db.Execute(std::string("DELETE FROM ") + table + " WHERE MachineID = ?;", id);
  });
  if (!deleted) return false;
  // The rows are gone by now, so the device counts as deleted even though its files are not looked
  // for.
  if (RefusedAsFileName(deviceId)) return true;
  // File errors are not reported; the access-log file stays.
  CNullDebugLog log;
  CSilentReporter reporter;
  CCsvInteract csv(log, reporter);
  csv.Open(m_databaseFolder);
  csv.DeleteDeviceFiles(deviceId);
  return true;
}

// Sets the device's last check to the "never" date, in the database first and then in its CSV
// file. A database error ends it before the file is touched.
bool CTrevloInventoryManagerDoc::ForceInventory(const std::string& deviceId) {
  const std::string never = FormatDate(kNeverDate);
  if (!Guarded(false, [&](IDatabase& db) {
        db.Execute("UPDATE Hardware SET LastCheckDate = ? WHERE MachineID = ?;", {T(never), T(deviceId)});
      }))
    return false;
  if (RefusedAsFileName(deviceId)) return false;
  // An agent in CSV mode finds the date in its Hardware file. File errors
  // are not reported.
  CNullDebugLog log;
  CSilentReporter reporter;
  CCsvInteract csv(log, reporter);
  csv.Open(m_databaseFolder);
  return csv.ForceInventory(deviceId);
}

// Results and Licences carry no vendor number and are found through Apps, so they must be emptied
// before the vendor's applications are deleted. In the other order the subqueries would find
// nothing and the rows would stay behind. The transaction keeps the four steps together.
bool CTrevloInventoryManagerDoc::DeleteVendor(long vendorId) {
  const CDbParams id = {N(vendorId)};
  return Guarded(true, [&](IDatabase& db) {
    db.Execute("DELETE FROM Results WHERE Results.AppID IN (SELECT Apps.AppID FROM Apps WHERE Apps.VendorID = ?);",
               id);
    db.Execute("DELETE FROM Licences WHERE Licences.AppID IN (SELECT Apps.AppID FROM Apps WHERE Apps.VendorID = ?);",
               id);
    db.Execute("DELETE FROM Apps WHERE Apps.VendorID = ?;", id);
    db.Execute("DELETE FROM Vendors WHERE Vendors.VendorID = ?;", id);
  });
}

// The found files and licences of the application go with it, in one transaction, so none is left
// with an AppID that no longer exists.
bool CTrevloInventoryManagerDoc::DeleteApplication(long appId) {
  const CDbParams id = {N(appId)};
  return Guarded(true, [&](IDatabase& db) {
    db.Execute("DELETE FROM Results WHERE Results.AppID = ?;", id);
    db.Execute("DELETE FROM Licences WHERE Licences.AppID = ?;", id);
    db.Execute("DELETE FROM Apps WHERE Apps.AppID = ?;", id);
  });
}

// A single statement takes effect whole or not at all, so no transaction is asked for.
bool CTrevloInventoryManagerDoc::DeleteLicence(long licenceId) {
  return Guarded(false, [&](IDatabase& db) {
    db.Execute("DELETE FROM Licences WHERE Licences.LicenceID = ?;", {N(licenceId)});
  });
}

bool CTrevloInventoryManagerDoc::DeleteOperator(const std::string& operatorId) {
  return DeleteOperators({operatorId});
}

// The whole list is deleted in one transaction, so an exception from Delete for any of the
// operators undoes the others as well.
bool CTrevloInventoryManagerDoc::DeleteOperators(const std::vector<std::string>& operatorIds) {
  return Guarded(true, [&](IDatabase& db) { COperators(db).Delete(operatorIds); });
}

// An empty identifier empties the whole table, so a caller that means one device must make sure it
// has its identifier.
bool CTrevloInventoryManagerDoc::ClearAccessLogs(const std::string& deviceId) {
  return Guarded(false, [&](IDatabase& db) {
    if (deviceId.empty()) db.Execute("DELETE FROM AccessLogs;");
    else db.Execute("DELETE FROM AccessLogs WHERE AccessLogs.MachineID = ?;", {T(deviceId)});
  });
}

// ------------------------------------------------------------ software and remote control

bool CTrevloInventoryManagerDoc::UpdateDatabaseWithAddedSoftware() {
  if (!m_database) return false;
  CWaitDlg wait(Context().module, m_mainWindow);
  wait.Show(kUpdatingSoftware);
  long count = 0;
  // The catalog is read once into memory, and each found file is then matched against it. All the
  // updates share one transaction, so an error halfway leaves every result with its former
  // application.
  const bool updated = Guarded(
      true,
      [&](IDatabase& db) {
        CApplicationList catalog;
        ReadCatalog(db, [&](CApplication&& app) {
          if (!EqualsNoCase(app.Name, "Unknown")) catalog.Append(std::move(app));  // never a match to re-point to
        });
        const auto found =
            db.OpenRecordset("SELECT ResultID, AppID, Filepath, Filename, Filesize, Fileversion FROM Results;");
        for (; !found->IsEOF(); found->MoveNext()) {
          const std::string name = Text(*found, "Filename");
          // The size is compared as an unsigned 32-bit number, so a negative field value wraps:
          // -1294967296 becomes 3000000000.
          const auto size = static_cast<uint32_t>(Int(*found, "Filesize"));
          // An installed package matches as the agent matched it: by its version too.
          const std::string version = Text(*found, "Fileversion");
          // The path decides the kind of match: a package is looked up by name, size and version,
          // an ordinary file by name and size. A version recorded as not available is passed as an
          // empty text.
          const CApplication* app =
              IsPackagePath(Text(*found, "Filepath"))
                  ? FindPackage(catalog, name, size, version == kNotAvailable ? std::string() : version)
                  : catalog.FindByFile(name, size);
          // A file without a match keeps its application, and one that already points to the match
          // is not written again. With ten results, of which six match and four of those already
          // agree, two rows are updated and the message says 2.
          if (!app || app->AppID == Int(*found, "AppID")) continue;
          db.Execute("UPDATE Results SET AppID = ? WHERE ResultID = ?;", {N(app->AppID), N(Int(*found, "ResultID"))});
          ++count;
        }
        found->Close();
      },
      &wait);
  if (!updated) return false;
  // Closed before the message, which waits for the operator. On an error Guarded has closed it
  // already.
  wait.Close();
  Context().Message(m_mainWindow, kSoftwareUpdated, MessageIcon::Information, MessageButtons::Ok,
                    {QString::number(count)});
  return true;
}

void CTrevloInventoryManagerDoc::RemoteControl(const std::string& ipAddress) {
  if (m_database) LaunchRemoteControl(Context(), *m_database, m_deps.launcher, ipAddress, m_mainWindow);
}

// ------------------------------------------------------------ device records

std::unique_ptr<CComputer> CTrevloInventoryManagerDoc::LoadDevice(const std::string& deviceId) {
  // Filled after the record has loaded completely, so a failure returns null and not a half-read
  // device. Guarded's own result is not needed for that.
  std::unique_ptr<CComputer> device;
  Guarded(false, [&](IDatabase& db) {
    auto d = std::make_unique<CComputer>();
    if (!LoadDeviceRecord(db, deviceId, *d)) ThrowNoSuchDevice(deviceId);
    device = std::move(d);
  });
  return device;
}

bool CTrevloInventoryManagerDoc::SaveDevice(const CComputer& d) {
  return Guarded(true, [&](IDatabase& db) {
    // Checked inside the same transaction as the save, so a missing device throws before anything
    // is written.
    RequireDevice(db, d.MachineID);
    // A device without its BIOS or Comments row gets one.
    SaveDeviceRecord(db, d);
  });
}

// The new device's rows are written in one transaction, so an error part way leaves no incomplete
// device.
bool CTrevloInventoryManagerDoc::AddDevice(const CComputer& d) {
  return Guarded(true, [&](IDatabase& db) { AddDeviceRecord(db, d); });
}

// ------------------------------------------------------------ CSV import and export

void CTrevloInventoryManagerDoc::ImportResultsFolder(const std::string& folder) {
  if (m_database) ImportCsvResults(Context(), *m_database, folder, m_mainWindow);
}

bool CTrevloInventoryManagerDoc::ExportConfiguration() {
  if (!m_database) return false;
  CExportConfigDlg dialog(Context(), QString::fromStdString(m_databaseFolder), m_mainWindow);
  // Cancelling counts as done and returns true; the flag for a changed configuration stays as it
  // was.
  if (dialog.exec() != QDialog::Accepted) return true;
  const std::string folder = dialog.Folder().toStdString();
  CWaitDlg wait(Context().module, m_mainWindow);
  wait.Show(kExportingSettings);
  try {
    // A file that cannot be written is reported like any other file error.
    CFileException error;
    // The file name is joined straight to the folder, which relies on the dialog's folder ending
    // in a separator. The writer fills in error, and throwing it brings a file failure to the same
    // report as a database error.
    if (!WriteConfigCsv(folder + kConfigCsv, ConfigRowsOf(*m_database), &error)) throw error;
    wait.SetText(kExportingApplications);
    if (!WriteAppsCsv(folder + kAppsCsv, AppsRowsOf(*m_database), &error)) throw error;
  } catch (...) {
    wait.Close();
    ReportCurrentException(Context(), m_mainWindow);
    return false;
  }
  // Cleared once both files are written. If the second fails, the first is already on disk but the
  // flag stays set, so the export is offered again at closing.
  m_configChanged = false;
  wait.Close();
  BringMainWindowToTop();
  return true;
}

// ------------------------------------------------------------ imports and exports of the File menu

bool CTrevloInventoryManagerDoc::ImportFromDatabase() {
  if (!m_database) return false;
  CImportDatabaseDlg dialog(Context(), m_mainWindow);
  if (dialog.exec() != QDialog::Accepted) return true;
  bool configChanged = false;
  if (!ImportFromDatabaseFile(Context(), dialog.Path().toStdString(), dialog.Selection(), *m_database, m_mainWindow,
                              configChanged))
    return false;
  // The flag is raised here but never lowered: an import that changed no configuration must not
  // hide an earlier change that still waits for export.
  if (configChanged) m_configChanged = true;
  Refresh(NodeAllDevices);
  BringMainWindowToTop();
  return true;
}

bool CTrevloInventoryManagerDoc::ImportAgentResults() {
  if (!m_database) return false;
  CImportResultsDlg dialog(Context(), QString::fromStdString(m_databaseFolder), m_mainWindow);
  if (dialog.exec() != QDialog::Accepted) return true;
  // Returns no result, so the tree is rebuilt whatever the import achieved.
  ImportResultsFolder(dialog.Folder().toStdString());
  Refresh(NodeAllDevices);
  BringMainWindowToTop();
  return true;
}

bool CTrevloInventoryManagerDoc::ExportVendorFile() {
  if (!m_database) return false;
  CVendorFileDlg dialog(Context(), CVendorFileDlg::Direction::Export, m_mainWindow);
  if (dialog.exec() != QDialog::Accepted) return true;
  // The catalog is read and not changed, so no refresh follows.
  return ExportCatalogToVendorFile(Context(), *m_database, dialog.Path().toStdString(), m_mainWindow);
}

bool CTrevloInventoryManagerDoc::ImportVendorFile() {
  if (!m_database) return false;
  CVendorFileDlg dialog(Context(), CVendorFileDlg::Direction::Import, m_mainWindow);
  if (dialog.exec() != QDialog::Accepted) return true;
  const CVendorFileImport result =
      ImportCatalogFromVendorFile(Context(), *m_database, dialog.Path().toStdString(), m_mainWindow);
  if (!result.imported) return false;
  if (result.configChanged) m_configChanged = true;
  // Goes to the vendors rather than to all devices, since the import brings in catalog entries.
  Refresh(NodeVendors);
  return true;
}

void CTrevloInventoryManagerDoc::BringMainWindowToTop() {
  if (!m_mainWindow) return;
  m_mainWindow->raise();
  m_mainWindow->activateWindow();
}

// The question is asked when the flag is set, and not otherwise. A failed or cancelled export does
// not hold up closing, as its result is not used.
void CTrevloInventoryManagerDoc::OnCloseDocument() {
  if (m_configChanged && Context().Message(m_mainWindow, kExportChangedConfiguration, MessageIcon::Question,
                                           MessageButtons::YesNo) == MessageAnswer::Yes)
    ExportConfiguration();
}

}  // namespace trevlo
