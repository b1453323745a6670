// trevlo_lang_resources: writes one language module's dialog templates and
// menus from the shared layouts and the language's text table, at build time.
//
//   trevlo_lang_resources --root TrevloLangFRA --texts FRA/texts.tsv --output DIR
//                         dialogs/500.ui=layouts/500.ui menus.json=layouts/menus.json ...
//
// Each NAME=LAYOUT writes DIR/NAME; a .ui gets its texts as XML, a .json as
// JSON strings. Nothing is written unless every layout is filled and every
// text of the table is used.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "lang/generate/FillLayout.h"
#include "lang/generate/TextTable.h"

namespace {

using trevlo::lang::LayoutInput;
using trevlo::lang::TextEscape;
namespace fs = std::filesystem;

struct Output {
  fs::path path;
  std::string text;
};

int Fail(const std::string& message) {
  std::fprintf(stderr, "trevlo_lang_resources: %s\n", message.c_str());
  return 1;
}

bool ReadFile(const std::string& path, std::string* text) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  *text = bytes.str();
  return static_cast<bool>(file);
}

// Replaced whole: the file is the old one or the new one, never a part.
bool WriteFile(const fs::path& path, const std::string& text, std::string* error) {
  std::error_code code;
  fs::create_directories(path.parent_path(), code);
  const fs::path temporary = path.string() + ".new";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (!file) {
      *error = temporary.string() + ": cannot be written";
      return false;
    }
  }
  fs::rename(temporary, path, code);
  if (code) {
    *error = path.string() + ": " + code.message();
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string root, texts;
  fs::path output;
  std::vector<std::string> pairs;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if ((argument == "--root" || argument == "--texts" || argument == "--output") && i + 1 < argc) {
      const std::string value = argv[++i];
      if (argument == "--root") root = value;
      else if (argument == "--texts") texts = value;
      else output = value;
    } else if (argument.find('=') != std::string::npos && argument.front() != '-') {
      pairs.push_back(argument);
    } else {
      return Fail("unknown argument " + argument);
    }
  }
  if (root.empty() || texts.empty() || output.empty() || pairs.empty())
    return Fail("usage: --root ROOT --texts TABLE --output DIR NAME=LAYOUT...");

  trevlo::lang::TextTable table;
  std::string error;
  if (!trevlo::lang::ReadTextTable(texts, &table, &error)) return Fail(error);

  std::set<std::string> used;
  std::vector<Output> outputs;
  for (const std::string& pair : pairs) {
    const size_t equals = pair.find('=');
    const fs::path name = pair.substr(0, equals);
    LayoutInput layout{pair.substr(equals + 1), std::string(), TextEscape::Xml};
    if (name.extension() == ".json") layout.escape = TextEscape::Json;
    else if (name.extension() != ".ui") return Fail(name.string() + ": neither a .ui nor a .json file");
    if (!ReadFile(layout.name, &layout.text)) return Fail(layout.name + ": cannot be read");
    Output filled{output / name, std::string()};
    if (!trevlo::lang::FillLayout(layout, root, table, &used, &filled.text, &error)) return Fail(error);
    outputs.push_back(std::move(filled));
  }
  for (const auto& [key, entry] : table)
    if (!used.count(key))
      return Fail(texts + ":" + std::to_string(entry.line) + ": no layout uses " + key);

  for (const Output& filled : outputs)
    if (!WriteFile(filled.path, filled.text, &error)) return Fail(error);
  return 0;
}
