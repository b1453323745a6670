#include "store/DatabaseFileKind.h"

#include <cstring>
#include <fstream>

namespace trevlo {

DatabaseFileKind KindOfDatabaseFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return DatabaseFileKind::Missing;
  char header[20] = {};
  in.read(header, sizeof header);
  const auto read = static_cast<size_t>(in.gcount());
  const auto starts = [&](size_t at, const char* text) {
    const size_t length = std::strlen(text) + 1;  // with its NUL
    return read >= at + length && std::memcmp(header + at, text, length) == 0;
  };
  if (starts(0, "SQLite format 3")) return DatabaseFileKind::Sqlite;
  // Jet and ACE files begin with a page whose signature follows four bytes.
  if (starts(4, "Standard Jet DB")) return DatabaseFileKind::Jet;
  if (starts(4, "Standard ACE DB")) return DatabaseFileKind::Ace;
  return DatabaseFileKind::Other;
}

}  // namespace trevlo
