/*
 * Linear scans over the caller's tables, with unnamed codes or bits handed to Format.
 */
#include "CodeTable.h"

#include "platform/TextUtil.h"

namespace trevlo {

std::string CodeName(std::span<const CCodeName> table, uint32_t code, const char* fallback) {
  for (const CCodeName& entry : table)
    if (entry.code == code) return entry.text;
  return Format(fallback, code);
}

std::string BitNames(std::span<const char* const> names, uint32_t bits, bool noneWhenEmpty,
                     const char* fallback) {
  std::string text;
  // The table's length bounds the scan, so set bits past it are dropped silently; more than 32
  // names would overshift bits.
  for (size_t bit = 0; bit < names.size(); ++bit) {
    if (!(bits >> bit & 1)) continue;
    if (!text.empty()) text += ", ";
    text += names[bit] ? std::string(names[bit]) : Format(fallback, 1u << bit);
  }
  return text.empty() && noneWhenEmpty ? "None" : text;
}

}  // namespace trevlo
