/*
 * Reads a text table line by line into a map, undoing the escapes on the way. ReadTextTable stops
 * at the first bad line, and the entries read before it stay in the table, so callers should drop
 * the table on false.
 */
#include "lang/generate/TextTable.h"

#include <fstream>

namespace trevlo::lang {
namespace {

bool Unescape(const std::string& text, std::string* out) {
  out->clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      *out += text[i];
      continue;
    }
    // A backslash at the very end has nothing to escape.
    if (++i == text.size()) return false;
    switch (text[i]) {
      case 'n': *out += '\n'; break;
      case 't': *out += '\t'; break;
      case '\\': *out += '\\'; break;
      default: return false;
    }
  }
  return true;
}

}  // namespace

bool ReadTextTable(const std::string& path, TextTable* table, std::string* error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    *error = path + ": cannot be read";
    return false;
  }
  std::string line;
  for (int number = 1; std::getline(file, line); ++number) {
    // The file is opened as binary, so the '\r' of Windows line ends has to be taken off here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.front() == '#') continue;
    const std::string where = path + ":" + std::to_string(number) + ": ";
    // The first tab divides key and text; later ones belong to the text. A line that ends at its
    // tab gives an empty text.
    const size_t tab = line.find('\t');
    if (tab == std::string::npos || tab == 0) {
      *error = where + "not KEY<TAB>TEXT";
      return false;
    }
    const std::string key = line.substr(0, tab);
    TableText entry{std::string(), number};
    if (!Unescape(line.substr(tab + 1), &entry.text)) {
      *error = where + "a backslash that is not \\n, \\t or \\\\";
      return false;
    }
    // emplace leaves an existing entry alone, so on a duplicate the iterator still names the first
    // one and its line.
    const auto [it, added] = table->emplace(key, std::move(entry));
    if (!added) {
      *error = where + key + " is given already on line " + std::to_string(it->second.line);
      return false;
    }
  }
  return true;
}

}  // namespace trevlo::lang
