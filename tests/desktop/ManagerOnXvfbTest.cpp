// The installed console on a real X server, driven as an administrator drives
// it: a copy of the installed folder made ready by TrevloSetup and filled with
// a large inventory, the manager started on Xvfb with a clean home folder, the
// first Administrator logging in through the login dialog, the all-software
// list opened from the Query menu, and while it fills, the About box asked
// for with the keyboard: its window must come (the console keeps answering its
// keys), then the console quits cleanly from the File menu.
// With TREVLO_SCREENSHOT_DIR set, pictures of the login dialog and of the list
// are written there (scripts/window-picture.sh).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "tests/desktop/XServer.h"
#include "tests/support/LargeInventory.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace trevlo {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// 10,000 devices with 100 found files each: the all-software list has 1,000,000 lines.
constexpr int kDevices = 10000;
constexpr int kFilesEach = 100;
constexpr const char* kAdministrator = "Administrator";
constexpr const char* kPassword = "Xvfb s3cret";
// Every dialog's caption, and the main window's with a list of the English module.
constexpr const char* kDialog = "^Trevlo Inventory Manager Version 2\\.01$";
constexpr const char* kMainWindow = "^(.* - )?Trevlo Inventory Manager$";
constexpr const char* kAllSoftwareWindow = "^All Software - Trevlo Inventory Manager$";
// A menu's pop-up window bears the program's name.
constexpr const char* kMenu = "^Trevlo Inventory Manager$";
// Generous: today the list fills on the interface thread, and the keys wait for it.
constexpr int kAnswerSeconds = 90;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

class ManagerOnXvfb : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string missing = test::XServer::Missing(); !missing.empty()) GTEST_SKIP() << missing;
    fs::create_directories(home);
    fs::create_directories(dist);
    // Qt keeps its runtime files there; it must be the user's own.
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    for (const auto& entry : fs::directory_iterator(TREVLO_DIST_DIR))
      if (entry.is_regular_file()) fs::copy_file(entry.path(), dist + entry.path().filename().string());
    const auto setup =
        test::RunProgram(dist + "TrevloSetup", {"--admin", kAdministrator},
                         {std::string("TREVLO_ADMIN_PASSWORD=") + kPassword});
    ASSERT_EQ(setup.exitCode, 0) << setup.err;
    const auto start = Clock::now();
    const std::string error = test::FillLargeInventory(dist + "TrevloInventory.mdb", kDevices, kFilesEach);
    ASSERT_EQ(error, "");
    std::printf("generated %d devices with %d found files each in %.1f s\n", kDevices, kFilesEach,
                SecondsSince(start));
  }

  // What the manager wrote on its standard streams, for failure messages.
  std::string ManagerLog() const { return "manager's output:\n" + test::ReadBytes(log); }
  // The windows on the screen and the manager's output, for failure messages.
  std::string Scene(const test::XServer& x) const { return "windows:\n" + x.VisibleWindows() + ManagerLog(); }

  // A picture of the window named like name, when pictures are asked for.
  void Picture(const test::XServer& x, const std::string& name, const std::string& file) const {
    const char* folder = std::getenv("TREVLO_SCREENSHOT_DIR");
    if (!folder || !*folder) return;
    auto environment = x.Environment();
    const auto taken = test::RunProgram(TREVLO_SCRIPTS_DIR "window-picture.sh",
                                        {name, (fs::path(folder) / file).string()}, environment, 30);
    EXPECT_EQ(taken.exitCode, 0) << taken.err;
  }

  test::TempFolder dir;
  const std::string home = dir / "home/";
  const std::string runtime = dir / "runtime/";
  const std::string dist = dir / "dist/";
  const std::string log = dir / "manager.log";
};

