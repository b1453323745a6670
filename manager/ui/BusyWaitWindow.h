// How the manager waits while another program (an agent, the results import)
// holds the database's write lock: a short while unseen, then behind the
// working window with a Cancel button, the interface kept painted. Cancel
// gives the statement up; its Busy error is then reported as such.
#pragma once

#include <memory>

#include "store/Database.h"

class QWidget;

namespace trevlo {

class CLanguageModule;
class CWaitDlg;

class CBusyWaitWindow final : public IBusyWait {
 public:
  CBusyWaitWindow(const CLanguageModule& module, QWidget* mainWindow);
  ~CBusyWaitWindow() override;

  bool Waiting(int attempt) override;
  void Ended() override;

  // How many tries of the lock pass before the window shows.
  static constexpr int kQuietAttempts = 4;
  // How many a wait off the interface thread makes (about the engine's 20 s).
  static constexpr int kUnseenAttempts = 400;

 private:
  const CLanguageModule& m_module;
  QWidget* m_mainWindow;
  std::unique_ptr<CWaitDlg> m_window;
  bool m_cancelled = false;
};

}  // namespace trevlo
