// The installed console on a real X server, driven as an administrator drives
// it: a copy of the installed folder made ready by TrevloSetup and filled with
// a large inventory, the manager started on Xvfb with a clean home folder, the
// first Administrator logging in through the login dialog, the all-software
// list opened from the Query menu, the About box asked for with the keyboard
// over it, then the console quits cleanly from the File menu.
// That the console stays responsive over the large list is the answer time
// of its Help menu there against the same on the empty main window, measured
// in the same run: on a loaded machine both take longer alike. Every wait
// ends on what it waits for (a window shown or gone, the focus taken, the
// program's exit), within a limit far above what any load makes of it.
// With TREVLO_SCREENSHOT_DIR set, pictures of the login dialog and of the list
// are written there (scripts/window-picture.sh).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>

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
// Every dialog's caption (the working window's too), and the main window's with a list of the English module.
constexpr const char* kDialog = "^Trevlo Inventory Manager Version 2\\.01$";
constexpr const char* kMainWindow = "^(.* - )?Trevlo Inventory Manager$";
constexpr const char* kAllSoftwareWindow = "^All Software - Trevlo Inventory Manager$";
// A menu's pop-up window bears the program's name.
constexpr const char* kMenu = "^Trevlo Inventory Manager$";
// A menu or the working window: each bears the program's name.
constexpr const char* kMenuOrWorking = "^Trevlo Inventory Manager( Version 2\\.01)?$";
// Far above what a loaded machine takes: the test must not fail on load.
constexpr int kLimitSeconds = 300;
// The Help menu over the large list may take this many times its time over
// the empty window, and this many seconds more, before the console counts
// as unresponsive.
constexpr double kSlowerTimes = 5, kSlowerSeconds = 5;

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
  std::string Scene(const test::XServer& x) const {
    return "windows:\n" + x.VisibleWindows() + ManagerLog() + "X server (" + (x.Running() ? "running" : "ended") +
           "):\n" + x.Log();
  }
  // A window named like name while the manager runs: "" once it has ended.
  std::string WaitForWindowOf(test::BackgroundProgram& manager, const test::XServer& x, const std::string& name) const {
    const auto start = Clock::now();
    while (manager.Running() && SecondsSince(start) < kLimitSeconds)
      if (const std::string window = x.WaitForWindow(name, 1); !window.empty()) return window;
    return "";
  }

  // Opens a menu of the main window with its key ("alt+h") and waits until
  // it shows: the seconds from the key to the menu, -1 when it did not come.
  // While the working window is up it takes the program's input and the key
  // is lost: then the key is pressed again once that window has gone.
  double OpenMenu(const test::XServer& x, const std::string& frame, const std::string& key) const {
    const std::regex menu(kMenu, std::regex::extended);
    const auto start = Clock::now();
    while (SecondsSince(start) < kLimitSeconds) {
      if (!x.WaitForNoWindow(kDialog, kLimitSeconds) || !x.Focus(frame)) return -1;
      const auto asked = Clock::now();
      if (!x.Keys({key})) return -1;
      bool working = false;
      while (SecondsSince(asked) < kLimitSeconds) {
        const std::string shown = x.WaitForWindow(kMenuOrWorking, 1, frame);
        if (shown.empty()) {
          if (working) break;  // the working window has gone: ask again
          continue;
        }
        if (std::regex_search(x.WindowName(shown), menu)) return SecondsSince(asked);
        working = true;
      }
    }
    return -1;
  }
  // Closes the open menu with Escape.
  bool CloseMenu(const test::XServer& x, const std::string& frame) const {
    return x.Keys({"Escape"}) && x.WaitForNoWindow(kMenu, kLimitSeconds, frame);
  }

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

  // The login dialog, before any main window; the keys once it has the focus.
  const std::string login = WaitForWindowOf(manager, x, kDialog);
  ASSERT_NE(login, "") << "no login dialog\n" << Scene(x);
  ASSERT_TRUE(x.Focus(login)) << "the login dialog did not take the focus\n" << Scene(x);
  ASSERT_TRUE(x.Type(kAdministrator));
  ASSERT_TRUE(x.Keys({"Tab"}));
  ASSERT_TRUE(x.Type(kPassword));
  Picture(x, kDialog, "manager-login.png");
  ASSERT_TRUE(x.Keys({"Return"}));

  const std::string frame = WaitForWindowOf(manager, x, kMainWindow);
  ASSERT_NE(frame, "") << "no main window after the login\n" << Scene(x);
  ASSERT_TRUE(x.WaitForNoWindow(kDialog, kLimitSeconds)) << "the login dialog stayed\n" << Scene(x);

  // The Help menu's answer time on the empty main window.
  const double idle = OpenMenu(x, frame, "alt+h");
  ASSERT_GE(idle, 0) << "no Help menu on the empty main window\n" << Scene(x);
  ASSERT_TRUE(CloseMenu(x, frame)) << "the Help menu stayed\n" << Scene(x);

  // Query > All Software.
  ASSERT_GE(OpenMenu(x, frame, "alt+q"), 0) << "no Query menu\n" << Scene(x);
  const auto asked = Clock::now();
  ASSERT_TRUE(x.Keys({"s"}));
  ASSERT_NE(x.WaitForWindow(kAllSoftwareWindow, kLimitSeconds), "")
      << "main window: " << x.WindowName(frame) << "\n" << Scene(x);

  // Help > About over the list: the Help menu comes about as fast as over
  // the empty window, then the About box.
  const double overList = OpenMenu(x, frame, "alt+h");
  ASSERT_GE(overList, 0) << "no Help menu over the list within " << kLimitSeconds << " s\n" << Scene(x);
  std::printf("the Help menu came in %.2f s over the all-software list, %.2f s over the empty window; "
              "the list was asked for %.1f s before\n",
              overList, idle, SecondsSince(asked));
  EXPECT_LE(overList, kSlowerTimes * idle + kSlowerSeconds) << "the console is slow to answer over the list";
  ASSERT_TRUE(x.Keys({"a"}));
  const std::string about = x.WaitForWindow(kDialog, kLimitSeconds);
  ASSERT_NE(about, "") << "the About box did not come within " << kLimitSeconds << " s\n" << Scene(x);
  ASSERT_TRUE(x.Focus(about)) << "the About box did not take the focus\n" << Scene(x);
  ASSERT_TRUE(x.Keys({"Escape"}));
  ASSERT_TRUE(x.WaitForNoWindow(kDialog, kLimitSeconds)) << "the About box stayed\n" << Scene(x);
  EXPECT_NE(x.WaitForWindow(kAllSoftwareWindow, kLimitSeconds), "")
      << "main window: " << x.WindowName(frame) << "\n" << Scene(x);
  Picture(x, kAllSoftwareWindow, "manager-all-software-large.png");

  // File > Exit.
  ASSERT_GE(OpenMenu(x, frame, "alt+f"), 0) << "no File menu\n" << Scene(x);
  ASSERT_TRUE(x.Keys({"x"}));
  EXPECT_EQ(manager.WaitForExit(kLimitSeconds), std::optional<int>(0)) << Scene(x);
}

}  // namespace
}  // namespace trevlo
