#include "System.h"

#include <limits.h>
#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace trevlo {

// Leading dots hold no label (a host name is never meant to start with one):
// they are passed over, so ".wks7.example" is wks7. A name of dots alone has
// no label at all and gives nothing.
std::optional<std::string> ShortHostName(std::string_view hostName) {
  const size_t start = hostName.find_first_not_of('.');
  if (start == std::string_view::npos) return std::nullopt;
  const std::string_view rest = hostName.substr(start);
  return std::string(rest.substr(0, rest.find('.')));
}

std::optional<std::string> CLinuxSystem::ProgramPath() {
  std::vector<char> buffer(PATH_MAX + 1);
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return std::nullopt;
  return std::string(buffer.data(), static_cast<size_t>(n));
}

std::optional<std::string> CLinuxSystem::ComputerName() {
  char name[HOST_NAME_MAX + 1] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return std::nullopt;
  return ShortHostName(name);
}

std::optional<std::string> CLinuxSystem::UserName() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  struct passwd entry {};
  struct passwd* result = nullptr;
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &result) != 0 || !result)
    return std::nullopt;
  return std::string(result->pw_name);
}

std::time_t CLinuxSystem::Now() { return std::time(nullptr); }

}  // namespace trevlo
