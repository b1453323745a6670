/*
 * Runs the commands of the list view, whether they come from a double click, the context menu or a
 * caller with a command number. RunListCommand is the common entry: it needs an open database,
 * holds back redrawing and hands the number to a short-lived CListCommand. That object takes the
 * selected rows when built, and its methods ask, open a dialog or call the document, then mostly
 * refill the list or the tree. The view mode picks the menu and the double-click command, and the
 * access level limits them. Row numbers fit only the present filling, so line data is read before
 * a refill.
 */
#include "manager/views/ListCommands.h"

#include <QApplication>
#include <QMenu>
#include <memory>
#include <string>
#include <vector>

#include "manager/catalog/AppMachinesDlg.h"
#include "manager/catalog/ApplicationDlg.h"
#include "manager/shell/CommandActions.h"
#include "manager/shell/CommandIds.h"
#include "manager/ui/ConfigOptionDlg.h"
#include "manager/shell/ContextMenuRights.h"
#include "manager/sheet/DeviceCommands.h"
#include "manager/catalog/LicenceDlg.h"
#include "manager/views/ListView.h"
#include "manager/document/ManagerDoc.h"
#include "manager/ui/OperatorDlg.h"
#include "manager/ui/ReportException.h"
#include "manager/catalog/VendorDlg.h"
#include "manager/ui/WaitCursor.h"

namespace trevlo {
namespace {

enum : int {
  kNoSelection = 1255,
  kDeleteDevicesQuestion = 1256,  // each with %1 the number of selected lines
  kForceInventoryQuestion = 1257,
  kDeleteVendorsQuestion = 1258,
  kDeleteApplicationsQuestion = 1259,
  kDeleteLicencesQuestion = 1260,
  kDeleteOperatorsQuestion = 1261,
};

// The IP address column of the device list.
constexpr int kIpAddressColumn = 8;

// The list is not redrawn while a command clears and fills it.
class CRedrawOff {
 public:
  // Keeps the earlier state, so a widget whose updates were already off is not switched on by the
  // destructor.
  explicit CRedrawOff(QWidget& widget) : m_widget(widget), m_wasOn(widget.updatesEnabled()) {
    m_widget.setUpdatesEnabled(false);
  }
  ~CRedrawOff() { m_widget.setUpdatesEnabled(m_wasOn); }
  CRedrawOff(const CRedrawOff&) = delete;
  CRedrawOff& operator=(const CRedrawOff&) = delete;

 private:
  QWidget& m_widget;
  bool m_wasOn;
};

// Lists the commands that work on selected lines. A command that uses First, FirstCell or
// m_rows.front() must be named here, because Run relies on this check to keep front() away from an
// empty vector. Add commands and clearing the access log are left out, as they work from the view
// key or the mode.
bool NeedsSelection(int id) {
  switch (id) {
    case kCmdDeviceProperties:
    case kCmdDeleteVendors:
    case kCmdModifyVendor:
    case kCmdModifyApplication:
    case kCmdDeleteApplications:
    case kCmdModifyLicence:
    case kCmdDeleteLicences:
    case kCmdModifyConfigOption:
    case kCmdModifyOperator:
    case kCmdDeleteOperators:
    case kCmdAddFoundFileAsApplication:
    case kCmdDeleteDevices:
    case kCmdForceInventory:
    case kCmdShowLicensedDevices:
    case kCmdAddLicencesForApplication:
    case kCmdShowSoftwareDevices:
    case kCmdRemoteControl: return true;
    default: return false;
  }
}

// One command on the lines selected when it starts.
class CListCommand {
 public:
  // The selection is copied here, so later changes of the selection, for example while a dialog is
  // open, do not alter which rows the command works on.
  CListCommand(CTrevloInventoryManagerListView& list, IDatabase& database)
      : m_list(list), m_document(list.Document()), m_database(database), m_rows(list.SelectedRows()) {}

