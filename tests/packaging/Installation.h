// An installation of some components of this build into a prefix of its own,
// made with "cmake --install" as an administrator (or CPack) makes it.
#pragma once

#include <string>
#include <vector>

#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace trevlo::test {

class Installation {
 public:
  explicit Installation(const std::vector<std::string>& components) {
    for (const std::string& component : components) {
      const auto result = RunProgram(TREVLO_CMAKE_COMMAND,
                                     {"--install", TREVLO_BINARY_DIR, "--prefix", m_prefix.path(),
                                      "--component", component},
                                     {}, 120);
      if (result.exitCode != 0) m_error += result.out + result.err;
    }
  }
  // What the installation printed when it failed; empty after success.
  const std::string& error() const { return m_error; }
  // The prefix, ending in a separator.
  const std::string& prefix() const { return m_prefix.path(); }
  std::string programs() const { return m_prefix / "lib/trevlo-inventory/"; }
  std::string settings() const { return m_prefix / "etc/trevlo-inventory/agent.conf"; }

 private:
  TempFolder m_prefix;
  std::string m_error;
};

}  // namespace trevlo::test
