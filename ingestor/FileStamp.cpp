/*
 * Tells versions of a file apart by device, inode, size and times, and holds a lock through an
 * open descriptor. The stamp of a locked file is read from that descriptor, so it describes the
 * locked file even if its path now names another.
 */
#include "FileStamp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trevlo {

namespace {

CFileStamp StampOf(const struct stat& info) {
  CFileStamp stamp;
  stamp.device = info.st_dev;
  stamp.inode = info.st_ino;
  stamp.size = info.st_size;
#if defined(_WIN32)
  // Windows' C library gives whole seconds.
  stamp.modifiedNs = int64_t{info.st_mtime} * 1000000000;
  stamp.changedNs = int64_t{info.st_ctime} * 1000000000;
#else
  // Widened before multiplying: 2 s and 5 ns give 2000000005.
  stamp.modifiedNs = int64_t{info.st_mtim.tv_sec} * 1000000000 + info.st_mtim.tv_nsec;
  stamp.changedNs = int64_t{info.st_ctim.tv_sec} * 1000000000 + info.st_ctim.tv_nsec;
#endif
  return stamp;
}

}  // namespace

std::optional<CFileStamp> StampOf(const CTreePath& path) {
  const auto info = StatTreeEntry(path);
  if (!info || !S_ISREG(info->st_mode)) return std::nullopt;
  return StampOf(*info);
}

bool CFileLock::Lock(const CTreePath& path, bool exclusive) {
  Release();
  // A write lock needs a descriptor open for writing.
  const int fd = OpenTreeFile(path, exclusive ? O_RDWR : O_RDONLY);
  if (fd < 0) return false;
  struct flock lock {};
  lock.l_type = exclusive ? F_WRLCK : F_RDLCK;
  lock.l_whence = SEEK_SET;
  if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
    ::close(fd);
    return false;
  }
  m_fd = fd;
  return true;
}

CFileStamp CFileLock::Stamp() const {
  struct stat info {};
  if (m_fd < 0 || ::fstat(m_fd, &info) != 0) return CFileStamp();
  return StampOf(info);
}

void CFileLock::Adopt(int fd) {
  // Closes the descriptor held so far, so fd must be a different one.
  Release();
  m_fd = fd;
}

void CFileLock::Release() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

}  // namespace trevlo