  void Run(int id) {
    if (NeedsSelection(id) && m_rows.empty()) {
      Context().Message(&m_list, kNoSelection, MessageIcon::Information);
      return;
    }
    switch (id) {
      case kCmdDeviceProperties:
        ShowAfterDeviceCommand(RunDeviceProperties(m_document, FirstCell(), &m_list));
        break;
      case kCmdClearAccessLog: ClearAccessLog(); break;
      // An id of 0 asks the dialog for a new entry; the modify commands pass the id of the first
      // selected line.
      case kCmdAddVendor: EditVendor(0); break;
      case kCmdDeleteVendors: DeleteVendors(); break;
      case kCmdModifyVendor: EditVendor(First().vendorId); break;
      // For a new application the vendor comes from the view key, since no line need be selected;
      // modifying takes it from the line itself.
      case kCmdAddApplication: EditApplication(KeyNumber(), 0); break;
      case kCmdModifyApplication: EditApplication(First().vendorId, First().applicationId); break;
      case kCmdDeleteApplications: DeleteApplications(); break;
      case kCmdAddLicences: EditLicence(KeyNumber(), 0, 0); break;
      // With several lines selected, the modify commands edit the first one only.
      case kCmdModifyLicence: EditLicence(First().vendorId, First().applicationId, First().licenceId); break;
      case kCmdDeleteLicences: DeleteLicences(); break;
      case kCmdModifyConfigOption: ModifyConfigOption(); break;
      case kCmdAddOperator: EditOperator({}); break;
      case kCmdModifyOperator: EditOperator(FirstCell()); break;
      case kCmdDeleteOperators: DeleteOperators(); break;
      case kCmdAddFoundFileAsApplication: AddFoundFiles(); break;
      case kCmdDeleteDevices: DeleteDevices(); break;
      case kCmdForceInventory: ForceInventory(); break;
      // Both lists carry an application id in their lines, so one dialog serves the two commands.
      case kCmdShowLicensedDevices:
      case kCmdShowSoftwareDevices:
        CAppMachinesDlg(Context(), CCatalogData(m_database), First().applicationId, &m_list).exec();
        break;
      case kCmdAddLicencesForApplication: AddLicencesForApplication(); break;
      case kCmdAddDevice: ShowAfterDeviceCommand(RunAddDevice(m_document, KeyText(), &m_list)); break;
      case kCmdRemoteControl: RemoteControl(); break;
      default: break;  // not a command of the list
    }
  }

 private:
  // The view key belongs to the node being shown. The helpers below read it afresh on each call,
  // while the rows stay as they were at the start.
  const CManagerContext& Context() const { return m_document.Context(); }
  std::string KeyText() const { return m_document.ViewKeyText(); }
  long KeyNumber() const { return m_document.ViewKeyNumber(); }
  CTrevloInventoryManagerListView::LineKeys First() const { return m_list.KeysOf(m_rows.front()); }
  std::string Cell(int row, int column) const { return m_list.CellText(row, column).toStdString(); }
  std::string FirstCell() const { return Cell(m_rows.front(), 0); }
  bool IsAdministrator() const { return HasLevel(m_document.AccessLevel(), kLevelAdministrator); }

  // Only Yes counts as consent; any other answer makes the command return before it changes
  // anything.
  bool Confirmed(int question, const QStringList& arguments = {}) const {
    return Context().Message(&m_list, question, MessageIcon::Question, MessageButtons::YesNo, arguments) ==
           MessageAnswer::Yes;
  }
  // The question with %1 the number of selected lines.
  bool ConfirmedForSelection(int question) const {
    return Confirmed(question, {QString::number(static_cast<qulonglong>(m_rows.size()))});
  }
  // What the lines hold, read before anything changes the list.
  std::vector<CTrevloInventoryManagerListView::LineKeys> SelectedKeys() const {
    std::vector<CTrevloInventoryManagerListView::LineKeys> keys;
    for (int row : m_rows) keys.push_back(m_list.KeysOf(row));
    return keys;
  }
  // The first column holds the key of the line in the device and operator lists, so these texts
  // serve as ids for the document's calls.
  std::vector<std::string> SelectedFirstCells() const {
    std::vector<std::string> cells;
    for (int row : m_rows) cells.push_back(Cell(row, 0));
    return cells;
  }

