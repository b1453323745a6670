#include "manager/ui/BusyWaitWindow.h"

#include <QApplication>
#include <QThread>

#include "manager/ui/WaitDlg.h"

namespace trevlo {
namespace {

constexpr int kStringDatabaseBusy = 1292;

}  // namespace

CBusyWaitWindow::CBusyWaitWindow(const CLanguageModule& module, QWidget* mainWindow)
    : m_module(module), m_mainWindow(mainWindow) {}

CBusyWaitWindow::~CBusyWaitWindow() = default;

bool CBusyWaitWindow::Waiting(int attempt) {
  // Off the interface thread no window can show: wait as the engine would.
  if (QThread::currentThread() != QCoreApplication::instance()->thread()) return attempt < kUnseenAttempts;
  if (attempt == 0) m_cancelled = false;
  if (m_cancelled) return false;
  if (attempt < kQuietAttempts) return true;
  if (!m_window) {
    m_window = std::make_unique<CWaitDlg>(m_module, m_mainWindow);
    m_window->Show(kStringDatabaseBusy);
    m_window->AddCancel([this] { m_cancelled = true; });
  }
  // The window is modal: only its Cancel takes input meanwhile.
  QApplication::processEvents();
  return !m_cancelled;
}

void CBusyWaitWindow::Ended() {
  if (QThread::currentThread() == QCoreApplication::instance()->thread()) m_window.reset();
}

}  // namespace trevlo
