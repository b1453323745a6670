// The operating system this computer reports, as the installed HostInfo prints
// it ("getOSName: ..." lines): what the agent records as its found system.
#pragma once

#include <string>
#include <utility>

#include "tests/support/RunProgram.h"

namespace trevlo::test {

// The system's name and version.
inline std::pair<std::string, std::string> ThisSystem() {
  const auto info = RunProgram(std::string(TREVLO_DIST_DIR) + "HostInfo", {});
  auto value = [&](const std::string& key) {
    const size_t at = info.out.find(key + ": ");
    if (at == std::string::npos) return std::string();
    const size_t start = at + key.size() + 2;
    return info.out.substr(start, info.out.find('\n', start) - start);
  };
  return {value("getOSName"), value("getOSVersion")};
}

}  // namespace trevlo::test
