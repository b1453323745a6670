// OSInfo on Linux: the distribution and the kernel.
#include <string>

#include "hostfacts/HostFacts.h"
#include "hostfacts/OSInfoText.h"
#include "platform/OsVersion.h"
#include "platform/TextUtil.h"
#include "platform/linux/Facts.h"

using trevlo::COsVersionInfo;
using trevlo::osinfo::SetText;

// Linux: the distribution's name and version (os-release VERSION_ID; the
// kernel's major and minor numbers for a distribution that gives none, a
// rolling one), the kernel's release and build. A computer is a server when
// its distribution says so (a "server" variant) or when it has no graphical
// desktop session installed at all.
void OSInfo::determineLinux(const COsVersionInfo& info) {
  const trevlo::CLinuxFacts live;
  const trevlo::CLinuxFacts& facts = m_sources.linuxFacts ? *m_sources.linuxFacts : live;
  std::string name = facts.OsReleaseValue("PRETTY_NAME");
  if (name.empty()) name = trevlo::Format("%s %s", facts.OsReleaseValue("NAME").c_str(),
                                          facts.OsReleaseValue("VERSION").c_str());
  while (!name.empty() && name.back() == ' ') name.pop_back();
  SetText(m_name, name.empty() ? "Linux" : name);
  const std::string version = facts.OsReleaseValue("VERSION_ID");
  SetText(m_version, version.empty() ? trevlo::Format("%u.%u", info.majorVersion, info.minorVersion) : version);
  std::string comment = facts.KernelRelease();
  const std::string build = facts.KernelVersion();
  if (!build.empty()) comment += (comment.empty() ? "" : " ") + build;
  SetText(m_comment, comment.empty() ? "N/A" : comment);
  const std::string variant = trevlo::ToLowerAscii(facts.OsReleaseValue("VARIANT_ID"));
  m_server = (variant.find("server") != std::string::npos || !facts.HasDesktopSessions()) ? 1 : 0;
}
