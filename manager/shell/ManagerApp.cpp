/*
 * Starts the program and owns its long-lived parts. InitInstance loads the language module, then
 * makes the context, the main window and the document in that order, since each uses those before
 * it, and gives up with false at the first step that fails. A prompter, launcher or login function
 * given in the options takes the place of the built-in one.
 */
#include "manager/shell/ManagerApp.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>

#include "manager/ui/LoginDlg.h"
#include "manager/shell/MainFrame.h"

namespace trevlo {
namespace {

// The settings are kept under the program file's name without extension.
QString SettingsName(const QString& programPath) {
  // Only the last extension is dropped: "Manager.v2.exe" gives "Manager.v2".
  const QString name = QFileInfo(programPath).completeBaseName();
  return name.isEmpty() ? QStringLiteral("Trevlo Inventory Manager") : name;
}

// A file name of the program's folder: no folder part, no "..".
bool IsPlainFileName(const QString& name) {
  return !name.isEmpty() && !name.contains('/') && !name.contains('\\') && !name.contains(QStringLiteral("..")) &&
         !name.contains(QChar(0));
}

}  // namespace

CTrevloInventoryManagerApp::CTrevloInventoryManagerApp(Options options)
    : m_options(std::move(options)), m_settings(SettingsName(m_options.programPath)) {}

CTrevloInventoryManagerApp::~CTrevloInventoryManagerApp() {
  // The document goes first because it holds a pointer to the window; both go before the members
  // they refer to.
  m_document.reset();
  m_frame.reset();
  QLocale::setDefault(m_systemLocale);
}

CTrevloInventoryManagerApp::Options CTrevloInventoryManagerApp::ProgramOptions() {
  Options options;
  options.programPath = QCoreApplication::applicationFilePath();
  QStringList arguments = QCoreApplication::arguments();
  // The first argument is the program itself.
  if (!arguments.isEmpty()) arguments.removeFirst();
  options.commandLine = arguments.join(' ');
  return options;
}

bool CTrevloInventoryManagerApp::LoadLanguageModule() {
  // The module named by the settings, from the program's own folder only.
  const QString name = m_settings.Language();
  // Without a program path there is no folder to load from, so this fails too.
  if (!IsPlainFileName(name) || m_options.programPath.isEmpty()) return false;
  return m_module.Load(QFileInfo(m_options.programPath).absolutePath() + '/' + name);
}

bool CTrevloInventoryManagerApp::InitInstance() {
  IPrompter& prompter = m_options.prompter ? *m_options.prompter : m_messageBoxes;
  if (!LoadLanguageModule()) {
    // The window does not exist yet, so the message has no parent, and its text is built in
    // because no module is there to supply it.
    prompter.Show(nullptr, SettingsName(m_options.programPath), kNoLanguageModuleMessage, MessageIcon::Error,
                  MessageButtons::Ok);
    return false;
  }
  m_context = std::make_unique<CManagerContext>(CManagerContext{m_module, prompter});
  // Dates, numbers and pickers in the module's language, not the system's.
  QLocale::setDefault(QLocale(m_module.LocaleName()));
  // Qt's own texts (standard buttons, print dialogs) in the module's language.
  if (m_qtTexts.load(QStringLiteral("qtbase_") + m_module.LocaleName().section('_', 0, 0),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(&m_qtTexts);

  m_frame = std::make_unique<CMainFrame>(*m_context, m_settings, m_options.programPath);
  LoginFunction login = m_options.login;
  if (!login) {
    // The context is captured as a pointer, so it must outlive the document that holds this
    // function.
    login = [context = m_context.get()](IDatabase& database, QWidget* parent) {
      return RunLoginDialog(*context, COperators(database), parent);
    };
  }
  const std::string programPath = m_options.programPath.toStdString();
  m_document = std::make_unique<CTrevloInventoryManagerDoc>(
      CTrevloInventoryManagerDoc::Dependencies{
          *m_context, m_settings, DefaultDatabaseEngine(), m_options.launcher ? *m_options.launcher : m_desktop,
          [programPath]() -> std::optional<std::string> {
            if (programPath.empty()) return std::nullopt;
            return programPath;
          },
          login, m_options.storeFolder},
      m_frame.get());
  if (!m_frame->Create(*m_document)) return false;
  // The window is shown only after this succeeds, so a document that does not open leaves no
  // window on the screen.
  if (!m_document->OnNewDocument(m_options.commandLine)) return false;
  m_frame->ShowAtSavedPlace();
  return true;
}

}  // namespace trevlo
