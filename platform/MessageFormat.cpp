/*
 * Copies a message text in one pass from left to right, replacing percent sequences; inserted
 * values are not scanned again, so a "%1" inside one stays as it is.
 */
#include "MessageFormat.h"

namespace trevlo {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::string FormatInserts(std::string_view text, const std::vector<std::string>& inserts) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A percent sign that ends the text has nothing to select and is copied.
    if (c != '%' || i + 1 >= text.size()) {
      out += c;
      continue;
    }
    const char next = text[i + 1];
    if (next == '0') return out;
    if (IsDigit(next)) {
      size_t end = i + 2;
      // At most two digits count: "%123" is insert 12 followed by "3".
      if (end < text.size() && IsDigit(text[end])) ++end;
      const int number = std::stoi(std::string(text.substr(i + 1, end - i - 1)));
      if (number >= 1 && static_cast<size_t>(number) <= inserts.size())
        out += inserts[static_cast<size_t>(number) - 1];
      else
        out += text.substr(i, end - i);
      i = end - 1;
      continue;
    }
    switch (next) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      default: out += next; break;  // "%%", "%.", "%!", "% "
    }
    ++i;
  }
  return out;
}

}  // namespace trevlo