  // After the property sheet or the wizard: the devices again, or the whole tree.
  void ShowAfterDeviceCommand(DeviceCommandOutcome outcome) {
    // A change confined to devices refills just this list; a changed tree needs the document's
    // refresh, which covers more than this view.
    switch (outcome) {
      case DeviceCommandOutcome::DevicesChanged: m_list.ShowDevices(KeyText()); break;
      case DeviceCommandOutcome::TreeChanged: m_document.Refresh(NodeAllDevices); break;
      case DeviceCommandOutcome::Nothing: break;
    }
  }

  void ClearAccessLog() {
    // The list of every device asks about every device and clears them all.
    const bool allDevices = m_list.Mode() == NodeAccessLogs;
    // An empty id stands for all devices, both when clearing and when showing the logs again. From
    // a single device's log the view key gives the id, which also appears in the question.
    const std::string device = allDevices ? std::string() : KeyText();
    if (!(allDevices ? Confirmed(kStringConfirmClearAllLogs)
                     : Confirmed(kStringConfirmClearDeviceLog, {QString::fromStdString(device)})))
      return;
    m_document.ClearAccessLogs(device);
    m_list.ShowAccessLogs(device);
  }

  void EditVendor(long vendorId) {
    CVendorDlg dialog(Context(), CCatalogData(m_database), vendorId, {}, &m_list);
    if (dialog.exec() != QDialog::Accepted) return;
    if (vendorId == 0) m_document.Refresh(NodeVendors);  // the tree lists the vendors too
    else m_list.ShowVendors(KeyNumber());
  }

  void DeleteVendors() {
    if (!ConfirmedForSelection(kDeleteVendorsQuestion)) return;
    {
      // The inner block ends the wait cursor before the views are refreshed, and it starts only
      // after the question, so the operator answers with a normal cursor.
      const CWaitCursor wait;
      // The keys are collected in full before the first deletion, so the loop no longer depends on
      // the list's rows.
      for (const auto& keys : SelectedKeys()) {
        m_document.DeleteVendor(keys.vendorId);
        // Set after each deletion rather than once at the end: if the third of five deletions
        // throws, the first two have already marked the configuration as changed.
        m_document.SetConfigChanged(true);
      }
    }
    m_document.Refresh(NodeVendors);
  }

  // The view's text key and numeric key together select the vendor's list again, so the operator
  // stays at the same node after an edit.
  void ShowVendorApps() { m_list.ShowVendorApps(KeyText(), KeyNumber()); }
  void ShowVendorLicences() { m_list.ShowVendorLicences(KeyText(), KeyNumber()); }

  // An appId of 0 adds an application and any other edits that one. A cancelled dialog leaves both
  // the list and the changed mark alone.
  void EditApplication(long vendorId, long appId) {
    CApplicationDlg dialog(Context(), CCatalogData(m_database), m_document.Settings(), vendorId, appId, &m_list);
    if (dialog.exec() != QDialog::Accepted) return;
    ShowVendorApps();
    m_document.SetConfigChanged(true);
  }

  void DeleteApplications() {
    if (!ConfirmedForSelection(kDeleteApplicationsQuestion)) return;
    {
      const CWaitCursor wait;
      for (const auto& keys : SelectedKeys()) {
        // Works by application id, not row, and marks the change per item for the same reason as
        // in DeleteVendors.
        m_document.DeleteApplication(keys.applicationId);
        m_document.SetConfigChanged(true);
      }
    }
    ShowVendorApps();
  }

  // Takes three ids: all from the line when modifying, but only the vendor from the view key when
  // adding, with 0 for the application and the licence.
  void EditLicence(long vendorId, long appId, long licenceId) {
    CLicenceDlg dialog(Context(), CCatalogData(m_database), vendorId, appId, licenceId, &m_list);
    if (dialog.exec() == QDialog::Accepted) ShowVendorLicences();
  }

