// What OSInfo's shared part asks of the Windows families' rules besides
// OSInfo's own members: the texts every platform of the Win32 version answer
// shares, and those of the platforms without rules of their own.
#pragma once

#include <string>

namespace trevlo {
struct COsVersionInfo;
}

namespace trevlo::osinfo {

// The version text of the Win32 version answer: "major.minor".
std::string WindowsVersionText(const COsVersionInfo& info);

// Win32s ("Win32 Emulation") or a platform id no family knows ("N/A"); never
// a server.
struct COtherPlatformTexts {
  std::string name;
  std::string comment;
};
COtherPlatformTexts OtherWindowsPlatformTexts(const COsVersionInfo& info);

}  // namespace trevlo::osinfo
