// A language's text table: the texts of its dialogs and menus by key.
#pragma once

#include <map>
#include <string>

namespace trevlo::lang {

struct TableText {
  std::string text;
  int line = 0;  // where the table gives it
};

using TextTable = std::map<std::string, TableText>;

// Reads one KEY<TAB>TEXT per line, UTF-8, with the string table's escapes
// ("\n", "\t", "\\"); empty lines and lines starting with '#' are skipped.
// False, with a message naming the file and line, for a line without a tab,
// an empty key, an unknown escape or a key given twice.
bool ReadTextTable(const std::string& path, TextTable* table, std::string* error);

}  // namespace trevlo::lang
