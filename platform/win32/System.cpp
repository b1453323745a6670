/*
 * Asks Windows for the program's path and the computer's and user's names, each nullopt on
 * failure, and the C library for the time.
 */
#include "platform/win32/System.h"

#include <windows.h>

#include <vector>

#include "platform/win32/WideText.h"

namespace trevlo {

std::optional<std::string> CWin32System::ProgramPath() {
  std::vector<wchar_t> path(MAX_PATH);
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return std::nullopt;
    // A path that is cut short returns the full buffer size, so only a smaller length is complete;
    // otherwise the buffer doubles, 260 to 520 and on.
    if (length < path.size()) return Narrow(std::wstring_view(path.data(), length));
    path.resize(path.size() * 2);
  }
}

std::optional<std::string> CWin32System::ComputerName() {
  wchar_t name[MAX_COMPUTERNAME_LENGTH + 1];
  DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
  if (!::GetComputerNameW(name, &length)) return std::nullopt;
  // Unlike GetUserNameW, this length leaves out the NUL.
  return Narrow(std::wstring_view(name, length));
}

std::optional<std::string> CWin32System::UserName() {
  wchar_t name[257];
  DWORD length = 257;
  // The zero test keeps length - 1 from wrapping around.
  if (!::GetUserNameW(name, &length) || length == 0) return std::nullopt;
  return Narrow(std::wstring_view(name, length - 1));  // the length counts the NUL
}

std::time_t CWin32System::Now() { return std::time(nullptr); }

}  // namespace trevlo
