// The text rules every inventory record follows.
#pragma once

#include <string>

namespace trevlo {

// Replaces every '"' by '\''.
std::string ReplaceQuotes(std::string text);

// "N/A" fills a value that could not be read.
inline constexpr const char* kNotAvailable = "N/A";

}  // namespace trevlo
