// How the console tools find their options: an option is recognised when its
// text occurs anywhere in the command line, the program path included, with a
// dash or a slash in front. The separators of the program path itself are
// slashes here, so the slash form is looked for in the arguments only: a tool
// installed below /home or /srv is not taken for one asked for "/h" or "/s".
#pragma once

#include <string>

namespace trevlo {

inline bool HasToolOption(const std::string& programPath, const std::string& arguments,
                          const std::string& name) {
  const std::string commandLine = programPath + ' ' + arguments;
  return commandLine.find('-' + name) != std::string::npos || arguments.find('/' + name) != std::string::npos;
}

}  // namespace trevlo
