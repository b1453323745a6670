// Lookups from a code to its text, and from a bit set to the names of its set
// bits, each with a printf-style fallback for what the table does not name.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace trevlo {

struct CCodeName {
  uint32_t code;
  const char* text;
};

// The entry's text, else fallback formatted with the code.
std::string CodeName(std::span<const CCodeName> table, uint32_t code, const char* fallback);

// The names of the set bits from bit 0 upward, joined with ", "; names[i] is
// bit i, and a bit without a name (null) gives fallback formatted with the
// bit's value. No bit set: "None" when noneWhenEmpty, else "".
std::string BitNames(std::span<const char* const> names, uint32_t bits, bool noneWhenEmpty,
                     const char* fallback = nullptr);

}  // namespace trevlo
