// A lock folder of this test process alone: the process leaves the machine's
// mount namespace (unshare) and mounts a fresh tmpfs over /run/lock, root's,
// world-writable and sticky as the shared one is. The agents it starts, and
// the private runs they make of it, inherit the namespace, so that they find
// each other's lock files there and never a file left by another run of the
// suite on this machine. Call before any thread starts that must share it;
// the mount goes when the object does. Needs root; elsewhere it does nothing
// and Problem() says why.
#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace trevlo::test {

class PrivateLockFolder {
 public:
  static constexpr const char* kFolder = "/run/lock";

  PrivateLockFolder() {
    if (::geteuid() != 0) {
      m_problem = "not root: the machine's lock folder is used";
      return;
    }
    if (::unshare(CLONE_NEWNS) != 0) {
      m_problem = std::string("unshare: ") + std::strerror(errno);
      return;
    }
    // Nothing mounted here may reach the machine's namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", kFolder, "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, "mode=1777,size=1m") != 0) {
      m_problem = std::string(kFolder) + ": " + std::strerror(errno);
      return;
    }
    m_mounted = true;
  }
  ~PrivateLockFolder() {
    if (m_mounted) ::umount2(kFolder, MNT_DETACH);
  }
  PrivateLockFolder(const PrivateLockFolder&) = delete;
  PrivateLockFolder& operator=(const PrivateLockFolder&) = delete;

  bool Mounted() const { return m_mounted; }
  const std::string& Problem() const { return m_problem; }

 private:
  bool m_mounted = false;
  std::string m_problem;
};

}  // namespace trevlo::test
