// What a scan of the software writes to beside its settings and catalog: the
// computer's record, a status window over a recording interface, the log.
#pragma once

#include "agent/AgentStatusDlg.h"
#include "agent/Probes.h"
#include "tests/agent/RecordingAgentUi.h"

namespace trevlo::test {

struct ScanParts {
  RecordingAgentUi ui;
  const CAgentStrings strings{"en"};
  CAgentStatusDlg status{ui, strings};
  CMemoryDebugLog log;
  CComputer computer;

  CScanContext Context(const CInteract& settings, const CApplicationList& catalog) {
    return {computer, settings, catalog, status, log};
  }
};

}  // namespace trevlo::test
