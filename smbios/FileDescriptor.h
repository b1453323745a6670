// An open file descriptor, closed when its holder goes.
#pragma once

#include <unistd.h>

namespace trevlo {

class CFileDescriptor {
 public:
  explicit CFileDescriptor(int fd = -1) : m_fd(fd) {}
  ~CFileDescriptor() { reset(); }
  CFileDescriptor(const CFileDescriptor&) = delete;
  CFileDescriptor& operator=(const CFileDescriptor&) = delete;

  int get() const { return m_fd; }
  bool valid() const { return m_fd >= 0; }
  // Gives the descriptor up without closing it.
  int release() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
  }
  void reset(int fd = -1) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = fd;
  }

 private:
  int m_fd;
};

}  // namespace trevlo
