/*
 * Walks the numbered folders of proc and stops at the first process whose executable link or
 * memory map contains the name, compared in lower case.
 */
#include "ProcessChecker.h"

#include <dirent.h>
#include <limits.h>
#include <unistd.h>

#include <cctype>
#include <fstream>

#include "platform/TextUtil.h"

namespace trevlo {

namespace {

// Process folders are named by their id; this passes over entries such as "self" and "sys", and an
// empty text is no number.
bool IsNumber(const char* text) {
  if (!*text) return false;
  for (; *text; ++text)
    if (!std::isdigit(static_cast<unsigned char>(*text))) return false;
  return true;
}

}  // namespace

bool CLinuxProcessChecker::ProcessUses(const std::string& folder, const std::string& lowerName) const {
  char target[PATH_MAX];
  // readlink adds no terminator, so the text is taken by the length returned. On failure that is
  // -1, and the maps are still tried.
  const ssize_t n = ::readlink((folder + "exe").c_str(), target, sizeof target - 1);
  if (n > 0 && ToLowerAscii(std::string_view(target, static_cast<size_t>(n))).find(lowerName) != std::string::npos)
    return true;
  // Each line of maps ends with the mapped file's path, after five fields.
  std::ifstream maps(folder + "maps");
  std::string line;
  while (std::getline(maps, line)) {
    // The fields before the path hold no slash, so the first one starts it. Anonymous mappings and
    // names such as [heap] have none and are passed over.
    const size_t slash = line.find('/');
    if (slash != std::string::npos && ToLowerAscii(std::string_view(line).substr(slash)).find(lowerName) != std::string::npos)
      return true;
  }
  return false;
}

bool CLinuxProcessChecker::IsProcessRunning(const std::string& name) {
  m_log.Printf("\tRetrieving Process <%s> status...", name.c_str());
  const std::string lowerName = ToLowerAscii(name);
  const std::string procFolder = m_root + "proc/";
  DIR* dir = ::opendir(procFolder.c_str());
  if (!dir) {
    m_log.Write("Failed to read the process list !\n");
    return false;
  }
  bool found = false;
  while (!found) {
    const dirent* entry = ::readdir(dir);
    if (!entry) break;
    if (IsNumber(entry->d_name)) found = ProcessUses(procFolder + entry->d_name + "/", lowerName);
  }
  ::closedir(dir);
  m_log.Write("OK.\n");
  return found;
}

}  // namespace trevlo
