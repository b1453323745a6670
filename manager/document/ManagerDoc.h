// The manager's single document: the open inventory database, the operator
// logged in and his access level, what the list shows, and the maintenance
// operations that change the database outside the dialogs. Every statement
// binds its values as parameters.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "manager/document/AccessLevel.h"
#include "manager/ui/Prompter.h"
#include "manager/views/Views.h"
#include "platform/TreePath.h"
#include "store/Computer.h"
#include "store/Database.h"

class QWidget;

namespace trevlo {

class CManagerSettings;
class CBusyWaitWindow;
class CWaitDlg;
class IProgramLauncher;

// Who logged in.
struct CLoginResult {
  std::string operatorId;
  int accessLevel = -1;
};

// Runs the login on the open database; nothing when it was cancelled or refused.
using LoginFunction = std::function<std::optional<CLoginResult>(IDatabase& database, QWidget* parent)>;

// How a command of the main menu and toolbar looks.
struct CCommandState {
  bool enabled = true;
  bool checked = false;
  bool checkable = false;
};

class CTrevloInventoryManagerDoc {
 public:
  struct Dependencies {
    const CManagerContext& context;
    CManagerSettings& settings;     // the view values are read at creation
    IDatabaseEngine& engine;
    IProgramLauncher& launcher;     // remote control
    // The program file's full path; nothing when it cannot be obtained.
    std::function<std::optional<std::string>()> programPath;
    LoginFunction login;
    // The store's folder (database and CSV tree), ending in a separator;
    // empty for the program's own folder.
    std::string storeFolder = {};
  };

  CTrevloInventoryManagerDoc(Dependencies dependencies, QWidget* mainWindow);
  ~CTrevloInventoryManagerDoc();  // closes the database
  CTrevloInventoryManagerDoc(const CTrevloInventoryManagerDoc&) = delete;
  CTrevloInventoryManagerDoc& operator=(const CTrevloInventoryManagerDoc&) = delete;

  void SetTreeView(ITreeView* tree) { m_tree = tree; }
  void SetListView(IListView* list) { m_list = list; }
  // A list view that goes away before the document.
  void ForgetListView(IListView* list) {
    if (m_list == list) m_list = nullptr;
  }

  // Start-up: opens the database of the store's folder, reads Company and
  // AutoImport, logs the operator in, imports the CSV results when asked and
  // shows all devices. False ends the program. commandLine: the program's
  // arguments as one text.
  bool OnNewDocument(const QString& commandLine);
  // Clears the list, rebuilds the tree and selects the node of mode.
  void Refresh(int mode);
  // The Refresh command: the same, then the node and the line that were
  // current again where the rebuilt tree and the list still hold them.
  void RefreshInPlace();

  // Main-menu and toolbar commands (823 to 848, 57607); false for a number
  // the document does not handle.
  bool OnCommand(int id);
  CCommandState CommandState(int id) const;

  // What the list shows.
  void SetView(int mode) { m_viewMode = mode; }
  void SetViewKey(const std::string& text, long number) {
    m_viewKeyText = text;
    m_viewKeyNumber = number;
  }
  int ViewMode() const { return m_viewMode; }
  const std::string& ViewKeyText() const { return m_viewKeyText; }
  long ViewKeyNumber() const { return m_viewKeyNumber; }

  // The document's title (the list's title), shown in the window caption.
  void SetTitle(const QString& title) {
    m_title = title;
    if (m_titleChanged) m_titleChanged(title);
  }
  const QString& Title() const { return m_title; }
  void OnTitleChanged(std::function<void(const QString&)> listener) { m_titleChanged = std::move(listener); }

