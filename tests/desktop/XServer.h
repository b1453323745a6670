// A virtual X server (Xvfb) for one test, on a display number the server picks
// itself (-displayfd), so that tests running at once never share one; and
// xdotool against it, to find windows by name and to type as a person does.
// The server is stopped by its process id when the object goes.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/RunProgram.h"

namespace trevlo::test {

class XServer {
 public:
  static constexpr const char* kXvfb = "/usr/bin/Xvfb";
  static constexpr const char* kXdotool = "/usr/bin/xdotool";

  // Why this machine cannot run such a test ("" when it can).
  static std::string Missing();

  // Starts Xvfb with one screen of width x height, its log in folder.
  XServer(const std::string& folder, int width, int height);
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // ":N" once the server answers, "" when it did not start (see Error()).
  const std::string& Display() const { return m_display; }
  const std::string& Error() const { return m_error; }
  // Whether the server still runs, and what it wrote: what a failure shows.
  bool Running() const { return m_server && m_server->Running(); }
  std::string Log() const;
  // The environment entries a program started on this server needs.
  std::vector<std::string> Environment() const { return {"DISPLAY=" + m_display, "WAYLAND_DISPLAY="}; }

  // Generous: on a loaded machine one call may take seconds.
  ProgramResult Xdotool(const std::vector<std::string>& arguments, int timeoutSeconds = 60) const;
  // Every visible window as id and name.
  std::vector<std::pair<std::string, std::string>> Windows() const;
  // The first visible window other than except whose name matches the
  // (POSIX extended, case-blind) regular expression, waited for up to
  // timeoutSeconds: its id, "" if none came.
  std::string WaitForWindow(const std::string& name, int timeoutSeconds, const std::string& except = "") const;
  // Waits up to timeoutSeconds until no visible window other than except has
  // a name that matches.
  bool WaitForNoWindow(const std::string& name, int timeoutSeconds, const std::string& except = "") const;
  std::string WindowName(const std::string& window) const;
  // "id name" of every visible window with a name, a line each: what a failure shows.
  std::string VisibleWindows() const;
  // Gives the window the keyboard (no window manager runs to do it) and
  // waits up to timeoutSeconds until the server says it has it: keys sent
  // after that go to it.
  bool Focus(const std::string& window, int timeoutSeconds = 120) const;
  // Keys as xdotool names them ("Tab", "alt+q"), or text typed as it is.
  bool Keys(const std::vector<std::string>& keys) const;
  bool Type(const std::string& text) const;

 private:
  std::string m_display;
  std::string m_error;
  std::string m_log;
  std::unique_ptr<BackgroundProgram> m_server;
};

}  // namespace trevlo::test
