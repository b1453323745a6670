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
#include <dirent.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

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

#ifndef O_DIRECTORY
#define O_DIRECTORY 0x200000
#endif
#ifndef S_IFLNK
#define S_IFLNK 0xA000
#endif
#ifndef S_ISLNK
#define S_ISLNK(m) (((m) & S_IFMT) == S_IFLNK)
#endif
#ifndef S_IRGRP
#define S_IRGRP 0
#define S_IWGRP 0
#endif
#ifndef W_OK
#define W_OK 2
#endif
#ifndef X_OK
#define X_OK 0
#endif
#define AT_FDCWD (-100)
#define AT_SYMLINK_NOFOLLOW 0x100
#define AT_EACCESS 0x200
#define RENAME_NOREPLACE 1
#define DT_UNKNOWN 0
#define DT_REG 8
#define DT_LNK 10

// Record locks, as open-file-description locks: held by the descriptor's
// handle. Windows' locks are mandatory, so a lock is taken on bytes far past
// any file's end (the range asked for, moved by kLockOffset): no read or write
// of the file meets it, and it excludes only other locks, as POSIX ones do.
struct flock {
  short l_type;
  short l_whence;
  long long l_start;
  long long l_len;
  int l_pid;
};
#define F_RDLCK 0
#define F_WRLCK 1
#define F_UNLCK 2
#define F_SETLK 6
#define F_SETLKW 7
#define F_OFD_SETLK 37
#define F_OFD_SETLKW 38

#ifdef __cplusplus
extern "C" {
#endif

int fcntl(int fd, int command, struct flock* lock);

// Folder descriptors: a folder opened with O_DIRECTORY is a descriptor of its
// handle (FILE_FLAG_BACKUP_SEMANTICS), and a name is opened in it by the
// folder's final path. O_NOFOLLOW opens a reparse point (a link, a junction)
// as itself, which the callers then refuse (fstatat reports it as S_IFLNK).
// Every file is opened sharing reading, writing and deletion, so that a file
// that is open can be renamed, as on POSIX.
int openat(int folder, const char* name, int flags, ...);
int fstatat(int folder, const char* name, struct stat* info, int flags);
int renameat(int fromFolder, const char* from, int toFolder, const char* to);
int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags);
int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags);
int unlinkat(int folder, const char* name, int flags);
int faccessat(int folder, const char* name, int mode, int flags);
DIR* fdopendir(int folder);
int fsync(int fd);
// Advice on reading ahead: Windows reads ahead of sequential reads itself.
#define POSIX_FADV_WILLNEED 3
static inline int posix_fadvise(int fd, long long offset, long long length, int advice) {
  return (void)fd, (void)offset, (void)length, (void)advice, 0;
}
// Random bytes from BCryptGenRandom (the system's preferred generator).
ssize_t getrandom(void* buffer, size_t count, unsigned flags);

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
