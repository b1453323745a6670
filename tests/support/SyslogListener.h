// A datagram socket that stands in for /dev/log: what a program sends through
// syslog(3) while the socket is bound over /dev/log (see PrivateRun.h).
#pragma once

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace trevlo::test {

struct SyslogMessage {
  int facility = -1;
  int severity = -1;
  std::string ident;  // before "[pid]: "
  std::string text;   // after it
  std::string raw;    // the whole datagram
};

class SyslogListener {
 public:
  // Every account may send to it.
  explicit SyslogListener(std::string path) : m_path(std::move(path)) {
    m_fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (m_fd < 0 || m_path.size() >= sizeof address.sun_path) return;
    std::memcpy(address.sun_path, m_path.c_str(), m_path.size() + 1);
    ::unlink(m_path.c_str());
    if (::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return;
    ::chmod(m_path.c_str(), 0666);
    m_bound = true;
  }
  ~SyslogListener() {
    if (m_fd >= 0) ::close(m_fd);
    if (m_bound) ::unlink(m_path.c_str());
  }
  SyslogListener(const SyslogListener&) = delete;
  SyslogListener& operator=(const SyslogListener&) = delete;

  bool Listening() const { return m_bound; }
  const std::string& Path() const { return m_path; }

  // The messages received since the last call, oldest first.
  std::vector<SyslogMessage> Take() {
    std::vector<SyslogMessage> messages;
    char buffer[8192];
    for (ssize_t n; m_bound && (n = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;)
      messages.push_back(Parse(std::string(buffer, static_cast<size_t>(n))));
    return messages;
  }

 private:
  // "<PRI>Mmm dd hh:mm:ss IDENT[PID]: TEXT", as glibc sends it.
  static SyslogMessage Parse(const std::string& raw) {
    SyslogMessage message;
    message.raw = raw;
    const size_t close = raw.find('>');
    if (raw.empty() || raw[0] != '<' || close == std::string::npos) return message;
    const int priority = std::atoi(raw.substr(1, close - 1).c_str());
    message.facility = priority >> 3;
    message.severity = priority & 7;
    const size_t start = close + 1 + 16;  // the time stamp and its blank
    const size_t bracket = raw.find("]: ", start);
    if (start >= raw.size() || bracket == std::string::npos) return message;
    message.ident = raw.substr(start, raw.find('[', start) - start);
    message.text = raw.substr(bracket + 3);
    return message;
  }

  std::string m_path;
  int m_fd = -1;
  bool m_bound = false;
};

}  // namespace trevlo::test
