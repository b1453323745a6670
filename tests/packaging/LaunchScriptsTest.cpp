// The installed logon script of the autostart entry and the manager's menu
// script: what they start, with which arguments, from the settings file. The
// agent and the manager are replaced by recorders of their arguments, and
// systemctl by a stand-in that answers as a user's service manager would.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/packaging/Installation.h"

namespace trevlo {
namespace {

namespace fs = std::filesystem;
using test::Installation;
using test::ReadBytes;
using test::WriteBytes;

void WriteScript(const std::string& path, const std::string& text) {
  WriteBytes(path, "#!/bin/sh\n" + text);
  ::chmod(path.c_str(), 0755);
}

class LaunchScripts : public ::testing::Test {
 protected:
  void Install(const std::vector<std::string>& components) {
    installation = std::make_unique<Installation>(components);
    ASSERT_EQ(installation->error(), "");
  }
  // The program becomes a script that writes its arguments, one a line.
  void Record(const std::string& program) {
    WriteScript(installation->programs() + program, "printf '%s\\n' \"$@\" > '" + arguments + "'\n");
  }
  // A systemctl whose is-enabled and is-active end with these codes.
  void Systemctl(int enabled, int active) {
    WriteScript(bin / "systemctl", "case \"$*\" in\n  *is-enabled*) exit " + std::to_string(enabled) +
                                       " ;;\n  *is-active*) exit " + std::to_string(active) + " ;;\nesac\nexit 1\n");
  }
  test::ProgramResult Run(const std::string& script, const std::vector<std::string>& args = {}) {
    return test::RunProgram(installation->programs() + script, args, {"PATH=" + bin.path()});
  }
  // What the recorded program got; "(not started)" when it did not run.
  std::string Started() { return test::Exists(arguments) ? ReadBytes(arguments) : "(not started)"; }

  std::unique_ptr<Installation> installation;
  test::TempFolder bin;
  test::TempFolder work;
  std::string arguments = work / "arguments";
};

struct LogonCase {
  const char* what;
  const char* settings;  // nullptr: no settings file
  int enabled, active;   // -1: no systemctl
  const char* started;
};

TEST_F(LaunchScripts, TheLogonScriptRunsTheAgentOnTheShareUnlessTheUnitDoes) {
  const char* const share = "TREVLO_STORE=\"/srv/inventory share/\"\nTREVLO_AGENT_OPTIONS=\"-csv  -debug\"\n";
  const char* const agentRuns = "--store=/srv/inventory share/\n-csv\n-debug\n";
  const LogonCase cases[] = {
      {"the installed settings: no share", "", -1, -1, "(not started)"},
      {"no settings file", nullptr, -1, -1, "(not started)"},
      {"a share, no systemd", share, -1, -1, agentRuns},
      {"a share, the unit not enabled", share, 1, 0, agentRuns},
      {"a share, the unit enabled but no user service manager", share, 0, 3, agentRuns},
      {"a share, the unit enabled and the service manager running", share, 0, 0, "(not started)"},
  };
  Install({"client"});
  Record("TrevloInventory");
  const std::string installed = ReadBytes(installation->settings());
  for (const LogonCase& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(arguments);
    fs::remove(bin / "systemctl");
    fs::remove(installation->settings());
    if (c.settings) WriteBytes(installation->settings(), *c.settings ? c.settings : installed);
    if (c.enabled >= 0) Systemctl(c.enabled, c.active);
    const auto result = Run("trevlo-inventory-logon");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(Started(), c.started);
    if (std::string(c.started) == "(not started)" && c.enabled < 0) {
      EXPECT_NE(result.err.find("TREVLO_STORE"), std::string::npos) << result.err;
    }
  }
}

struct ManagerCase {
  const char* what;
  const char* settings;
  std::vector<std::string> arguments;
  const char* started;
};

TEST_F(LaunchScripts, TheMenuScriptOpensTheManagerOnTheShareUnlessItsArgumentsNameOne) {
#ifndef TREVLO_HAS_CONSOLE
  GTEST_SKIP() << "a client build: no manager";
#else
  const ManagerCase cases[] = {
      {"the share of the settings file", "TREVLO_STORE=/srv/inventory/\n", {}, "--store=/srv/inventory/\n"},
      {"and the arguments after it", "TREVLO_STORE=/srv/inventory/\n", {"-ingestor"},
       "--store=/srv/inventory/\n-ingestor\n"},
      {"a share in the arguments", "TREVLO_STORE=/srv/inventory/\n", {"-ingestor", "--store=/mnt/other/"},
       "-ingestor\n--store=/mnt/other/\n"},
      {"no share anywhere", "TREVLO_STORE=\n", {}, "\n"},
  };
  Install({"client", "console"});
  Record("Trevlo Inventory Manager");
  for (const ManagerCase& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(arguments);
    WriteBytes(installation->settings(), c.settings);
    const auto result = Run("trevlo-inventory-manager-launch", c.arguments);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(Started(), c.started);
  }
#endif
}

}  // namespace
}  // namespace trevlo
