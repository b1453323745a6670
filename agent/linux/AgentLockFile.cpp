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

constexpr auto kDefaultWait = std::chrono::seconds(5);
constexpr double kLongestWaitSeconds = 600;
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

std::chrono::milliseconds AgentLockWait(const char* text) {
  if (!text || !*text) return kDefaultWait;
  char* end = nullptr;
  const double seconds = std::strtod(text, &end);
  if (*end != '\0' || !std::isfinite(seconds) || seconds < 0 || seconds > kLongestWaitSeconds) return kDefaultWait;
  return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

CAgentLockFile::CAgentLockFile(std::chrono::milliseconds wait) : m_wait(wait) {}

CAgentLockFile::~CAgentLockFile() { Release(); }

IAgentLock::Outcome CAgentLockFile::Unavailable(const std::string& problem) {
  m_problem = problem;
  Release();
  return Outcome::Unavailable;
}

IAgentLock::Outcome CAgentLockFile::TryAcquire(const std::string& storeFolder, const std::string& computer) {
  Release();
  std::string problem;
  const std::string path = AgentLockFilePath(storeFolder, computer, problem);
  if (path.empty()) return Unavailable(problem);

  constexpr int kOpen = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  // The existing file is opened without O_CREAT: where the kernel protects
  // files in sticky folders (fs.protected_regular), O_CREAT on another
  // account's file is refused even when it exists.
  for (int attempt = 0; attempt < 3 && m_fd < 0; ++attempt) {
    m_fd = ::open(path.c_str(), kOpen);
    if (m_fd >= 0 || errno != ENOENT) break;
    m_fd = ::open(path.c_str(), kOpen | O_CREAT | O_EXCL, 0644);
    if (m_fd >= 0) {
      // Whatever the umask, every account must be able to open it.
      ::fchmod(m_fd, 0644);
    } else if (errno != EEXIST) {
      break;
    }
  }
  if (m_fd < 0) return Unavailable(Errno(path));
  struct stat info {};
  if (::fstat(m_fd, &info) != 0) return Unavailable(Errno(path));
  if (!S_ISREG(info.st_mode) || info.st_nlink != 1)
    return Unavailable(path + ": not a regular file with one name");
  if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) return Outcome::Acquired;
  if (errno == EWOULDBLOCK) return Outcome::Busy;
  return Unavailable(Errno(path));
}

IAgentLock::Outcome CAgentLockFile::Wait() {
  if (m_fd < 0) return Outcome::Unavailable;
  const auto deadline = std::chrono::steady_clock::now() + m_wait;
  for (;;) {
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) return Outcome::Acquired;
    if (errno != EWOULDBLOCK && errno != EINTR) return Unavailable(Errno("flock"));
    const auto left = deadline - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) return Outcome::Busy;
    const auto pause = std::min<std::chrono::steady_clock::duration>(left, kPollInterval);
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(pause).count();
    const timespec step{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    ::nanosleep(&step, nullptr);
  }
}

void CAgentLockFile::Release() {
  if (m_fd < 0) return;
  ::close(m_fd);
  m_fd = -1;
}

}  // namespace trevlo
