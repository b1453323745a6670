/*
 * Takes over its dependencies and the main window pointer, and starts with the three view options
 * from the settings. The other operations leave everything unchanged and answer with false, null
 * or a default state, so callers get a plain refusal and no exception.
 */
#include "manager/ManagerDoc.h"

#include "manager/ManagerSettings.h"

// Placeholder until the document's operations land: it compiles and does nothing.
namespace trevlo {

// The settings are read through m_deps because the parameter has already been moved from when the
// body runs. The options are copied once; a later change in the settings does not reach these
// members by itself.
CTrevloInventoryManagerDoc::CTrevloInventoryManagerDoc(Dependencies dependencies, QWidget* mainWindow)
    : m_deps(std::move(dependencies)), m_mainWindow(mainWindow) {
  m_flatView = m_deps.settings.FlatView();
  m_biosView = m_deps.settings.BiosView();
  m_userView = m_deps.settings.UserView();
}
CTrevloInventoryManagerDoc::~CTrevloInventoryManagerDoc() = default;
bool CTrevloInventoryManagerDoc::OnNewDocument(const QString&) { return false; }
void CTrevloInventoryManagerDoc::Refresh(int) {}
bool CTrevloInventoryManagerDoc::OnCommand(int) { return false; }
CCommandState CTrevloInventoryManagerDoc::CommandState(int) const { return {}; }
bool CTrevloInventoryManagerDoc::DeleteDevice(const std::string&) { return false; }
bool CTrevloInventoryManagerDoc::ForceInventory(const std::string&) { return false; }
bool CTrevloInventoryManagerDoc::DeleteVendor(long) { return false; }
bool CTrevloInventoryManagerDoc::DeleteApplication(long) { return false; }
bool CTrevloInventoryManagerDoc::DeleteLicence(long) { return false; }
bool CTrevloInventoryManagerDoc::DeleteOperator(const std::string&) { return false; }
bool CTrevloInventoryManagerDoc::ClearAccessLogs(const std::string&) { return false; }
bool CTrevloInventoryManagerDoc::UpdateDatabaseWithAddedSoftware() { return false; }
void CTrevloInventoryManagerDoc::RemoteControl(const std::string&) {}
// The caller owns the returned record and must test it for null before using it.
std::unique_ptr<CComputer> CTrevloInventoryManagerDoc::LoadDevice(const std::string&) { return nullptr; }
bool CTrevloInventoryManagerDoc::SaveDevice(const CComputer&) { return false; }
bool CTrevloInventoryManagerDoc::AddDevice(const CComputer&) { return false; }
void CTrevloInventoryManagerDoc::ImportResultsFolder(const std::string&) {}
bool CTrevloInventoryManagerDoc::ExportConfiguration() { return false; }
void CTrevloInventoryManagerDoc::OnCloseDocument() {}
void CTrevloInventoryManagerDoc::SetViewOption(int) {}

}  // namespace trevlo
