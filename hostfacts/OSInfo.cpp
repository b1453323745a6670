// OSInfo's construction, copies and getters, and the choice of the family
// whose rules name the system (windows/OSInfoWindows.cpp, linux/OSInfoLinux.cpp).
#include <cstring>
#include <optional>

#include "hostfacts/HostFacts.h"
#include "hostfacts/OSInfoText.h"
#include "hostfacts/windows/OSInfoWindows.h"
#include "platform/OsVersion.h"

using trevlo::COsVersionInfo;
using trevlo::osinfo::SetText;

// Fills three texts and a server flag once, at construction, and serves them from the object's own
// buffers. determineOSInfo asks for the version and passes it to the Linux, 9x or NT rules by its
// platform id, or writes the texts of another platform itself. The texts start as "N/A", so a
// field that a branch leaves alone is still a valid string. Copies take over the finished texts
// without asking the sources again.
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

// The sources are copied as pointers: both objects then share them, and they must outlive both.
void OSInfo::assign(const OSInfo& other) {
  std::memcpy(m_name, other.m_name, sizeof m_name);
  std::memcpy(m_version, other.m_version, sizeof m_version);
  std::memcpy(m_comment, other.m_comment, sizeof m_comment);
  m_server = other.m_server;
  m_sources = other.m_sources;
}

// The pointer leads into this object: it ends with the object, and an assignment changes the text
// behind it.
const char* OSInfo::getOSName() { return m_name; }
const char* OSInfo::getOSVersion() { return m_version; }
const char* OSInfo::getOSComment() { return m_comment; }
int OSInfo::isServer() { return m_server; }

void OSInfo::determineOSInfo() {
  if (!m_sources.version) return;
  bool extended = true;
  // The extended answer is tried first, then the plain one. The extended flag tells the NT rules
  // whether product type and suite mask can be used; with a plain answer they go to the registry.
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
  // Every other id is a platform of the Win32 version answer.
  SetText(m_version, trevlo::osinfo::WindowsVersionText(*info));
  if (info->platformId == trevlo::kPlatformWindows9x) {
    determineWindows9x(*info);
    return;
  }
  if (info->platformId == trevlo::kPlatformWindowsNT) {
    determineWindowsNT(*info, extended);
    return;
  }
  const trevlo::osinfo::COtherPlatformTexts other = trevlo::osinfo::OtherWindowsPlatformTexts(*info);
  SetText(m_name, other.name);
  SetText(m_comment, other.comment);
  m_server = 0;
}
