/*
 * Carries out POSIX file calls with Win32 ones. The calls that take a folder descriptor and a name
 * first turn them into one wide path through PathIn, then act on that path; those that take an
 * open descriptor get its handle from HandleOf. Win32 errors pass through ErrnoOf and Fail, so
 * callers see -1 and errno as on POSIX. openat makes the descriptors, folder ones included, that
 * the other functions accept.
 */
#include "platform/win32/PosixShim.h"

#include <windows.h>
#include <bcrypt.h>

#include <cstdarg>
#include <string>

#include "platform/win32/WideText.h"

namespace {

// Far beyond real file sizes, yet low enough that adding a start and a length stays below 2^63.
constexpr unsigned long long kLockOffset = 1ull << 62;

// A descriptor that is not open gives -1, which equals INVALID_HANDLE_VALUE; callers test for
// that.
HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

int Fail(int error) {
  errno = error;
  return -1;
}

// Codes not listed become EIO, so a caller that must tell a further error apart needs a case here.
int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND: return ENOENT;
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_ACCESS_DENIED: return EACCES;
    case ERROR_SHARING_VIOLATION: return EBUSY;
    case ERROR_LOCK_VIOLATION: return EAGAIN;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_DIRECTORY: return ENOTDIR;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_INVALID_NAME: return EINVAL;
    case ERROR_NOT_SAME_DEVICE: return EXDEV;
    case ERROR_DIR_NOT_EMPTY: return ENOTEMPTY;
    default: return EIO;
  }
}

// Call it straight after the failed Win32 call, before another one can replace the last error.
int FailLast() { return Fail(ErrnoOf(::GetLastError())); }

// The full wide path of name in the folder of the descriptor (or the current
// folder for AT_FDCWD, or name itself when it is absolute).
bool PathIn(int folder, const char* name, std::wstring& path) {
  const std::wstring wideName = trevlo::Widen(name);
  // Absolute means a drive ("C:\x") or a leading double backslash ("\\server\share"); the folder
  // is then ignored.
  const bool absolute = wideName.size() >= 2 && (wideName[1] == L':' || (wideName[0] == L'\\' && wideName[1] == L'\\'));
  if (folder == AT_FDCWD || absolute) {
    path = wideName;
    return true;
  }
  const HANDLE handle = HandleOf(folder);
  if (handle == INVALID_HANDLE_VALUE) return Fail(EBADF), false;
  // Room for the longest path Windows allows, 32767 characters and the NUL; it takes 64 KB of
  // stack.
  wchar_t buffer[32768];
  const DWORD length = ::GetFinalPathNameByHandleW(handle, buffer, 32768, FILE_NAME_NORMALIZED);
  // On success the length leaves out the NUL; a buffer too small gives the size needed instead,
  // hence the upper test.
  if (length == 0 || length >= 32768) return FailLast(), false;
  path.assign(buffer, length);
  // A drive's root already ends in a backslash, other folders do not. For C:\data and "a.txt" the
  // result is "\\?\C:\data\a.txt". Windows takes such a path literally, so the name must not use
  // forward slashes or "..".
  if (path.back() != L'\\') path += L'\\';
  path += wideName;
  return true;
}

}  // namespace

extern "C" int fcntl(int fd, int command, struct flock* lock) {
  if (command != F_SETLK && command != F_SETLKW && command != F_OFD_SETLK && command != F_OFD_SETLKW) {
    return Fail(EINVAL);
  }
  const HANDLE file = HandleOf(fd);
  if (file == INVALID_HANDLE_VALUE) return Fail(EBADF);
  // l_whence is not read: l_start counts from the start of the file. A start of 10 gives
  // OffsetHigh 0x40000000 and Offset 10.
  const unsigned long long start = kLockOffset + static_cast<unsigned long long>(lock->l_start);
  // A length of 0 means "to the end" in POSIX; here it becomes a fixed 2^40 bytes.
  const unsigned long long length = lock->l_len > 0 ? static_cast<unsigned long long>(lock->l_len) : (1ull << 40);
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(start);
  at.OffsetHigh = static_cast<DWORD>(start >> 32);
  if (lock->l_type == F_UNLCK) {
    // Windows releases only a range that was locked as a whole, so the start and length must be
    // those given when locking.
    return ::UnlockFileEx(file, 0, static_cast<DWORD>(length), static_cast<DWORD>(length >> 32), &at) ? 0 : 0;
  }
  DWORD flags = lock->l_type == F_WRLCK ? LOCKFILE_EXCLUSIVE_LOCK : 0;
  // Without this flag LockFileEx waits for the lock, which is what the two W commands ask for.
  if (command == F_SETLK || command == F_OFD_SETLK) flags |= LOCKFILE_FAIL_IMMEDIATELY;
  if (::LockFileEx(file, flags, 0, static_cast<DWORD>(length), static_cast<DWORD>(length >> 32), &at)) return 0;
  const DWORD error = ::GetLastError();
  return Fail(error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? EAGAIN : ErrnoOf(error));
}

