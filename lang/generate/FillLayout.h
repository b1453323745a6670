// A layout (dialog template or menu description) made into one language's
// resource: each @KEY@ becomes that language's text, @ROOT@ its resource root.
#pragma once

#include <set>
#include <string>

#include "lang/generate/TextTable.h"

namespace trevlo::lang {

// How a text is written into the file: as XML character data (.ui) or
// inside a JSON string (menus.json).
enum class TextEscape { Xml, Json };

struct LayoutInput {
  std::string name;  // for messages
  std::string text;
  TextEscape escape = TextEscape::Xml;
};

// An '@' that does not start "@KEY@" (KEY of letters, digits, '.' and '_')
// stays as it is. Adds each key used to *used. False, with a message naming
// the layout and line, for a key the table does not have.
bool FillLayout(const LayoutInput& layout, const std::string& root, const TextTable& table,
                std::set<std::string>* used, std::string* out, std::string* error);

}  // namespace trevlo::lang
