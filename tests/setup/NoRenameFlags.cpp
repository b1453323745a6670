// Preloaded into TrevloSetup to stand for a file system that knows no rename
// flags (as NFS): renameat2 with a flag fails with EINVAL, as there.
#include <cerrno>

extern "C" int renameat2(int, const char*, int, const char*, unsigned int flags) {
  (void)flags;
  errno = EINVAL;
  return -1;
}
