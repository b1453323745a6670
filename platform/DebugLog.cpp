#include "DebugLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>

#include "TextUtil.h"


namespace trevlo {

void IDebugLog::Printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = FormatV(format, args);
  va_end(args);
  Write(text);
}

int OpenLogForAppend(const std::string& path, std::string* problem) {
  // Never through a link or into a pipe; a new log is group-writable whatever
  // the umask, so that the other users of a shared installation append to it.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW,
                        0666);
  if (fd < 0) {
    if (problem) *problem = std::strerror(errno);
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    if (problem) *problem = "not a regular file";
    return -1;
  }
  if (info.st_size == 0 && info.st_uid == ::geteuid()) ::fchmod(fd, (info.st_mode & 07777) | S_IRGRP | S_IWGRP);
  return fd;
}

void CFileDebugLog::Write(std::string_view text) {
  const std::string path = m_path ? m_path() : std::string();
  if (path.empty()) return;
  const int fd = OpenLogForAppend(path);
  if (fd < 0) return;
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
}

}  // namespace trevlo
