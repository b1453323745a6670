#include "AgentLockFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/FileName.h"
#include "platform/TextUtil.h"

namespace trevlo {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(50);

// A folder every account may create files in, and nobody may remove or
// rename another's: owned by root, world-writable, sticky.
bool IsSharedLockFolder(const char* folder) {
  struct stat info {};
  return ::stat(folder, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == 0 &&
         (info.st_mode & (S_IWOTH | S_ISVTX)) == (S_IWOTH | S_ISVTX);
}

std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

}  // namespace

std::string AgentLockFilePath(const std::string& storeFolder, const std::string& computer, std::string& problem) {
  if (!IsPlainFileName(computer) || computer.empty()) {
    problem = "the computer's name is no plain file name";
    return std::string();
  }
  struct stat store {};
  if (::stat(storeFolder.c_str(), &store) != 0) {
    problem = Errno(storeFolder);
    return std::string();
  }
  for (const char* folder : {"/run/lock/", "/tmp/"}) {
    if (!IsSharedLockFolder(folder)) continue;
    return Format("%strevlo-inventory-%s-%llx-%llu.lock", folder, computer.c_str(),
                  static_cast<unsigned long long>(store.st_dev), static_cast<unsigned long long>(store.st_ino));
  }
  problem = "no shared lock folder (/run/lock or /tmp, root's, world-writable and sticky)";
  return std::string();
}

CAgentLockFile::CAgentLockFile(std::chrono::milliseconds wait) : m_wait(wait) {}

CAgentLockFile::~CAgentLockFile() { Release(); }

IAgentLock::Outcome CAgentLockFile::Unavailable(const std::string& problem) {
  m_problem = problem;
  Close();
  return Outcome::Unavailable;
}

IAgentLock::Outcome CAgentLockFile::TryAcquire(const std::string& storeFolder, const std::string& computer) {
  Release();
  std::string problem;
  m_path = AgentLockFilePath(storeFolder, computer, problem);
  if (m_path.empty()) return Unavailable(problem);
  return Lock();
}

bool CAgentLockFile::Open() {
  constexpr int kOpen = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  // The existing file is opened without O_CREAT: where the kernel protects
  // files in sticky folders (fs.protected_regular), O_CREAT on another
  // account's file is refused even when it exists.
  for (int attempt = 0; attempt < 3 && m_fd < 0; ++attempt) {
    m_fd = ::open(m_path.c_str(), kOpen);
    if (m_fd >= 0 || errno != ENOENT) break;
    m_fd = ::open(m_path.c_str(), kOpen | O_CREAT | O_EXCL, 0644);
    if (m_fd >= 0) {
      // Whatever the umask, every account must be able to open it.
      ::fchmod(m_fd, 0644);
    } else if (errno != EEXIST) {
      break;
    }
  }
  if (m_fd < 0) {
    m_problem = Errno(m_path);
    return false;
  }
  struct stat info {};
  if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1) {
    m_problem = m_path + ": not a regular file with one name";
    return false;
  }
  m_device = info.st_dev;
  m_inode = info.st_ino;
  return true;
}

// True when the path still names the file this lock holds: the agent before
// may have removed it just before it let go.
bool CAgentLockFile::StillNamed() const {
  struct stat info {};
  return ::lstat(m_path.c_str(), &info) == 0 && info.st_dev == m_device && info.st_ino == m_inode;
}

IAgentLock::Outcome CAgentLockFile::Lock() {
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (m_fd < 0 && !Open()) return Unavailable(m_problem);
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EWOULDBLOCK || errno == EINTR) return Outcome::Busy;
      return Unavailable(Errno(m_path));
    }
    if (StillNamed()) {
      m_held = true;
      return Outcome::Acquired;
    }
    Close();
  }
  return Unavailable(m_path + ": replaced again and again");
}

IAgentLock::Outcome CAgentLockFile::Wait() {
  if (m_fd < 0) return Outcome::Unavailable;
  const auto deadline = std::chrono::steady_clock::now() + m_wait;
  for (;;) {
    const Outcome outcome = Lock();
    if (outcome != Outcome::Busy) return outcome;
    const auto left = deadline - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) return Outcome::Busy;
    const auto pause = std::min<std::chrono::steady_clock::duration>(left, kPollInterval);
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(pause).count();
    const timespec step{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    ::nanosleep(&step, nullptr);
  }
}

// The holder removes the file before it lets go, so that none stays behind;
// an agent waiting on it then sees that it is gone and takes a new one. In the
// sticky folder only the account that made the file can remove it; for the
// others it stays.
void CAgentLockFile::Release() {
  if (m_held && StillNamed()) ::unlink(m_path.c_str());
  Close();
}

void CAgentLockFile::Close() {
  m_held = false;
  if (m_fd < 0) return;
  ::close(m_fd);
  m_fd = -1;
}

}  // namespace trevlo