  bool ConfigChanged() const { return m_configChanged; }
  void SetConfigChanged(bool changed) { m_configChanged = changed; }
  const std::string& Company() const { return m_company; }
  const std::string& OperatorId() const { return m_operatorId; }
  int AccessLevel() const { return m_accessLevel; }
  // The store's folder, ending in a separator: the database and the CSV tree.
  const std::string& DatabaseFolder() const { return m_databaseFolder; }
  IDatabase* Database() const { return m_database.get(); }
  int FlatView() const { return m_flatView; }
  int BiosView() const { return m_biosView; }
  int UserView() const { return m_userView; }
  ITreeView* TreeView() const { return m_tree; }
  IListView* ListView() const { return m_list; }
  const CManagerContext& Context() const { return m_deps.context; }
  IProgramLauncher& Launcher() const { return m_deps.launcher; }
  CManagerSettings& Settings() const { return m_deps.settings; }
  QWidget* MainWindow() const { return m_mainWindow; }

  // What the tree shows: every device with its kind and the device it is
  // linked to, by identifier; every vendor's name and identifier, by name.
  // Throw on a database error.
  struct CTreeDevice {
    std::string id;
    long type = 0;
    std::string linkedTo;
  };
  std::vector<CTreeDevice> TreeDevices() const;
  std::vector<std::pair<std::string, long>> TreeVendors() const;

  // The maintenance operations; each reports its own failures and returns
  // false after undoing its transaction.
  bool DeleteDevice(const std::string& deviceId);
  bool ForceInventory(const std::string& deviceId);
  bool DeleteVendor(long vendorId);
  bool DeleteApplication(long appId);
  bool DeleteLicence(long licenceId);
  bool DeleteOperator(const std::string& operatorId);
  // All of them or, when no Administrator would remain, none.
  bool DeleteOperators(const std::vector<std::string>& operatorIds);
  bool ClearAccessLogs(const std::string& deviceId);  // empty: every device
  // Re-points found files to applications added to the catalog since (835).
  bool UpdateDatabaseWithAddedSoftware();
  // Remote control of the device at ipAddress (822).
  void RemoteControl(const std::string& ipAddress);

  // A device's record for the property sheet; null after reporting an error.
  std::unique_ptr<CComputer> LoadDevice(const std::string& deviceId);
  bool SaveDevice(const CComputer& device);
  bool AddDevice(const CComputer& device);

  // The CSV results of folder into the database (834, and at start-up).
  void ImportResultsFolder(const std::string& folder);
  // The agent configuration as Config.csv and Apps.csv in a chosen folder (833).
  bool ExportConfiguration();
  // The imports and exports of the File menu, each with its dialog; false
  // after a failure (reported), true when done or cancelled.
  bool ImportFromDatabase();  // 832: another inventory database
  bool ImportAgentResults();  // 834: the CSV results of a chosen folder
  bool ExportVendorFile();    // 836: the catalog into a shared vendor file
  bool ImportVendorFile();    // 837: a shared vendor file into the catalog

  // Before the program closes: offers the export of a changed configuration.
  void OnCloseDocument();

 private:
  void SetViewOption(int command);
  // Runs body on the open database, inside one transaction when asked. Any
  // error closes the working window given, is reported and rolled back; false then.
  bool Guarded(bool transaction, const std::function<void(IDatabase&)>& body, CWaitDlg* wait = nullptr);
  void CloseDatabase();
  // True (after telling the operator) when the device id cannot be a file name.
  bool RefusedAsFileName(const std::string& deviceId);
  void BringMainWindowToTop();

  Dependencies m_deps;
  QWidget* m_mainWindow;
  bool m_configChanged = false;
  std::string m_company;
  std::string m_operatorId;
  int m_accessLevel = kLevelOperator;
  long m_viewKeyNumber = 0;
  std::string m_viewKeyText;
  int m_viewMode = NodeAllDevices;
  std::string m_databaseFolder;
  std::string m_programFolder;
  ITreeView* m_tree = nullptr;
  IListView* m_list = nullptr;
  // Declared first: the connection keeps a pointer to it.
  std::unique_ptr<CBusyWaitWindow> m_busyWait;
  std::unique_ptr<IDatabase> m_database;
  QString m_title;
  std::function<void(const QString&)> m_titleChanged;
  int m_flatView = 0;
  int m_biosView = 0;
  int m_userView = 0;
};

}  // namespace trevlo
