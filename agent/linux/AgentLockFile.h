// The agent lock on Linux: flock(2) on a file in a local folder every account
// shares (/run/lock, else /tmp), named for the computer and the store
// folder's device and inode, so that all agents of this computer find one
// file for one store whatever path led them to it (and computers that share
// the folder, as host-name namespaces do, keep apart). The lock goes with the process, however it
// ends; the file stays for the next agent and is never removed.
//
// The folder is world-writable, so the file is opened without following a
// link, without waiting on a pipe, and used only when it is a regular file
// with one name; the first agent makes it readable by everyone, which is all
// flock needs, and nobody needs to write it.
#pragma once

#include <chrono>
#include <string>

#include "agent/AgentLock.h"

namespace trevlo {

class CAgentLockFile final : public IAgentLock {
 public:
  explicit CAgentLockFile(std::chrono::milliseconds wait);
  ~CAgentLockFile() override;
  CAgentLockFile(const CAgentLockFile&) = delete;
  CAgentLockFile& operator=(const CAgentLockFile&) = delete;

  Outcome TryAcquire(const std::string& storeFolder, const std::string& computer) override;
  Outcome Wait() override;
  void Release() override;
  const std::string& Problem() const override { return m_problem; }

 private:
  Outcome Unavailable(const std::string& problem);

  std::chrono::milliseconds m_wait;
  int m_fd = -1;
  std::string m_problem;
};

// The lock file of the computer's agents on the store folder; empty, with the
// reason in problem, when the folder cannot be read, the computer's name is
// no plain file name or there is no shared lock folder.
std::string AgentLockFilePath(const std::string& storeFolder, const std::string& computer, std::string& problem);

// The wait from the text of TREVLO_AGENT_LOCK_WAIT (seconds, fractions
// allowed, at most 600); five seconds when it is absent or not such a number.
std::chrono::milliseconds AgentLockWait(const char* text);

}  // namespace trevlo