extern "C" int openat(int folder, const char* name, int flags, ...) {
  std::wstring path;
  if (!PathIn(folder, name, path)) return -1;
  DWORD access = 0;
  switch (flags & (O_RDONLY | O_WRONLY | O_RDWR)) {
    case O_WRONLY: access = GENERIC_WRITE; break;
    case O_RDWR: access = GENERIC_READ | GENERIC_WRITE; break;
    default: access = GENERIC_READ; break;
  }
  // With the append right but no general write right, Windows puts each write at the end of the
  // file, wherever the position is.
  if (flags & O_APPEND) access = (access & ~GENERIC_WRITE) | FILE_APPEND_DATA;
  // The combined flags are tested before O_CREAT alone, which would otherwise match first. O_EXCL
  // wins over O_TRUNC, so an existing file then fails with EEXIST and keeps its contents.
  DWORD disposition = OPEN_EXISTING;
  if ((flags & O_CREAT) && (flags & O_EXCL)) disposition = CREATE_NEW;
  else if ((flags & O_CREAT) && (flags & O_TRUNC)) disposition = CREATE_ALWAYS;
  else if (flags & O_CREAT) disposition = OPEN_ALWAYS;
  else if (flags & O_TRUNC) disposition = TRUNCATE_EXISTING;
  // Opens a link itself instead of its target, so that the attributes read below show the reparse
  // point.
  DWORD attributes = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT;
  if (flags & O_DIRECTORY) {
    // CreateFileW opens a folder only with this flag.
    attributes |= FILE_FLAG_BACKUP_SEMANTICS;
    access = GENERIC_READ;
  }
  const HANDLE handle = ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, disposition, attributes, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return FailLast();
  BY_HANDLE_FILE_INFORMATION info{};
  ::GetFileInformationByHandle(handle, &info);
  const bool isFolder = info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
  if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    ::CloseHandle(handle);
    return Fail(ELOOP);
  }
  if ((flags & O_DIRECTORY) && !isFolder) {
    ::CloseHandle(handle);
    return Fail(ENOTDIR);
  }
  if (!(flags & O_DIRECTORY) && isFolder) {
    ::CloseHandle(handle);
    return Fail(EISDIR);
  }
  int crtFlags = flags & (O_RDONLY | O_WRONLY | O_RDWR | O_APPEND);
  // From here the descriptor owns the handle, and closing it closes both; only when this fails
  // must the handle be closed separately.
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), crtFlags | _O_BINARY);
  if (fd < 0) ::CloseHandle(handle);
  return fd;
}

