// The width every list of the manager gives a column: its heading's, trailing
// blanks included, and a margin.
#pragma once

namespace trevlo {

// What a list's column is wider than its heading, in pixels.
constexpr int kColumnMargin = 15;

}  // namespace trevlo