TEST_F(ManagerOnXvfb, AdministratorLogsInOpensAllSoftwareOfALargeDatabaseAndQuits) {
  test::XServer x(dir.path(), 1280, 900);
  ASSERT_NE(x.Display(), "") << x.Error();
  std::vector<std::string> environment = x.Environment();
  environment.insert(environment.end(),
                     {"HOME=" + home, "XDG_CONFIG_HOME=", "XDG_RUNTIME_DIR=" + runtime, "QT_QPA_PLATFORM=",
                      "LANG=C.UTF-8",
                      // Cursors from the X server's own font, not from whatever icon theme this
                      // machine has: the same on every machine.
                      "XCURSOR_PATH=" + home + ".icons"});
  test::BackgroundProgram manager(dist + "Trevlo Inventory Manager", {}, environment, log);
  ASSERT_EQ(manager.StartError(), 0);

  // The login dialog, before any main window.
  const std::string login = x.WaitForWindow(kDialog, 60);
  ASSERT_NE(login, "") << "no login dialog\n" << Scene(x);
  ASSERT_TRUE(x.Focus(login));
  ASSERT_TRUE(x.Type(kAdministrator));
  ASSERT_TRUE(x.Keys({"Tab"}));
  ASSERT_TRUE(x.Type(kPassword));
  Picture(x, kDialog, "manager-login.png");
  ASSERT_TRUE(x.Keys({"Return"}));

  const std::string frame = x.WaitForWindow(kMainWindow, 60);
  ASSERT_NE(frame, "") << "no main window after the login\n" << Scene(x);
  ASSERT_TRUE(x.WaitForNoWindow(kDialog, 30)) << "the login dialog stayed\n" << Scene(x);

  // Query > All Software, then at once Help > About while the list fills.
  ASSERT_TRUE(x.Focus(frame));
  ASSERT_TRUE(x.Keys({"alt+q"}));
  ASSERT_NE(x.WaitForWindow(kMenu, 30, frame), "") << "no Query menu\n" << Scene(x);
  ASSERT_TRUE(x.Keys({"s"}));
  const auto asked = Clock::now();
  // A key pressed while the working window of a long fill is up goes to that
  // window, and without a window manager the focus does not come back by
  // itself when it closes: ask again, with the main window focused, as a
  // user would click on it and press again.
  bool helpMenu = false;
  while (!helpMenu && SecondsSince(asked) < kAnswerSeconds) {
    ASSERT_TRUE(x.Focus(frame));
    ASSERT_TRUE(x.Keys({"alt+h"}));
    helpMenu = x.WaitForWindow(kMenu, 3, frame) != "";
  }
  ASSERT_TRUE(helpMenu) << "no Help menu within " << kAnswerSeconds << " s\n" << Scene(x);
  ASSERT_TRUE(x.Keys({"a"}));
  const std::string about = x.WaitForWindow(kDialog, kAnswerSeconds);
  ASSERT_NE(about, "") << "the About box did not come within " << kAnswerSeconds << " s\n" << Scene(x);
  std::printf("the About box came %.1f s after the all-software list was asked for\n", SecondsSince(asked));
  EXPECT_NE(x.WaitForWindow(kAllSoftwareWindow, kAnswerSeconds), "")
      << "main window: " << x.WindowName(frame) << "\n" << Scene(x);
  ASSERT_TRUE(x.Focus(about));
  ASSERT_TRUE(x.Keys({"Escape"}));
  ASSERT_TRUE(x.WaitForNoWindow(kDialog, kAnswerSeconds)) << "the About box stayed\n" << Scene(x);
  Picture(x, kAllSoftwareWindow, "manager-all-software-large.png");

  // File > Exit.
  ASSERT_TRUE(x.Focus(frame));
  ASSERT_TRUE(x.Keys({"alt+f"}));
  ASSERT_NE(x.WaitForWindow(kMenu, 30, frame), "") << "no File menu\n" << Scene(x);
  ASSERT_TRUE(x.Keys({"x"}));
  EXPECT_EQ(manager.WaitForExit(kAnswerSeconds), std::optional<int>(0)) << Scene(x);
}

}  // namespace
}  // namespace trevlo
