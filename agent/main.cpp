// TrevloInventory: the inventory agent, started at every logon.
#include <string>

#include "agent/AgentApp.h"
#include "agent/AgentUiLoader.h"
#include "agent/linux/ProcessChecker.h"
#include "platform/FileName.h"
#include "platform/System.h"
#include "platform/UserLanguage.h"

int main(int argc, char** argv) {
  using namespace trevlo;
  std::string arguments;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) arguments += ' ';
    arguments += argv[i];
  }

  CLinuxSystem system;
  const std::unique_ptr<IDebugLog> log = MakeAgentDebugLog(system, arguments);
  const CAgentStrings strings(UserLanguage());
  const auto programPath = system.ProgramPath();
  CLazyAgentUi ui(programPath ? FolderOf(*programPath) : std::string());
  CNoHostProbe host;
  CNoDriveScanner drives;
  CLinuxProcessChecker processes(*log);

  CAgentApp app({system, *log, ui, host, drives, processes, strings}, arguments);
  return app.InitInstance();
}
