// The agent lock on Linux: flock(2) on a file in a local folder every account
// shares (/run/lock, else /tmp), named for the computer and the store
// folder's device and inode, so that all agents of this computer find one
// file for one store whatever path led them to it (computers that share the
// folder, as host-name namespaces do, keep apart). The lock goes with the
// process however it ends; the holder removes the file when it is done.
//
// The folder is world-writable, so the file is opened without following a
// link, without waiting on a pipe, and used only when it is a regular file
// with one name; the agent that makes it lets everyone read it, which is all
// flock needs: nobody writes it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

#include "agent/AgentLock.h"

namespace trevlo {

class CAgentLockFile final : public IAgentLock {
 public:
  // wait: how long a second agent waits for the first.
  explicit CAgentLockFile(std::chrono::milliseconds wait);
  ~CAgentLockFile() override;
  CAgentLockFile(const CAgentLockFile&) = delete;
  CAgentLockFile& operator=(const CAgentLockFile&) = delete;

  Outcome TryAcquire(const std::string& storeFolder, const std::string& computer) override;
  Outcome Wait() override;
  void Release() override;
  const std::string& Problem() const override { return m_problem; }

 private:
  bool Open();
  Outcome Lock();
  bool StillNamed() const;
  void Close();
  Outcome Unavailable(const std::string& problem);

  std::chrono::milliseconds m_wait;
  std::string m_path;
  int m_fd = -1;
  dev_t m_device = 0;
  ino_t m_inode = 0;
  bool m_held = false;
  std::string m_problem;
};

// The lock file of the computer's agents on the store folder; empty, with the
// reason in problem, when the folder cannot be read, the computer's name is
// no plain file name or there is no shared lock folder.
std::string AgentLockFilePath(const std::string& storeFolder, const std::string& computer, std::string& problem);

}  // namespace trevlo
