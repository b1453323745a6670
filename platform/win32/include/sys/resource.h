// The limit on open descriptors, as Windows' C library keeps it
// (_getmaxstdio, at most 8192); the only limit the programs ask for.
#pragma once

#include <stdio.h>

#define RLIMIT_NOFILE 7
#define RLIM_INFINITY (~0ull)

typedef unsigned long long rlim_t;
struct rlimit {
  rlim_t rlim_cur;
  rlim_t rlim_max;
};

static inline int getrlimit(int resource, struct rlimit* limit) {
  if (resource != RLIMIT_NOFILE) return -1;
  limit->rlim_cur = (rlim_t)_getmaxstdio();
  limit->rlim_max = 8192;
  return 0;
}

static inline int setrlimit(int resource, const struct rlimit* limit) {
  if (resource != RLIMIT_NOFILE) return -1;
  return _setmaxstdio((int)limit->rlim_cur) < 0 ? -1 : 0;
}
