// The Linux side of the tests between the platforms: the Windows build's
// programs (build/win64/dist) run under Wine in the prefix test.sh made
// (build/win64/wine). A folder of a test is given to the Windows programs as
// a drive of the prefix of its own, W: to Z: are not used by the prefix.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/linux/System.h"
#include "tests/support/RunProgram.h"

namespace trevlo::test {

inline const std::string kWindowsDist = TREVLO_WINDOWS_BUILD_DIR "dist/";
inline const std::string kWinePrefix = TREVLO_WINDOWS_BUILD_DIR "wine";

// Skips the test when there is no Windows build or no prefix.
#define TREVLO_NEED_WINE()                                                                             \
  do {                                                                                                 \
    if (!std::filesystem::exists(::trevlo::test::kWindowsDist + "TrevloInventory.exe") ||              \
        !std::filesystem::exists(::trevlo::test::kWinePrefix + "/system.reg"))                         \
      GTEST_SKIP() << "no Windows build and Wine prefix in " TREVLO_WINDOWS_BUILD_DIR " (./test.sh makes them)"; \
  } while (0)

// A folder of the prefix's drive C: for one test, removed at the end: the
// programs of both builds work in it, the Windows ones as C:\trevlo-tests\<name>\.
class PrefixFolder {
 public:
  explicit PrefixFolder(const std::string& name)
      : m_path(kWinePrefix + "/drive_c/trevlo-tests/" + name + "/"), m_windows("C:\\trevlo-tests\\" + name + "\\") {
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
  }
  ~PrefixFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  PrefixFolder(const PrefixFolder&) = delete;
  PrefixFolder& operator=(const PrefixFolder&) = delete;
  // The Linux path, ending in "/".
  const std::string& path() const { return m_path; }
  std::string operator/(const std::string& name) const { return m_path + name; }
  // The same folder for the Windows programs, ending in a backslash.
  const std::string& Windows() const { return m_windows; }

 private:
  std::string m_path;
  std::string m_windows;
};

// The computer's name as Wine gives it to Windows programs: the host's
// short name in capitals, at most 15 letters (a NetBIOS name).
inline std::string WineComputerName() {
  std::string name = CLinuxSystem().ComputerName().value_or("").substr(0, 15);
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return name;
}

// A Windows program run under Wine. The Wine server is one test.sh keeps
// running; where none runs, one is started first with its streams on
// /dev/null, staying five seconds after its last program, and the prefix's
// services with it (a first program starts them): a server or service that
// the program itself started would hold the test's output pipes, and a
// server that a test stopped would leave the programs of the tests running
// beside it waiting.
inline ProgramResult RunWindowsProgram(const std::string& program, const std::vector<std::string>& arguments,
                                       std::vector<std::string> environment = {}) {
  environment.push_back("WINEPREFIX=" + kWinePrefix);
  environment.push_back("WINEDEBUG=-all");
  std::vector<std::string> line{"-c", "wineserver -p5 </dev/null >/dev/null 2>&1; wine cmd.exe /c rem </dev/null >/dev/null 2>&1; "
                                "exec wine \"$0\" \"$@\"", program};
  line.insert(line.end(), arguments.begin(), arguments.end());
  return RunProgram("/bin/sh", line, environment, 120);
}

}  // namespace trevlo::test
