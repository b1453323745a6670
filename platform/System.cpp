#include "platform/System.h"

namespace trevlo {

// Leading dots hold no label (a host name is never meant to start with one):
// they are passed over, so ".wks7.example" is wks7. A name of dots alone has
// no label at all and gives nothing.
std::optional<std::string> ShortHostName(std::string_view hostName) {
  const size_t start = hostName.find_first_not_of('.');
  if (start == std::string_view::npos) return std::nullopt;
  const std::string_view rest = hostName.substr(start);
  return std::string(rest.substr(0, rest.find('.')));
}

}  // namespace trevlo
