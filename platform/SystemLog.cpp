/*
 * Sends lines to syslog on systems other than Windows, each made a single line first and passed as
 * the argument of "%s", so percent signs in it stay plain text.
 */
#include "SystemLog.h"

#if !defined(_WIN32)
#include <syslog.h>
#endif

namespace trevlo {

std::string OneLine(std::string_view text) {
  std::string line(text);
  for (char& c : line)
    if (c == '\r' || c == '\n') c = ' ';
  return line;
}

// Windows: the event log (win32/SystemLog.cpp).
#if !defined(_WIN32)
CSyslog::CSyslog(std::string ident) : m_ident(std::move(ident)) {
  ::openlog(m_ident.c_str(), LOG_PID, LOG_USER);
}

// closelog acts on the process's one log connection, not on one per object.
CSyslog::~CSyslog() { ::closelog(); }

void CSyslog::Write(Priority priority, std::string_view line) {
  int level = LOG_INFO;
  switch (priority) {
    case Priority::Error: level = LOG_ERR; break;
    case Priority::Warning: level = LOG_WARNING; break;
    case Priority::Notice: level = LOG_NOTICE; break;
    case Priority::Info: level = LOG_INFO; break;
  }
  ::syslog(LOG_USER | level, "%s", OneLine(line).c_str());
}
#endif

}  // namespace trevlo
