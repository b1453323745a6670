// The user's state folder on Windows: the local application data folder.
#include "platform/UserStateFolder.h"

#include <windows.h>

#include "platform/win32/WideText.h"

namespace trevlo {

std::optional<std::string> UserStateFolder(const std::string& subfolder, std::string& problem) {
  wchar_t base[MAX_PATH + 1];
  const DWORD length = ::GetEnvironmentVariableW(L"LOCALAPPDATA", base, MAX_PATH + 1);
  // GetEnvironmentVariableW returns 0 for an absent or empty variable and, when the buffer is too
  // small, the size it needs, which is above MAX_PATH.
  if (length == 0 || length > MAX_PATH) {
    problem = "LOCALAPPDATA is not set";
    return std::nullopt;
  }
  std::wstring folder(base, length);
  if (folder.back() != L'\\') folder += L'\\';
  for (const std::wstring& part : {Widen(subfolder)}) {
    for (wchar_t c : part) {
      folder += c == L'/' ? L'\\' : c;
      // CreateDirectoryW makes only the last level, so each separator makes its own first: "a/b"
      // makes a here and b after the loop.
      if ((c == L'\\' || c == L'/') && !::CreateDirectoryW(folder.c_str(), nullptr) &&
          ::GetLastError() != ERROR_ALREADY_EXISTS) {
        problem = "cannot make " + Narrow(folder);
        return std::nullopt;
      }
    }
  }
  if (folder.back() != L'\\') {
    folder += L'\\';
    ::CreateDirectoryW(folder.c_str(), nullptr);
  }
  return Narrow(folder);
}

}  // namespace trevlo
