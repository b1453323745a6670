/*
 * Answers questions about a Linux system from its text files. Paths are joined to m_root by plain
 * concatenation, so they must be relative and the root must end in a separator. ReadText is the
 * base: the file readers parse its result afresh on each call and treat an unreadable file like an
 * empty one, so callers see empty strings or zeros instead of an error. The search for desktop
 * sessions looks at folder entries instead.
 */
#include "platform/linux/Facts.h"

#include <dirent.h>

#include <cstdlib>

#include <fstream>
#include <sstream>

#include "platform/TextUtil.h"

namespace trevlo {

namespace {

std::string Trim(std::string text) {
  const size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return std::string();
  const size_t end = text.find_last_not_of(" \t\r\n");
  return text.substr(begin, end - begin + 1);
}

// Shell-style value: "quoted", 'quoted' or bare, with backslash escapes.
std::string Unquote(const std::string& raw) {
  std::string value = Trim(raw);
  // The size check leaves a lone quote character as it is; without it one character would count as
  // both the opening and the closing quote.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    const char quote = value.front();
    std::string out;
    for (size_t i = 1; i + 1 < value.size(); ++i) {
      // Only double quotes have escapes. The bound keeps a backslash right before the closing
      // quote as text, so "a\" gives a\.
      if (quote == '"' && value[i] == '\\' && i + 2 < value.size()) ++i;
      out += value[i];
    }
    return out;
  }
  return value;
}

bool HasDesktopFile(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return false;
  bool found = false;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    // A file named just ".desktop" does not count: something must stand before the suffix.
    if (name.size() > 8 && name.compare(name.size() - 8, 8, ".desktop") == 0) {
      found = true;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

}  // namespace

std::string CLinuxFacts::ReadText(const std::string& relativePath) const {
  std::ifstream in(m_root + relativePath, std::ios::binary);
  if (!in) return std::string();
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string CLinuxFacts::EnvFileValue(const std::string& relativePath, const std::string& key) const {
  std::istringstream lines(ReadText(relativePath));
  std::string line;
  std::string value;
  while (std::getline(lines, line)) {
    const std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] == '#') continue;
    const size_t eq = trimmed.find('=');
    // The whole text before '=' must equal the key, so a blank before '=' prevents a match. The
    // loop goes on after a hit: of A=1 and a later A=2, the result is 2.
    if (eq != std::string::npos && trimmed.compare(0, eq, key) == 0 && eq == key.size())
      value = Unquote(trimmed.substr(eq + 1));
  }
  return value;
}

std::string CLinuxFacts::OsReleaseValue(const std::string& key) const {
  // An empty etc/os-release selects the fallback too, but one that has text and merely lacks the
  // key does not.
  const char* file = ReadText("etc/os-release").empty() ? "usr/lib/os-release" : "etc/os-release";
  return EnvFileValue(file, key);
}

std::string CLinuxFacts::KernelRelease() const { return Trim(ReadText("proc/sys/kernel/osrelease")); }

std::string CLinuxFacts::KernelVersion() const { return Trim(ReadText("proc/sys/kernel/version")); }

bool CLinuxFacts::HasDesktopSessions() const {
  return HasDesktopFile(m_root + "usr/share/xsessions") || HasDesktopFile(m_root + "usr/share/wayland-sessions");
}

CCpuinfoSummary CLinuxFacts::Cpuinfo() const {
  CCpuinfoSummary summary;
  std::istringstream lines(ReadText("proc/cpuinfo"));
  std::string line;
  while (std::getline(lines, line)) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string key = Trim(line.substr(0, colon));
    const std::string value = Trim(line.substr(colon + 1));
    if (key == "processor") {
      ++summary.processors;
      continue;
    }
    // The count is 1 while the first processor's lines are read; the second "processor" line makes
    // it 2 and shuts out what follows.
    if (summary.processors > 1) continue;  // the first processor's facts only
    if (key == "cpu family") summary.family = std::atoi(value.c_str());
    else if (key == "model") summary.model = std::atoi(value.c_str());
    else if (key == "stepping") summary.stepping = std::atoi(value.c_str());
    else if (key == "cpu MHz") summary.mhz = std::atof(value.c_str());
  }
  return summary;
}

}  // namespace trevlo
