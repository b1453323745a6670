// The operating system's version, as the version query answers it, and the
// platform family the probes choose their sources by.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace trevlo {

// Platform ids of the version query: the three Windows ones, and one of our
// own for Linux (no Windows version is ever pretended).
enum PlatformId : uint32_t {
  kPlatformWin32s = 0,
  kPlatformWindows9x = 1,
  kPlatformWindowsNT = 2,
  kPlatformLinux = 0x4C4E58,  // "LNX"
};

// The extended version structure's fields.
struct COsVersionInfo {
  uint32_t majorVersion = 0;
  uint32_t minorVersion = 0;
  uint32_t buildNumber = 0;
  uint32_t platformId = 0;
  std::string csdVersion;  // service pack text, at most 127 characters
  uint16_t servicePackMajor = 0;
  uint16_t servicePackMinor = 0;
  uint16_t suiteMask = 0;
  uint8_t productType = 0;
};

class IOsVersion {
 public:
  virtual ~IOsVersion() = default;
  // The version query; extended asks for the extended structure (the
  // service pack numbers, suite mask and product type). Nothing when it fails.
  virtual std::optional<COsVersionInfo> GetVersion(bool extended) = 0;
};

}  // namespace trevlo
