// Preloaded into a program to hold it where it opens a given file: with
// TREVLO_TEST_HOLD_AT_OPEN=name:fifo, the first openat of a file called name
// creates fifo.reached and waits there until the FIFO at fifo is opened for
// writing and closed; then the file is opened as usual.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::atomic<bool> held{false};

void HoldIfNamed(const char* path) {
  const char* setting = std::getenv("TREVLO_TEST_HOLD_AT_OPEN");
  const char* colon = setting ? std::strchr(setting, ':') : nullptr;
  if (!colon || held.load()) return;
  const std::string name(setting, colon);
  const char* slash = std::strrchr(path, '/');
  if (name != (slash ? slash + 1 : path) || held.exchange(true)) return;
  const std::string fifo = colon + 1;
  using Real = int (*)(int, const char*, int, ...);
  static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "openat"));
  ::close(real(AT_FDCWD, (fifo + ".reached").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
  const int fd = real(AT_FDCWD, fifo.c_str(), O_RDONLY | O_CLOEXEC);
  char byte;
  while (fd >= 0 && ::read(fd, &byte, 1) > 0) {
  }
  if (fd >= 0) ::close(fd);
}

int Forward(const char* symbol, int folder, const char* path, int flags, mode_t mode) {
  HoldIfNamed(path);
  using Real = int (*)(int, const char*, int, ...);
  const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, symbol));
  return real(folder, path, flags, mode);
}

mode_t ModeOf(int flags, va_list args) {
  return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

}  // namespace

extern "C" int openat(int folder, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  return Forward("openat", folder, path, flags, mode);
}

extern "C" int openat64(int folder, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  return Forward("openat64", folder, path, flags, mode);
}
