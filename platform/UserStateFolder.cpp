/*
 * Picks a base folder from the environment or the account database, joins the subfolder and makes
 * the whole chain before returning the path. HomeFolder reports failure by an empty string,
 * MakeFolders through problem.
 */
#include "UserStateFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace trevlo {

namespace {

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return home;
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  struct passwd entry {};
  struct passwd* result = nullptr;
  // getpwuid_r returns 0 with a null result when the user has no entry, so both are tested.
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &result) != 0 || !result ||
      result->pw_dir[0] != '/')
    return std::string();
  return result->pw_dir;
}

// Makes every missing folder of the absolute path, each 0700.
bool MakeFolders(const std::string& path, std::string& problem) {
  // Searching from 1 skips the leading slash: "/a/b" makes "/a", then, with end at npos, "/a/b".
  for (size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    const std::string part = path.substr(0, end);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      problem = part + ": " + std::strerror(errno);
      return false;
    }
    if (end == std::string::npos || end + 1 >= path.size()) break;
  }
  // EEXIST also comes for a plain file of that name, so the finished path is checked.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    problem = path + ": not a folder";
    return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> UserStateFolder(const std::string& subfolder, std::string& problem) {
  std::string base;
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state && state[0] == '/') {
    base = state;
  } else {
    const std::string home = HomeFolder();
    if (home.empty()) {
      problem = "no home folder";
      return std::nullopt;
    }
    base = home + "/.local/state";
  }
  while (!base.empty() && base.back() == '/') base.pop_back();
  // A base of "/" is empty by now and still gives an absolute path.
  const std::string folder = base + "/" + subfolder;
  if (!MakeFolders(folder, problem)) return std::nullopt;
  return folder.back() == '/' ? folder : folder + "/";
}

}  // namespace trevlo
