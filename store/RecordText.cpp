/*
 * Turns double quotes into single ones in its own copy of the text.
 */
#include "RecordText.h"

namespace trevlo {

std::string ReplaceQuotes(std::string text) {
  for (char& c : text)
    if (c == '"') c = '\'';
  return text;
}

}  // namespace trevlo
