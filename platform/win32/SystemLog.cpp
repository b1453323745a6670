// The system log on Windows: the application event log, with the program's
// name as the event source.
#include "platform/SystemLog.h"

#include <windows.h>

#include "platform/win32/WideText.h"

namespace trevlo {

CSyslog::CSyslog(std::string ident) : m_ident(std::move(ident)) {}

CSyslog::~CSyslog() = default;

void CSyslog::Write(Priority priority, std::string_view line) {
  const HANDLE source = ::RegisterEventSourceW(nullptr, Widen(m_ident).c_str());
  if (!source) return;
  const WORD type = priority == Priority::Error     ? EVENTLOG_ERROR_TYPE
                    : priority == Priority::Warning ? EVENTLOG_WARNING_TYPE
                                                    : EVENTLOG_INFORMATION_TYPE;
  const std::wstring text = Widen(OneLine(line));
  const wchar_t* strings[] = {text.c_str()};
  ::ReportEventW(source, type, 0, 0, nullptr, 1, 0, strings, nullptr);
  ::DeregisterEventSource(source);
}

}  // namespace trevlo
