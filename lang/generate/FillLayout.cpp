/*
 * Copies a layout to the output while replacing its @KEY@ marks in a single pass. FillLayout finds
 * the marks, looks each key up and sends the text through the XML or JSON escaper the layout asks
 * for. Inserted text is not scanned again, so an '@' in a translation is kept as it is.
 */
#include "lang/generate/FillLayout.h"

#include <algorithm>
#include <cstdio>

namespace trevlo::lang {
namespace {

// The ranges are spelled out so that the result does not hang on the locale, and bytes of UTF-8
// text simply fail the test.
bool IsKeyChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
}

void AppendXml(const std::string& text, std::string* out) {
  for (const char c : text) {
    switch (c) {
      case '&': *out += "&amp;"; break;
      case '<': *out += "&lt;"; break;
      case '>': *out += "&gt;"; break;
      case '"': *out += "&quot;"; break;
      default: *out += c;
    }
  }
}

void AppendJson(const std::string& text, std::string* out) {
  for (const char c : text) {
    switch (c) {
      case '"': *out += "\\\""; break;
      case '\\': *out += "\\\\"; break;
      case '\n': *out += "\\n"; break;
      case '\t': *out += "\\t"; break;
      case '\r': *out += "\\r"; break;
      default:
        // Without the cast, UTF-8 bytes would be negative where char is signed and would be
        // escaped as control characters.
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
          *out += escaped;
        } else {
          *out += c;
        }
    }
  }
}

}  // namespace

bool FillLayout(const LayoutInput& layout, const std::string& root, const TextTable& table,
                std::set<std::string>* used, std::string* out, std::string* error) {
  const std::string& text = layout.text;
  out->clear();
  out->reserve(text.size());
  // Everything before done is already copied or replaced.
  size_t done = 0;
  for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', done)) {
    size_t end = at + 1;
    while (end < text.size() && IsKeyChar(text[end])) ++end;
    if (end == at + 1 || end == text.size() || text[end] != '@') {
      out->append(text, done, at + 1 - done);
      done = at + 1;
      continue;
    }
    out->append(text, done, at - done);
    done = end + 1;
    const std::string key = text.substr(at + 1, end - at - 1);
    // A reserved key: it goes in unescaped, needs no table entry and is not counted as used.
    if (key == "ROOT") {
      *out += root;
      continue;
    }
    const auto it = table.find(key);
    if (it == table.end()) {
      // The line is one more than the newlines ahead of the mark.
      const long line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(at), '\n');
      *error = layout.name + ":" + std::to_string(line) + ": the text table has no " + key;
      return false;
    }
    used->insert(key);
    if (layout.escape == TextEscape::Xml)
      AppendXml(it->second.text, out);
    else
      AppendJson(it->second.text, out);
  }
  out->append(text, done, std::string::npos);
  return true;
}

}  // namespace trevlo::lang
