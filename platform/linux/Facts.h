// Facts a Linux system keeps in files, read through one root folder ("/" on
// a live system, a fixture tree in tests).
#pragma once

#include <cstdint>
#include <string>

namespace trevlo {

struct CCpuinfoSummary {
  uint32_t processors = 0;  // "processor" entries
  int family = 0;           // "cpu family" of the first
  int model = 0;            // "model"
  int stepping = 0;         // "stepping"
  double mhz = 0;           // "cpu MHz", 0 when absent
};

class CLinuxFacts {
 public:
  // root ends in a separator.
  explicit CLinuxFacts(std::string root = "/") : m_root(std::move(root)) {}

  const std::string& Root() const { return m_root; }
  // The whole text of a file below the root; empty when it cannot be read.
  std::string ReadText(const std::string& relativePath) const;

  // A KEY=value entry of an environment-style file (etc/os-release and the
  // like): quotes removed, backslash escapes resolved; empty when absent.
  std::string EnvFileValue(const std::string& relativePath, const std::string& key) const;
  // os-release: etc/os-release, else usr/lib/os-release.
  std::string OsReleaseValue(const std::string& key) const;
  // The kernel's release ("6.1.0-18-amd64") and build ("#1 SMP ...").
  std::string KernelRelease() const;
  std::string KernelVersion() const;
  // True when a graphical desktop session is installed.
  bool HasDesktopSessions() const;
  CCpuinfoSummary Cpuinfo() const;

 private:
  std::string m_root;
};

}  // namespace trevlo
