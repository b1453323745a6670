// Fills "%1".."%99" inserts of a numbered message text, the way the system's
// message formatting does: "%%" is a percent sign, "%n" a line break, "%t" a
// tab, "%0" ends the message. An insert with no value stays as written, so a
// missing value shows in the text instead of vanishing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace trevlo {

std::string FormatInserts(std::string_view text, const std::vector<std::string>& inserts);

}  // namespace trevlo