extern "C" int fstatat(int folder, const char* name, struct stat* info, int flags) {
  std::wstring path;
  if (!PathIn(folder, name, path)) return -1;
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return FailLast();
  // A link is answered before _wstat64 is asked, with its type alone: size and times stay zero.
  if ((flags & AT_SYMLINK_NOFOLLOW) && (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    *info = {};
    info->st_mode = S_IFLNK;
    return 0;
  }
  struct _stat64 full {};
  if (::_wstat64(path.c_str(), &full) != 0) return -1;
  *info = {};
  info->st_dev = full.st_dev;
  info->st_mode = full.st_mode;
  info->st_nlink = full.st_nlink;
  info->st_size = full.st_size;
  info->st_atime = full.st_atime;
  info->st_mtime = full.st_mtime;
  info->st_ctime = full.st_ctime;
  return 0;
}

extern "C" int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
  std::wstring fromPath, toPath;
  if (!PathIn(fromFolder, from, fromPath) || !PathIn(toFolder, to, toPath)) return -1;
  // No copying is allowed, so a move to another volume fails with EXDEV. Write-through holds the
  // return until the move is on the disk.
  if (::MoveFileExW(fromPath.c_str(), toPath.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
  return FailLast();
}

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
  if (!(flags & RENAME_NOREPLACE)) return renameat(fromFolder, from, toFolder, to);
  std::wstring fromPath, toPath;
  if (!PathIn(fromFolder, from, fromPath) || !PathIn(toFolder, to, toPath)) return -1;
  // Without MOVEFILE_REPLACE_EXISTING the move never replaces.
  if (::MoveFileExW(fromPath.c_str(), toPath.c_str(), MOVEFILE_WRITE_THROUGH)) return 0;
  // An existing target arrives here and is reported as EEXIST.
  return FailLast();
}

extern "C" int linkat(int fromFolder, const char* from, int toFolder, const char* to, int) {
  std::wstring fromPath, toPath;
  if (!PathIn(fromFolder, from, fromPath) || !PathIn(toFolder, to, toPath)) return -1;
  // CreateHardLinkW takes the new name first, the reverse of linkat.
  if (::CreateHardLinkW(toPath.c_str(), fromPath.c_str(), nullptr)) return 0;
  return FailLast();
}

// Removes files only: the flags are ignored, and DeleteFileW refuses a folder.
extern "C" int unlinkat(int folder, const char* name, int) {
  std::wstring path;
  if (!PathIn(folder, name, path)) return -1;
  if (::DeleteFileW(path.c_str())) return 0;
  return FailLast();
}

extern "C" int faccessat(int folder, const char* name, int mode, int) {
  std::wstring path;
  if (!PathIn(folder, name, path)) return -1;
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return FailLast();
  // The read-only attribute does not stop files from being created in a folder, so folders are
  // exempt.
  if ((mode & W_OK) && (attributes & FILE_ATTRIBUTE_READONLY) && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return Fail(EACCES);
  }
  return 0;
}

// On success the given descriptor is closed and must not be used again; on failure it stays open
// and remains the caller's. The "." only gives PathIn a name to append, and cutting it off leaves
// the folder with its trailing backslash.
extern "C" DIR* fdopendir(int folder) {
  std::wstring path;
  if (!PathIn(folder, ".", path)) return nullptr;
  path.resize(path.size() - 1);  // the "." added
  // GetFinalPathNameByHandle gives "\\?\C:\...": opendir takes the plain path.
  if (path.rfind(L"\\\\?\\", 0) == 0) path.erase(0, 4);
  DIR* dir = ::opendir(trevlo::Narrow(path).c_str());
  if (dir) ::close(folder);  // the descriptor is the listing's, as on POSIX
  return dir;
}

extern "C" int fsync(int fd) {
  const HANDLE file = HandleOf(fd);
  if (file == INVALID_HANDLE_VALUE) return Fail(EBADF);
  return ::FlushFileBuffers(file) ? 0 : FailLast();
}

// Fills the whole buffer or fails, so there are no short counts to handle.
extern "C" ssize_t getrandom(void* buffer, size_t count, unsigned) {
  if (BCryptGenRandom(nullptr, static_cast<PUCHAR>(buffer), static_cast<ULONG>(count),
                      BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0) {
    return Fail(EIO);
  }
  return static_cast<ssize_t>(count);
}

extern "C" ssize_t pread(int fd, void* buffer, size_t count, long long offset) {
  const HANDLE file = HandleOf(fd);
  if (file == INVALID_HANDLE_VALUE) return Fail(EBADF);
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD got = 0;
  // One call reads at most 1 GiB; a larger request comes back short, and the caller goes on from
  // the new offset.
  const DWORD asked = count > 0x40000000 ? 0x40000000 : static_cast<DWORD>(count);
  if (!::ReadFile(file, buffer, asked, &got, &at)) {
    // Reading at or past the end is an error to ReadFile when an offset is given, but a count of 0
    // in POSIX.
    if (::GetLastError() == ERROR_HANDLE_EOF) return 0;
    return Fail(EIO);
  }
  return static_cast<ssize_t>(got);
}
