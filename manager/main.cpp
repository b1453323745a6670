// Trevlo Inventory Manager: the administrator's console over the inventory
// database of its own folder, or of the folder --store names.
#include <QApplication>
#include <cstdio>
#include <optional>

#include "manager/shell/ManagerApp.h"
#include "platform/CommandLine.h"
#include "platform/StandardOptions.h"

namespace {

constexpr const char* kUsage =
    "Usage: Trevlo Inventory Manager [OPTION]...\n"
    "The administrator's console of Trevlo Inventory: after an operator's login it\n"
    "shows the devices, software, licences, access logs, settings and operators of\n"
    "the inventory database, and imports the CSV results of agents that could not\n"
    "reach it. It needs a desktop display (or Qt's -platform option).\n"
    "\n"
    "Options:\n"
    "  --store=FOLDER      use the store (database and CSV tree) of FOLDER, not of the\n"
    "                      program's folder\n"
    "  -ingestor           import the agents' CSV results at start even when the\n"
    "                      AutoImport setting is 0\n"
    "  -h, --help          show this help and exit\n"
    "      --version       show the version and exit\n"
    "\n"
    "Qt's own options (-platform NAME, -display DISPLAY, ...) are taken as well.\n"
    "\n"
    "Exit status:\n"
    "  0   the console was closed\n"
    "  1   it could not start: no language module, no database, login cancelled\n"
    "      or refused, or an unusable --store folder\n"
    "\n"
    "Files:\n"
    "  TrevloInventory.mdb          the inventory database of the store\n"
    "  Hardware/, ..., AccessLogs/  the CSV tree of the store, imported at start\n"
    "  TrevloLang*.dll              the language modules, beside the program\n"
    "  ~/.config/Trevlo Inventory Manager/Trevlo Inventory Manager.conf\n"
    "                               the user's settings (language, views)\n";

}  // namespace

int main(int argc, char** argv) {
  // Answered before Qt starts: no display is needed for them.
  if (const auto answered = trevlo::AnswerStandardOptions(argc, argv, "Trevlo Inventory Manager", kUsage))
    return *answered;
  const std::optional<trevlo::CStoreOption> store = trevlo::FindStoreOption(argc, argv);
  if (store && !store->error.empty()) {
    std::fprintf(stderr, "Trevlo Inventory Manager: %s\n", store->error.c_str());
    return 1;
  }
  // Qt takes its own options out of argv: the store's argument is kept first.
  const QString storeArgument = store ? QString::fromLocal8Bit(argv[store->index]) : QString();
  QApplication application(argc, argv);
  trevlo::CTrevloInventoryManagerApp::Options options = trevlo::CTrevloInventoryManagerApp::ProgramOptions();
  if (store) {
    // The folder is no part of the option text, as with the agent.
    options.storeFolder = store->folder;
    QStringList rest = QCoreApplication::arguments();
    rest.removeFirst();
    rest.removeOne(storeArgument);
    options.commandLine = rest.join(' ');
  }
  trevlo::CTrevloInventoryManagerApp manager(options);
  if (!manager.InitInstance()) return 1;
  return application.exec();
}
