/*
 * Runs a private Xvfb for a test and drives it by starting xdotool once per request. The
 * constructor blocks until the server has written its display number or failed, and leaves either
 * m_display or m_error filled. Later requests pass that display to xdotool in its environment, so
 * they make sense only once Display() is not empty. The waiting methods poll: they ask, compare,
 * pause a tenth of a second and ask again until a steady-clock deadline. Window lookups go through
 * Windows(), which costs one xdotool run for the list and one more for each window.
 */
#include "tests/desktop/XServer.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <sstream>
#include <thread>

#include "tests/support/TempFolder.h"

namespace trevlo::test {
namespace {

using Clock = std::chrono::steady_clock;

void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }

// Text without a newline comes back whole, because npos as a length means up to the end.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

}  // namespace

std::string XServer::Missing() {
  for (const char* program : {kXvfb, kXdotool})
    if (::access(program, X_OK) != 0)
      return std::string(program) + " is missing (Debian packages xvfb and xdotool)";
  return "";
}

XServer::XServer(const std::string& folder, int width, int height) : m_log(folder + "xvfb.log") {
  // Xvfb writes the display number it took to this descriptor once it
  // answers; the descriptor is left open across the start for it to inherit.
  const std::string numberFile = folder + "xvfb-display";
  // O_TRUNC clears a number left by an earlier server in the same folder, which the loop below
  // would otherwise take for this one's answer.
  const int fd = ::open(numberFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) {
    m_error = "cannot create " + numberFile;
    return;
  }
  m_server = std::make_unique<BackgroundProgram>(
      kXvfb,
      std::vector<std::string>{"-displayfd", std::to_string(fd), "-screen", "0",
                               std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp"},
      std::vector<std::string>{}, m_log);
  ::close(fd);
  if (m_server->StartError() != 0) {
    m_error = std::string("cannot start ") + kXvfb;
    return;
  }
  // Generous: a loaded machine may take long to start it.
  const auto deadline = Clock::now() + std::chrono::seconds(120);
  // Running() ends the wait as soon as the server dies instead of after the full two minutes.
  while (Clock::now() < deadline && m_server->Running()) {
    const std::string number = ReadBytes(numberFile);
    // The number is complete only with its newline: a read that caught just the "1" of "12\n"
    // would name another display.
    if (number.find('\n') != std::string::npos) {
      m_display = ":" + FirstLine(number);
      return;
    }
    Pause();
  }
  m_error = std::string(kXvfb) + " gave no display number: " + ReadBytes(m_log);
}

XServer::~XServer() = default;

std::string XServer::Log() const { return ReadBytes(m_log); }

ProgramResult XServer::Xdotool(const std::vector<std::string>& arguments, int timeoutSeconds) const {
  return RunProgram(kXdotool, arguments, Environment(), timeoutSeconds);
}

std::vector<std::pair<std::string, std::string>> XServer::Windows() const {
  // Every visible window and its name. xdotool's own matching by name misses
  // some windows (Qt's menu pop-ups), so the names are matched here.
  std::istringstream ids(Xdotool({"search", "--onlyvisible", "--name", ""}).out);
  std::vector<std::pair<std::string, std::string>> windows;
  for (std::string id; std::getline(ids, id);)
    if (!id.empty()) windows.emplace_back(id, WindowName(id));
  return windows;
}

std::string XServer::WaitForWindow(const std::string& name, int timeoutSeconds, const std::string& except) const {
  const std::regex pattern(name, std::regex::extended | std::regex::icase);
  const auto deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
  // Looks at least once, even with a timeout of 0. The deadline is checked only between rounds, so
  // slow xdotool calls can carry the wait past it.
  do {
    for (const auto& [id, title] : Windows())
      if (id != except && std::regex_search(title, pattern)) return id;
    Pause();
  } while (Clock::now() < deadline);
  return "";
}

bool XServer::WaitForNoWindow(const std::string& name, int timeoutSeconds, const std::string& except) const {
  const std::regex pattern(name, std::regex::extended | std::regex::icase);
  const auto deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
  do {
    bool found = false;
    for (const auto& [id, title] : Windows()) found = found || (id != except && std::regex_search(title, pattern));
    if (!found) return true;
    Pause();
  } while (Clock::now() < deadline);
  return false;
}

std::string XServer::WindowName(const std::string& window) const {
  return FirstLine(Xdotool({"getwindowname", window}).out);
}

std::string XServer::VisibleWindows() const {
  std::string text;
  for (const auto& [id, title] : Windows())
    if (!title.empty()) text += id + " " + title + "\n";
  return text;
}

bool XServer::Focus(const std::string& window, int timeoutSeconds) const {
  // Asked again at every turn: a window that maps or closes meanwhile may
  // take the focus away.
  const auto deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
  do {
    // The ids are compared as text, so window must be spelled the way xdotool prints it, as the
    // ids from Windows() are.
    if (Xdotool({"windowfocus", window}).exitCode == 0 && FirstLine(Xdotool({"getwindowfocus"}).out) == window)
      return true;
    Pause();
  } while (Clock::now() < deadline);
  return false;
}

bool XServer::Keys(const std::vector<std::string>& keys) const {
  std::vector<std::string> arguments = {"key", "--delay", "100"};
  arguments.insert(arguments.end(), keys.begin(), keys.end());
  return Xdotool(arguments).exitCode == 0;
}

bool XServer::Type(const std::string& text) const {
  return Xdotool({"type", "--delay", "30", text}).exitCode == 0;
}

}  // namespace trevlo::test
