// The application object: the start-up sequence (language module, settings,
// main window, document), and the event loop.
#pragma once

#include <QApplication>
#include <memory>

namespace trevlo {

class CMainFrame;

class CTrevloInventoryManagerApp {
 public:
  CTrevloInventoryManagerApp(int& argc, char** argv);
  ~CTrevloInventoryManagerApp();

  // False when the program must end: no language module, or no document.
  bool InitInstance();
  int Run();

 private:
  QApplication m_app;
  std::unique_ptr<CMainFrame> m_frame;
};

}  // namespace trevlo
