// The agent lock on Windows: a named mutex of the system, one for this
// computer's agents on one store folder (named for the computer and the
// folder's volume serial number and file index, so that every path to the
// folder finds it). The system lets it go with the process however it ends.
#pragma once

#include <chrono>
#include <string>

#include "agent/AgentLock.h"

namespace trevlo {

class CAgentMutex final : public IAgentLock {
 public:
  explicit CAgentMutex(std::chrono::milliseconds wait) : m_wait(wait) {}
  ~CAgentMutex() override;
  CAgentMutex(const CAgentMutex&) = delete;
  CAgentMutex& operator=(const CAgentMutex&) = delete;

  Outcome TryAcquire(const std::string& storeFolder, const std::string& computer) override;
  Outcome Wait() override;
  void Release() override;
  const std::string& Problem() const override { return m_problem; }

 private:
  Outcome WaitFor(unsigned long milliseconds);

  std::chrono::milliseconds m_wait;
  void* m_mutex = nullptr;
  bool m_held = false;
  std::string m_problem;
};

}  // namespace trevlo
