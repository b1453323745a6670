// Preloaded into TrevloSetup to stop it where it gives the finished database
// its name (its first renameat2). TREVLO_TEST_AT_PUBLISH=kill kills the run
// there, as a run stopped while it builds; a path makes the run create
// path.reached and wait there until the FIFO at path is opened for writing
// and closed.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int renameat2(int oldFolder, const char* oldPath, int newFolder, const char* newPath, unsigned int flags) {
  static bool stopped = false;
  const char* at = std::getenv("TREVLO_TEST_AT_PUBLISH");
  if (!stopped && at && *at) {
    stopped = true;
    if (std::strcmp(at, "kill") == 0) ::raise(SIGKILL);
    ::close(::open((std::string(at) + ".reached").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    const int fifo = ::open(at, O_RDONLY | O_CLOEXEC);
    char byte;
    while (fifo >= 0 && ::read(fifo, &byte, 1) > 0) {
    }
    if (fifo >= 0) ::close(fifo);
  }
  using Real = int (*)(int, const char*, int, const char*, unsigned int);
  static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "renameat2"));
  return real(oldFolder, oldPath, newFolder, newPath, flags);
}
