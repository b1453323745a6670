// The central settings and catalog rules without a store: CInteract over the
// rows a test applies, with a silent log and reporter.
#pragma once

#include "store/Interact.h"

namespace trevlo::test {

class Settings : public CInteract {
 public:
  Settings() : CInteract(m_log, m_reporter) {}

 private:
  CNullDebugLog m_log;
  CSilentReporter m_reporter;
};

}  // namespace trevlo::test
