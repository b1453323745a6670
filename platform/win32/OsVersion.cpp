/*
 * Reads the system's version by finding RtlGetVersion in ntdll at run time and copying its answer
 * into a COsVersionInfo.
 */
#include "platform/win32/OsVersion.h"

#include <windows.h>

#include "platform/win32/WideText.h"

namespace trevlo {

std::optional<COsVersionInfo> CWin32OsVersion::GetVersion(bool extended) {
  using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOEXW*);
  // No reference is taken, so none is released: ntdll stays loaded for the life of a process.
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  const auto rtlGetVersion =
      ntdll ? reinterpret_cast<RtlGetVersionFunction>(
                  reinterpret_cast<void*>(::GetProcAddress(ntdll, "RtlGetVersion")))
            : nullptr;
  OSVERSIONINFOEXW info{};
  // The size tells the call which structure it got. OSVERSIONINFOW is the leading part of the
  // larger one, so one buffer serves both; the service pack numbers, suite and product type are
  // filled only for the larger size.
  info.dwOSVersionInfoSize = extended ? sizeof(OSVERSIONINFOEXW) : sizeof(OSVERSIONINFOW);
  if (!rtlGetVersion || rtlGetVersion(&info) != 0) return std::nullopt;
  COsVersionInfo version;
  version.majorVersion = info.dwMajorVersion;
  version.minorVersion = info.dwMinorVersion;
  version.buildNumber = info.dwBuildNumber;
  version.platformId = info.dwPlatformId;
  version.csdVersion = Narrow(info.szCSDVersion);
  if (extended) {
    version.servicePackMajor = info.wServicePackMajor;
    version.servicePackMinor = info.wServicePackMinor;
    version.suiteMask = info.wSuiteMask;
    version.productType = info.wProductType;
  }
  return version;
}

}  // namespace trevlo