  void DeleteLicences() {
    if (!ConfirmedForSelection(kDeleteLicencesQuestion)) return;
    {
      const CWaitCursor wait;
      for (const auto& keys : SelectedKeys()) m_document.DeleteLicence(keys.licenceId);
    }
    ShowVendorLicences();
  }

  void AddLicencesForApplication() {
    // The compliance line supplies the application, while vendor and licence are passed as 0. The
    // compliance list is shown again afterwards because the command starts from there, not from a
    // vendor's licences.
    CLicenceDlg dialog(Context(), CCatalogData(m_database), 0, First().applicationId, 0, &m_list);
    if (dialog.exec() == QDialog::Accepted) m_list.ShowCompliance();
  }

  void ModifyConfigOption() {
    // The first cell of the settings list identifies the option to edit.
    CConfigOptionDlg dialog(Context(), CConfigSettings(m_database), FirstCell(), &m_list);
    if (dialog.exec() != QDialog::Accepted) return;
    m_list.ShowSettings();
    m_document.SetConfigChanged(true);
  }

  // An Administrator sees every operator (or the one of the view key), the
  // others their own row.
  void ShowOperators() { m_list.ShowOperators(IsAdministrator() ? KeyText() : m_document.OperatorId()); }

  // An empty id adds an operator. The dialog is also told whether the current user is an
  // Administrator, since other levels may open it for their own profile.
  void EditOperator(const std::string& operatorId) {
    COperatorDlg dialog(Context(), COperators(m_database), operatorId, IsAdministrator(), &m_list);
    if (dialog.exec() == QDialog::Accepted) ShowOperators();
  }

  void DeleteOperators() {
    if (!ConfirmedForSelection(kDeleteOperatorsQuestion)) return;
    {
      const CWaitCursor wait;
      // All ids go to the document in one call, unlike the other deletions, which call it once per
      // line.
      m_document.DeleteOperators(SelectedFirstCells());
    }
    ShowOperators();
  }

  // One application dialog per line; the operator works in each, so no wait
  // cursor is shown over them.
  void AddFoundFiles() {
    // Keys for all lines are read before the first dialog opens. Cancelling one dialog skips that
    // file only, and the loop goes on with the next; with three lines and the second cancelled,
    // two files are accepted.
    for (const auto& keys : SelectedKeys()) {
      CApplicationDlg dialog(Context(), CCatalogData(m_database), m_document.Settings(),
                             CDetectedFile{keys.fileName, keys.fileSize, keys.fileVersion, keys.filePath}, &m_list);
      if (dialog.exec() == QDialog::Accepted) m_document.SetConfigChanged(true);
    }
  }

  void DeleteDevices() {
    if (!ConfirmedForSelection(kDeleteDevicesQuestion)) return;
    {
      const CWaitCursor wait;
      for (const std::string& id : SelectedFirstCells()) m_document.DeleteDevice(id);
    }
    // Refreshes from the devices node instead of refilling the list alone, so the tree drops the
    // deleted devices too.
    m_document.Refresh(NodeAllDevices);
  }

  void ForceInventory() {
    if (!ConfirmedForSelection(kForceInventoryQuestion)) return;
    {
      const CWaitCursor wait;
      for (const std::string& id : SelectedFirstCells()) m_document.ForceInventory(id);
    }
    // Forcing an inventory removes no device, so refilling the list under the same key is enough
    // and the tree is left as it is.
    m_list.ShowDevices(KeyText());
  }

  void RemoteControl() {
    // The address is taken from the cell as shown in the first selected line, so kIpAddressColumn
    // must follow the device list's column order.
    const std::string address = Cell(m_rows.front(), kIpAddressColumn);
    const CWaitCursor wait;
    m_document.RemoteControl(address);
  }

