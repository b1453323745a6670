// The installation rules: "cmake --install" of the client (and the console)
// into a prefix, then the installed programs, links, units and entries used
// from there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "tests/packaging/Installation.h"

namespace trevlo {
namespace {

namespace fs = std::filesystem;
using test::Installation;
using test::ReadBytes;

// The value of the first "Key=" line of a unit or desktop entry.
std::string EntryValue(const std::string& path, const std::string& key) {
  std::ifstream in(path);
  // The "=" is part of the match, so "Exec" does not find an "ExecStart=" line; "Type=oneshot"
  // with the key "Type" gives substr(5), "oneshot". Section headers are ignored, and a missing
  // file or key gives an empty string.
  for (std::string line; std::getline(in, line);)
    if (line.starts_with(key + "=")) return line.substr(key.size() + 1);
  return {};
}

// Without a space, find gives npos and the whole text comes back; a program path that itself holds
// a space would be cut short.
std::string FirstWord(const std::string& text) { return text.substr(0, text.find(' ')); }

// access alone would also accept a folder, where the execute permission means that it may be
// entered.
bool IsExecutableFile(const std::string& path) {
  return fs::is_regular_file(path) && ::access(path.c_str(), X_OK) == 0;
}

// The libraries a program or library names for itself (readelf's NEEDED entries).
std::string NeededLibraries(const std::string& file) {
  // The whole dynamic section is returned, so callers can search it for the run path as well.
  return test::RunProgram("/usr/bin/readelf", {"-d", file}).out;
}

struct Link {
  const char* command;
  const char* program;
};

TEST(InstallRules, TheCommandLinksStartTheProgramsThatFindTheirLibraryBesideThemselves) {
  const Installation installation({"client"});
  ASSERT_EQ(installation.error(), "");
  for (const Link& link : {Link{"trevlo-inventory", "TrevloInventory"}, Link{"trevlo-inventory-setup", "TrevloSetup"},
                           Link{"trevlo-inventory-ingestor", "Ingestor"}, Link{"trevlo-inventory-hostinfo", "HostInfo"},
                           Link{"trevlo-inventory-smbview", "Smbview"}}) {
    const fs::path command = installation.prefix() + "bin/" + link.command;
    // read_symlink throws on anything but a link, so the test stops here first.
    ASSERT_TRUE(fs::is_symlink(command)) << command;
    // A relative target still resolves when the whole prefix is moved.
    EXPECT_TRUE(fs::read_symlink(command).is_relative()) << command;
    EXPECT_EQ(fs::canonical(command), fs::canonical(installation.programs() + link.program)) << command;
    EXPECT_TRUE(IsExecutableFile(installation.programs() + link.program)) << link.program;
  }
  // Started through its link, HostInfo loads libHostFacts.so from the programs folder.
  const auto hostInfo = test::RunProgram(installation.prefix() + "bin/trevlo-inventory-hostinfo", {});
  EXPECT_EQ(hostInfo.exitCode, 0) << hostInfo.err;
  EXPECT_NE(hostInfo.out.find("getCpuVendor: "), std::string::npos) << hostInfo.out;

  // The installed setup prepares a share.
  test::TempFolder share;
  // The share is the only argument; the administrator's password reaches the setup through its
  // environment.
  const auto setup = test::RunProgram(installation.prefix() + "bin/trevlo-inventory-setup", {share.path()},
                                      {"TREVLO_ADMIN_PASSWORD=installed-setup"});
  EXPECT_EQ(setup.exitCode, 0) << setup.out << setup.err;
  EXPECT_TRUE(test::Exists(share / "TrevloInventory.mdb"));
  EXPECT_TRUE(fs::is_directory(share / "Hardware"));
}

TEST(InstallRules, TheClientHasNoQtModuleAndNoProgramOfItNeedsQt) {
  const Installation installation({"client"});
  ASSERT_EQ(installation.error(), "");
  int elfFiles = 0;
  for (const auto& entry : fs::directory_iterator(installation.programs())) {
    const std::string name = entry.path().filename().string();
    // Names are tested before the ELF filter, so an unwanted entry is caught whatever its type.
    EXPECT_FALSE(name == "libTrevloAgentUi.so" || name.ends_with(".dll") || name == "Trevlo Inventory Manager") << name;
    // The literal is in two pieces because E is a hex digit and would otherwise be read as part of
    // the \x7f escape. Scripts and folders are passed over.
    if (!entry.is_regular_file() || ReadBytes(entry.path().string()).substr(0, 4) != "\x7f" "ELF") continue;
    ++elfFiles;
    const std::string needed = NeededLibraries(entry.path().string());
    // If readelf failed, empty output would pass the libQt6 check below, so at least one NEEDED
    // entry must be seen.
    EXPECT_NE(needed.find("(NEEDED)"), std::string::npos) << name;
    EXPECT_EQ(needed.find("libQt6"), std::string::npos) << name << ":\n" << needed;
    // The loader replaces $ORIGIN with the folder of the file itself; the bracket right after it
    // rules out a second search folder.
    EXPECT_NE(needed.find("Library runpath: [$ORIGIN]"), std::string::npos) << name << ":\n" << needed;
  }
  // Without a minimum, the test would pass on a folder holding no ELF file at all.
  EXPECT_GE(elfFiles, 6);
}

TEST(InstallRules, TheUnitAndTheAutostartEntryRunTheInstalledAgentOnTheSettingsFileShare) {
  const Installation installation({"client"});
  ASSERT_EQ(installation.error(), "");
  ASSERT_TRUE(fs::is_regular_file(installation.settings()));
  // The newlines on both sides make this a whole line, so a share already filled in or a
  // commented-out setting would not match.
  EXPECT_NE(ReadBytes(installation.settings()).find("\nTREVLO_STORE=\n"), std::string::npos);

  const std::string unit = installation.prefix() + "lib/systemd/user/trevlo-inventory.service";
  EXPECT_EQ(EntryValue(unit, "Type"), "oneshot");
  EXPECT_EQ(EntryValue(unit, "EnvironmentFile"), installation.settings());
  // systemd keeps ${TREVLO_STORE} as one argument even when it holds spaces, while the bare
  // $TREVLO_AGENT_OPTIONS is split at spaces into several. The text is compared before any
  // expansion.
  EXPECT_EQ(EntryValue(unit, "ExecStart"),
            installation.programs() + "TrevloInventory --store=${TREVLO_STORE} $TREVLO_AGENT_OPTIONS");
  EXPECT_EQ(EntryValue(unit, "WantedBy"), "default.target");

  // Under a prefix other than /usr the settings folder is the prefix's etc/.
  const std::string autostart = installation.prefix() + "etc/xdg/autostart/trevlo-inventory.desktop";
  const std::string exec = EntryValue(autostart, "Exec");
  EXPECT_TRUE(IsExecutableFile(FirstWord(exec))) << exec;
  // The program that Exec starts must contain the path of this prefix's settings file, which ties
  // the autostart entry to the same share setting as the unit.
  EXPECT_NE(ReadBytes(FirstWord(exec)).find(installation.settings()), std::string::npos);
}

TEST(InstallRules, TheConsoleBringsTheManagerItsModulesMenuEntryAndIcons) {
#ifndef TREVLO_HAS_CONSOLE
  GTEST_SKIP() << "a client build: no manager";
#else
  const Installation installation({"client", "console"});
  ASSERT_EQ(installation.error(), "");
  const std::string command = installation.prefix() + "bin/trevlo-inventory-manager";
  ASSERT_TRUE(fs::is_symlink(command));
  EXPECT_EQ(fs::canonical(command), fs::canonical(installation.programs() + "Trevlo Inventory Manager"));
  for (const char* module : {"TrevloLangENG.dll", "TrevloLangFRA.dll", "TrevloLangESP.dll"})
    EXPECT_TRUE(fs::is_regular_file(installation.programs() + module)) << module;

  const std::string entry = installation.prefix() + "share/applications/trevlo-inventory-manager.desktop";
  const std::string exec = EntryValue(entry, "Exec");
  EXPECT_TRUE(IsExecutableFile(FirstWord(exec))) << exec;
  const std::string icon = EntryValue(entry, "Icon");
  for (const char* size : {"16x16", "22x22", "24x24", "32x32", "48x48", "64x64", "128x128", "256x256"}) {
    // Icon holds a bare name without folder or extension, from which the path for each size is
    // built.
    const std::string png = installation.prefix() + "share/icons/hicolor/" + size + "/apps/" + icon + ".png";
    // A PNG file starts with the byte 0x89 followed by the letters PNG, hence the offset of 1.
    EXPECT_EQ(ReadBytes(png).substr(1, 3), "PNG") << png;
  }
  EXPECT_TRUE(fs::is_regular_file(installation.prefix() + "share/icons/hicolor/scalable/apps/" + icon + ".svg"));
  // The validator is optional: on a machine without it this check is left out and the test can
  // still pass.
  if (::access("/usr/bin/desktop-file-validate", X_OK) == 0) {
    const auto validate = test::RunProgram("/usr/bin/desktop-file-validate", {entry});
    EXPECT_EQ(validate.exitCode, 0) << validate.out << validate.err;
    // The validator can exit with 0 and still print warnings, so its output must be empty too.
    EXPECT_EQ(validate.out, "");
  }
#endif
}

}  // namespace
}  // namespace trevlo
