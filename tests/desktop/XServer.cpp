#include "tests/desktop/XServer.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/support/TempFolder.h"

namespace trevlo::test {
namespace {

using Clock = std::chrono::steady_clock;

void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

}  // namespace

std::string XServer::Missing() {
  for (const char* program : {kXvfb, kXdotool})
    if (::access(program, X_OK) != 0)
      return std::string(program) + " is missing (Debian packages xvfb and xdotool)";
  return "";
}

XServer::XServer(const std::string& folder, int width, int height) {
  // Xvfb writes the display number it took to this descriptor once it answers.
  const std::string numberFile = folder + "xvfb-display";
  const int fd = ::open(numberFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) {
    m_error = "cannot create " + numberFile;
    return;
  }
  m_server = std::make_unique<BackgroundProgram>(
      kXvfb,
      std::vector<std::string>{"-displayfd", std::to_string(fd), "-screen", "0",
                               std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp"},
      std::vector<std::string>{}, folder + "xvfb.log");
  ::close(fd);
  if (m_server->StartError() != 0) {
    m_error = std::string("cannot start ") + kXvfb;
    return;
  }
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  while (Clock::now() < deadline && m_server->Running()) {
    const std::string number = ReadBytes(numberFile);
    if (number.find('\n') != std::string::npos) {
      m_display = ":" + FirstLine(number);
      return;
    }
    Pause();
  }
  m_error = std::string(kXvfb) + " gave no display number: " + ReadBytes(folder + "xvfb.log");
}

XServer::~XServer() = default;

ProgramResult XServer::Xdotool(const std::vector<std::string>& arguments, int timeoutSeconds) const {
  return RunProgram(kXdotool, arguments, Environment(), timeoutSeconds);
}

std::string XServer::WaitForWindow(const std::string& name, int timeoutSeconds) const {
  const auto deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
  do {
    const ProgramResult found = Xdotool({"search", "--onlyvisible", "--name", name});
    if (found.exitCode == 0 && !found.out.empty()) return FirstLine(found.out);
    Pause();
  } while (Clock::now() < deadline);
  return "";
}

bool XServer::WaitForNoWindow(const std::string& name, int timeoutSeconds) const {
  const auto deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
  do {
    // xdotool answers 1 when nothing matched.
    if (Xdotool({"search", "--onlyvisible", "--name", name}).exitCode == 1) return true;
    Pause();
  } while (Clock::now() < deadline);
  return false;
}

std::string XServer::WindowName(const std::string& window) const {
  return FirstLine(Xdotool({"getwindowname", window}).out);
}

bool XServer::Focus(const std::string& window) const {
  return Xdotool({"windowfocus", "--sync", window}).exitCode == 0;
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
