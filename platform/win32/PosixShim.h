// The few POSIX names the shared code uses that mingw-w64's C library lacks,
// given their Windows meaning; included first in every file of the Windows
// build. Windows has no descriptor flags for close-on-exec (handles are not
// inherited unless asked), terminals or non-blocking opens of files, and a
// file open never follows a symbolic link there as a POSIX one does through
// a folder link: those flags are 0. Files are binary (binmode.o is linked).
#pragma once

#ifdef __cplusplus
#include <cerrno>
#include <ctime>
#else
#include <errno.h>
#include <time.h>
#endif
#include <fcntl.h>
#include <io.h>
#include <sys/types.h>

#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif
#ifndef O_NOCTTY
#define O_NOCTTY 0
#endif
#ifndef O_NONBLOCK
#define O_NONBLOCK 0
#endif
#ifndef O_NOFOLLOW
#define O_NOFOLLOW 0
#endif
#ifndef EDQUOT
#define EDQUOT 160  // no quotas: a number no other error has
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Reads at an offset (on Windows the position moves with it; the callers
// only read at offsets).
ssize_t pread(int fd, void* buffer, size_t count, long long offset);

static inline struct tm* localtime_r(const time_t* when, struct tm* result) {
  return localtime_s(result, when) == 0 ? result : NULL;
}

// Windows keeps no POSIX owner or mode bits beyond read-only.
static inline short geteuid(void) { return 0; }
static inline int fchmod(int fd, unsigned mode) { return (void)fd, (void)mode, 0; }

#ifdef __cplusplus
}
#endif
