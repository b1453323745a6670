/*
 * Judges and splits file names and paths by their text alone, without asking the file system.
 */
#include "FileName.h"

namespace trevlo {

bool IsPlainFileName(std::string_view name) {
  if (name.find('/') != std::string_view::npos) return false;
  if (name.find('\\') != std::string_view::npos) return false;
  if (name.find('\0') != std::string_view::npos) return false;
  // Two dots are refused anywhere, so "a..b" fails as well as "..".
  if (name.find("..") != std::string_view::npos) return false;
  return true;
}

std::string FolderOf(std::string_view path) {
  const size_t pos = path.find_last_of(kFolderEnds);
  if (pos == std::string_view::npos) return {};
  return std::string(path.substr(0, pos + 1));
}

}  // namespace trevlo
