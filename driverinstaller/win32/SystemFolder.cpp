/*
 * Asks Windows for its system folder and converts the wide path to a narrow string.
 */
#include "driverinstaller/win32/SystemFolder.h"

#include <windows.h>

#include "platform/win32/WideText.h"

namespace trevlo {

std::optional<std::string> Win32SystemFolder() {
  wchar_t folder[MAX_PATH + 1];
  const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH + 1);
  // 0 means the call failed; more than MAX_PATH means the path did not fit the buffer.
  if (length == 0 || length > MAX_PATH) return std::nullopt;
  return Narrow(std::wstring_view(folder, length));
}

}  // namespace trevlo