  CTrevloInventoryManagerListView& m_list;
  CTrevloInventoryManagerDoc& m_document;
  IDatabase& m_database;
  // Row numbers, not keys: they are valid only until the list is filled again.
  const std::vector<int> m_rows;
};

}  // namespace

// Returns 0 when a double click should do nothing. The level is checked first, so an unknown one
// gets no command even in modes open to all known levels. In the vendors list, a level below
// Manager gets 0, while Manager gets the modify command.
int ListDoubleClickCommand(int mode, int level) {
  if (!IsKnownLevel(level)) return 0;
  switch (mode) {
    case NodeAllDevices: return kCmdDeviceProperties;
    case NodeLicenceCompliance: return kCmdShowLicensedDevices;
    case NodeSoftwareCount: return kCmdShowSoftwareDevices;
    case NodeOperators: return kCmdModifyOperator;  // every level edits its own profile
    case NodeVendors: return HasLevel(level, kLevelManager) ? kCmdModifyVendor : 0;
    case NodeVendorApps: return HasLevel(level, kLevelManager) ? kCmdModifyApplication : 0;
    case NodeVendorLicences: return HasLevel(level, kLevelManager) ? kCmdModifyLicence : 0;
    case NodeSettings: return HasLevel(level, kLevelAdministrator) ? kCmdModifyConfigOption : 0;
    default: return 0;
  }
}

// Related views share a menu, such as the access log of one device and that of all devices. A mode
// without a menu gives 0, which ListContextMenu turns into a null pointer.
int ListContextMenuOf(int mode) {
  switch (mode) {
    case NodeAllDevices: return kMenuListDevices;
    case NodeAccessLogs:
    case NodeDeviceAccessLog: return kMenuListAccessLogs;
    case NodeVendors: return kMenuListVendors;
    case NodeVendorApps: return kMenuListVendorApps;
    case NodeVendorLicences: return kMenuListVendorLicences;
    case NodeOperators: return kMenuListOperators;
    case NodeSettings: return kMenuListSettings;
    case NodeDeviceSoftware:
    case NodeAllSoftware: return kMenuListSoftware;
    case NodeLicenceCompliance: return kMenuListCompliance;
    case NodeSoftwareCount: return kMenuListSoftwareCount;
    default: return 0;
  }
}

void RunListDoubleClick(CTrevloInventoryManagerListView& list) {
  if (const int id = ListDoubleClickCommand(list.Mode(), list.Document().AccessLevel()))
    RunListCommand(list, id);
}

// Builds the menu for the current mode, with items limited by access level. The caller owns the
// result and must delete it; null means there is nothing to show.
QMenu* ListContextMenu(CTrevloInventoryManagerListView& list) {
  const int id = ListContextMenuOf(list.Mode());
  if (!id) return nullptr;
  auto* actions = new CCommandActions(list.Document().Context().module, &list);
  QMenu* menu = actions->PopupMenu(id, 0, &list);
  // No menu exists yet to take over the actions object, so it is deleted here.
  if (!menu) {
    delete actions;
    return nullptr;
  }
  actions->setParent(menu);  // the items live as long as the menu
  // Naming the list as receiver ends the connection when the list is destroyed, so the lambda
  // cannot run with a dangling reference.
  QObject::connect(actions, &CCommandActions::Triggered, &list,
                   [&list](int command) { RunListCommand(list, command); });
  ApplyContextMenuRights(*menu, MenuOwner::List, list.Document().AccessLevel());
  return menu;
}

void ShowListContextMenu(CTrevloInventoryManagerListView& list, const QPoint& globalPos) {
  // Deletes the menu, and with it the actions parented to it, once exec returns.
  const std::unique_ptr<QMenu> menu(ListContextMenu(list));
  if (menu) menu->exec(globalPos);
}

void RunListCommand(CTrevloInventoryManagerListView& list, int id) {
  IDatabase* database = list.Document().Database();
  // Without a database the command is dropped silently, before redrawing is touched.
  if (!database) return;
  // Declared outside the try block, so updates come back on after a failure as well, once it has
  // been reported.
  const CRedrawOff quiet(list);
  try {
    // The temporary lives for this one statement, so each command starts with a fresh copy of the
    // selection.
    CListCommand(list, *database).Run(id);
  } catch (...) {
    // The operations report their own failures; this is for anything else.
    ReportCurrentException(list.Document().Context(), &list);
  }
}

}  // namespace trevlo
