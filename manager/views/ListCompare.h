// The comparisons the list's column clicks sort by: each gives a negative
// number, zero or a positive number as a sorts before, with or after b.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace trevlo {

// Texts without regard to case; UTF-8 texts compare by their case-folded characters.
int CompareListText(const std::string& a, const std::string& b);
int CompareListText(std::string_view a, std::string_view b);

template <typename Number>
int CompareListNumber(Number a, Number b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// The leading number of a processor speed text once every "~" is removed and
// trailing blanks and the letters of "MHz" are stripped ("~2400 MHz" is 2400).
long ListSpeedNumber(const std::string& speed);

// Four dotted numbers compare number by number, anything else as text.
int CompareListAddress(const std::string& a, const std::string& b);

// Texts read as dates; a text that is not a date sorts before every date.
int CompareListDate(const std::string& a, const std::string& b);

}  // namespace trevlo
