#include "AgentUiLoader.h"

#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "agent/TextAgentUi.h"

namespace trevlo {

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Connects to the X server the way the desktop module will, through the
// system's X protocol library when it is installed (it is wherever the
// desktop module can run at all).
bool CanConnectX11() {
  void* xcb = ::dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
  if (!xcb) return false;
  using Connect = void* (*)(const char*, int*);
  using HasError = int (*)(void*);
  using Disconnect = void (*)(void*);
  auto connect = reinterpret_cast<Connect>(::dlsym(xcb, "xcb_connect"));
  auto hasError = reinterpret_cast<HasError>(::dlsym(xcb, "xcb_connection_has_error"));
  auto disconnect = reinterpret_cast<Disconnect>(::dlsym(xcb, "xcb_disconnect"));
  bool ok = false;
  if (connect && hasError && disconnect) {
    void* connection = connect(nullptr, nullptr);
    ok = connection && hasError(connection) == 0;
    if (connection) disconnect(connection);
  }
  ::dlclose(xcb);
  return ok;
}

bool WaylandSocketReachable() {
  const std::string display = Env("WAYLAND_DISPLAY");
  if (display.empty()) return false;
  const std::string path = display[0] == '/' ? display : Env("XDG_RUNTIME_DIR") + "/" + display;
  sockaddr_un address{};
  if (path.size() >= sizeof address.sun_path) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

bool HasDesktopDisplay() {
  const std::string platform = Env("QT_QPA_PLATFORM");
  if (platform.rfind("wayland", 0) == 0) return WaylandSocketReachable();
  if (!platform.empty() && platform.rfind("xcb", 0) != 0) return false;
  return !Env("DISPLAY").empty() && CanConnectX11();
}

IAgentUi& CLazyAgentUi::Ui() {
  if (m_ui) return *m_ui;
  if (HasDesktopDisplay()) {
    // The module stays loaded for the rest of the run: the interface lives in it.
    if (void* module = ::dlopen((m_folder + kAgentUiModule).c_str(), RTLD_NOW | RTLD_LOCAL)) {
      auto create = reinterpret_cast<CreateAgentUiFunction>(::dlsym(module, kAgentUiEntryPoint));
      if (IAgentUi* ui = create ? create() : nullptr) m_ui.reset(ui);
    }
  }
  if (!m_ui) m_ui = std::make_unique<CTextAgentUi>();
  return *m_ui;
}

}  // namespace trevlo
