// OSInfo's construction, copies and getters, and the choice of the family
// whose rules name the system (windows/OSInfoWindows.cpp, linux/OSInfoLinux.cpp).
#include <cstring>

#include "hostfacts/HostFacts.h"
#include "hostfacts/OSInfoText.h"
#include "platform/OsVersion.h"
#include "platform/TextUtil.h"

using trevlo::COsVersionInfo;
using trevlo::osinfo::SetText;

OSInfo::OSInfo() : OSInfo(trevlo::LiveHostFactsSources().os) {}

OSInfo::OSInfo(const trevlo::COsSources& sources) : m_server(0), m_sources(sources) {
  SetText(m_name, "N/A");
  SetText(m_version, "N/A");
  SetText(m_comment, "N/A");
  determineOSInfo();
}

OSInfo::OSInfo(const OSInfo& other) : m_server(0), m_sources(other.m_sources) { assign(other); }

OSInfo& OSInfo::operator=(const OSInfo& other) {
  if (this != &other) assign(other);
  return *this;
}

OSInfo::~OSInfo() = default;

void OSInfo::assign(const OSInfo& other) {
  std::memcpy(m_name, other.m_name, sizeof m_name);
  std::memcpy(m_version, other.m_version, sizeof m_version);
  std::memcpy(m_comment, other.m_comment, sizeof m_comment);
  m_server = other.m_server;
  m_sources = other.m_sources;
}

const char* OSInfo::getOSName() { return m_name; }
const char* OSInfo::getOSVersion() { return m_version; }
const char* OSInfo::getOSComment() { return m_comment; }
int OSInfo::isServer() { return m_server; }

void OSInfo::determineOSInfo() {
  if (!m_sources.version) return;
  bool extended = true;
  std::optional<COsVersionInfo> info = m_sources.version->GetVersion(true);
  if (!info) {
    extended = false;
    info = m_sources.version->GetVersion(false);
    if (!info) return;
  }
  if (info->platformId == trevlo::kPlatformLinux) {
    determineLinux(*info);
    return;
  }
  SetText(m_version, trevlo::Format("%u.%u", info->majorVersion, info->minorVersion));
  switch (info->platformId) {
    case trevlo::kPlatformWindows9x:
      determineWindows9x(*info);
      return;
    case trevlo::kPlatformWindowsNT:
      determineWindowsNT(*info, extended);
      return;
    case trevlo::kPlatformWin32s:
      SetText(m_name, "Win32 Emulation");
      break;
    default:
      SetText(m_name, "N/A");
      break;
  }
  SetText(m_comment, trevlo::Format("build %u %s", info->buildNumber & 0xFFFF, info->csdVersion.c_str()));
  m_server = 0;
}

