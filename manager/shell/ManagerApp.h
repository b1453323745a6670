// The application: the start-up sequence (language module, per-user
// settings, main window, document) and what the program keeps for its life.
#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>
#include <memory>
#include <string>

#include "manager/ui/LanguageModule.h"
#include "manager/document/ManagerDoc.h"
#include "manager/ui/ManagerSettings.h"
#include "manager/document/ProgramLauncher.h"
#include "manager/ui/Prompter.h"

namespace trevlo {

class CMainFrame;

class CTrevloInventoryManagerApp {
 public:
  struct Options {
    QString programPath;  // the program file; empty when it cannot be found
    QString commandLine;  // the arguments as one text
    std::string storeFolder;  // the store's folder, ending in a separator; empty: the program's
    IPrompter* prompter = nullptr;          // null: Qt's message boxes
    LoginFunction login;                     // empty: the login dialog
    IProgramLauncher* launcher = nullptr;   // null: the desktop's
  };

  explicit CTrevloInventoryManagerApp(Options options);
  ~CTrevloInventoryManagerApp();

  // The options of the running program (a QApplication must exist).
  static Options ProgramOptions();

  // False when the program must end: no language module, or no document.
  bool InitInstance();

  CMainFrame* MainFrame() const { return m_frame.get(); }
  CTrevloInventoryManagerDoc* Document() const { return m_document.get(); }
  const CLanguageModule& Module() const { return m_module; }
  CManagerSettings& Settings() { return m_settings; }

 private:
  bool LoadLanguageModule();

  Options m_options;
  QLocale m_systemLocale;  // Qt's default before the module's language was made it
  CMessageBoxPrompter m_messageBoxes;
  CDesktopLauncher m_desktop;
  CLanguageModule m_module;
  CManagerSettings m_settings;
  std::unique_ptr<CManagerContext> m_context;
  QTranslator m_qtTexts;
  std::unique_ptr<CMainFrame> m_frame;
  std::unique_ptr<CTrevloInventoryManagerDoc> m_document;
};

// The built-in message when no language module loads.
inline constexpr const char* kNoLanguageModuleMessage = "FATAL ERROR: Unable to load language Dll !";

}  // namespace trevlo
