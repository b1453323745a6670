#include "DebugLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>

#include "TextUtil.h"


namespace trevlo {

void IDebugLog::Printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = FormatV(format, args);
  va_end(args);
  Write(text);
}

void CFileDebugLog::Write(std::string_view text) {
  const std::string path = m_path ? m_path() : std::string();
  if (path.empty()) return;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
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
