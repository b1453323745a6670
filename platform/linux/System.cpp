/*
 * Asks the running system for the program's start facts, with nullopt when a query fails.
 */
#include "platform/linux/System.h"

#include <limits.h>
#include <pwd.h>
#include <unistd.h>

#include <ctime>
#include <vector>

namespace trevlo {

std::optional<std::string> CLinuxSystem::ProgramPath() {
  std::vector<char> buffer(PATH_MAX + 1);
  // readlink writes no terminating NUL, so the string is built from the returned length.
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return std::nullopt;
  return std::string(buffer.data(), static_cast<size_t>(n));
}

std::optional<std::string> CLinuxSystem::ComputerName() {
  char name[HOST_NAME_MAX + 1] = {};
  // The zeroed array and the size less one keep the name terminated even when it is cut short.
  if (::gethostname(name, sizeof name - 1) != 0) return std::nullopt;
  return ShortHostName(name);
}

std::optional<std::string> CLinuxSystem::UserName() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  struct passwd entry {};
  struct passwd* result = nullptr;
  // An account that does not exist gives 0 with a null result, so both are tested.
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &result) != 0 || !result)
    return std::nullopt;
  return std::string(result->pw_name);
}

std::time_t CLinuxSystem::Now() { return std::time(nullptr); }

}  // namespace trevlo
