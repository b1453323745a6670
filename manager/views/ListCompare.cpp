/*
 * Orders two cell values for the list's column sorts. Text folds ASCII case byte by byte and goes
 * over to Qt's case-insensitive compare at the first non-ASCII byte, while addresses and dates are
 * parsed first and compared as values. An address that does not parse falls back to the text
 * order; a date that does not parse ranks below one that does.
 */
#include "manager/views/ListCompare.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <optional>

#include "platform/DateTime.h"

namespace trevlo {

namespace {

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// "a.b.c.d" with four decimal numbers.
std::optional<std::array<unsigned long, 4>> ReadAddress(const std::string& text) {
  std::array<unsigned long, 4> parts{};
  size_t at = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) {
      if (at >= text.size() || text[at] != '.') return std::nullopt;
      ++at;
    }
    const size_t start = at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
    if (at == start || at - start > 9) return std::nullopt;
    parts[i] = std::stoul(text.substr(start, at - start));
  }
  if (at != text.size()) return std::nullopt;
  return parts;
}

}  // namespace

int CompareListText(const std::string& a, const std::string& b) {
  return CompareListText(std::string_view(a), std::string_view(b));
}

int CompareListText(std::string_view a, std::string_view b) {
  // ASCII compares byte by byte; from the first other byte on, the texts compare as characters.
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    if ((a[i] | b[i]) & 0x80)
      return QString::compare(QString::fromUtf8(a.data() + i, static_cast<qsizetype>(a.size() - i)),
                              QString::fromUtf8(b.data() + i, static_cast<qsizetype>(b.size() - i)),
                              Qt::CaseInsensitive);
    const char x = FoldAscii(a[i]), y = FoldAscii(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  // One text is a prefix of the other here, so the shorter sorts first: "ab" before "ABC".
  return CompareListNumber(a.size(), b.size());
}

long ListSpeedNumber(const std::string& speed) {
  std::string text;
  for (char c : speed)
    if (c != '~') text += c;
  while (!text.empty() &&
         (text.back() == ' ' || text.back() == 'M' || text.back() == 'H' || text.back() == 'z'))
    text.pop_back();
  // strtol gives 0 when no digits lead the text, so an empty speed sorts as 0.
  return std::strtol(text.c_str(), nullptr, 10);
}

int CompareListAddress(const std::string& a, const std::string& b) {
  const auto x = ReadAddress(a), y = ReadAddress(b);
  if (!x || !y) return CompareListText(a, b);
  for (size_t i = 0; i < x->size(); ++i)
    if (int order = CompareListNumber((*x)[i], (*y)[i])) return order;
  return 0;
}

int CompareListDate(const std::string& a, const std::string& b) {
  const auto x = ParseDate(a), y = ParseDate(b);
  // Compares the two has_value flags as 0 and 1, so two texts that are not dates are equal.
  if (!x || !y) return CompareListNumber(x.has_value(), y.has_value());
  return CompareListNumber(*x, *y);
}

}  // namespace trevlo
