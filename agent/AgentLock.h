// One agent per computer and store at a time: a second agent started by
// another logon waits briefly for the first instead of fighting over the
// store's own locks.
#pragma once

#include <chrono>

#include <string>

namespace trevlo {

class IAgentLock {
 public:
  enum class Outcome {
    Acquired,
    Busy,         // another agent holds it
    Unavailable,  // no lock can be had here; see Problem()
  };
  virtual ~IAgentLock() = default;
  // One try, without waiting, for this computer's agents on the store folder.
  virtual Outcome TryAcquire(const std::string& storeFolder, const std::string& computer) = 0;
  // After Busy: waits for the other agent, up to the lock's own wait time.
  virtual Outcome Wait() = 0;
  virtual void Release() = 0;
  // What made the lock unavailable.
  virtual const std::string& Problem() const = 0;
};

// The wait from the text of TREVLO_AGENT_LOCK_WAIT (seconds, fractions
// allowed, at most 600); five seconds when it is absent or not such a number.
std::chrono::milliseconds AgentLockWait(const char* text);

}  // namespace trevlo
