/*
 * Builds the QApplication and hands control to its event loop in Run.
 */
#include "manager/ManagerApp.h"

namespace trevlo {

class CMainFrame {};

CTrevloInventoryManagerApp::CTrevloInventoryManagerApp(int& argc, char** argv) : m_app(argc, argv) {}
// Defined here, where CMainFrame is complete, as unique_ptr needs.
CTrevloInventoryManagerApp::~CTrevloInventoryManagerApp() = default;
bool CTrevloInventoryManagerApp::InitInstance() { return false; }
int CTrevloInventoryManagerApp::Run() { return m_app.exec(); }

}  // namespace trevlo
