#include "TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace trevlo {

namespace {

constexpr size_t kChunk = 64 * 1024;

// Takes a whole-file lock without waiting. A file system that has no locks
// at all is used unlocked rather than not at all.
bool LockWholeFile(int fd, short type, int& error) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return true;
  error = errno;
  return error == ENOLCK || error == EINVAL || error == EOPNOTSUPP;
}

CFileException LockFailure(int error, const std::string& path) {
  if (error == EAGAIN || error == EACCES)
    return CFileException(CFileException::sharingViolation, error, path);
  return CFileException::FromErrno(error, path);
}

void Report(CFileException* out, CFileException error) {
  if (out) *out = std::move(error);
}

void AppendWithCrLf(std::string& buffer, std::string_view text) {
  for (char c : text) {
    if (c == '\n') buffer += '\r';
    buffer += c;
  }
}

void WriteAll(int fd, const std::string& data, const std::string& path) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw CFileException::FromErrno(errno, path);
    }
    done += static_cast<size_t>(n);
  }
}

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// The store's folders are shared by every user's agent, so a file written
// there is opened only as itself: never through a link (O_NOFOLLOW), never
// a device or pipe that could block or divert it (O_NONBLOCK, then a
// regular-file check).
constexpr int kSharedOpen = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

int OpenShared(const std::string& path, int flags, mode_t mode = 0) {
  const int fd = ::open(path.c_str(), flags | kSharedOpen, mode);
  if (fd < 0) return fd;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

// Files the store makes are readable and writable by the file's group
// whatever the umask: in a shared installation (setgid folders) that group
// is the installation's, and every member's agent must be able to replace or
// append to what another member's agent wrote. The other bits stay as the
// umask made them.
void GiveGroupAccess(int fd, mode_t mode) { ::fchmod(fd, (mode & 0777) | S_IRGRP | S_IWGRP); }

void GiveGroupAccess(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) == 0) GiveGroupAccess(fd, info.st_mode);
}

}  // namespace

// ---------------------------------------------------------------- reader

CTextFileReader::~CTextFileReader() { Close(); }

bool CTextFileReader::Open(const std::string& path, CFileException* error, UnendedLastLine unended) {
  Close();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    Report(error, CFileException::FromErrno(errno, path));
    return false;
  }
  int lockError = 0;
  if (!LockWholeFile(fd, F_RDLCK, lockError)) {
    ::close(fd);
    Report(error, LockFailure(lockError, path));
    return false;
  }
  m_fd = fd;
  m_path = path;
  m_buffer.clear();
  m_pos = 0;
  m_scan = 0;
  m_eof = false;
  m_unended = unended;
  return true;
}

// Reads the next block onto the end of the buffer. What was already taken is
// dropped only once it is the larger part, so each byte is moved a bounded
// number of times and reading stays linear in the file's size.
bool CTextFileReader::Fill() {
  if (m_eof) return false;
  if (m_pos > 0 && m_pos >= m_buffer.size() - m_pos) {
    m_buffer.erase(0, m_pos);
    m_scan -= m_pos;
    m_pos = 0;
  }
  const size_t used = m_buffer.size();
  m_buffer.resize(used + kChunk);
  ssize_t n;
  do {
    n = ::read(m_fd, m_buffer.data() + used, kChunk);
  } while (n < 0 && errno == EINTR);
  const int readError = errno;
  m_buffer.resize(used + static_cast<size_t>(n > 0 ? n : 0));
  if (n < 0) throw CFileException::FromErrno(readError, m_path);
  if (n == 0) m_eof = true;
  return n > 0;
}

namespace {

CFileException LineTooLong(const std::string& path) {
  return CFileException(CFileException::invalidFile, 0, path,
                        "a line is longer than the limit of " + std::to_string(CTextFileReader::kMaxLineLength) +
                            " bytes; the file is not read");
}

}  // namespace

bool CTextFileReader::ReadString(std::string& line) {
  if (m_fd < 0) throw CFileException(CFileException::invalidFile, EBADF, m_path);
  for (;;) {
    const size_t nl = m_buffer.find('\n', m_scan);
    if (nl != std::string::npos) {
      size_t end = nl;
      if (end > m_pos && m_buffer[end - 1] == '\r') --end;
      if (end - m_pos > kMaxLineLength) throw LineTooLong(m_path);
      line.assign(m_buffer, m_pos, end - m_pos);
      m_pos = m_scan = nl + 1;
      return true;
    }
    m_scan = m_buffer.size();
    // One byte more than the limit for the carriage return of the line end.
    if (m_scan - m_pos > kMaxLineLength + 1) throw LineTooLong(m_path);
    if (!Fill()) {
      if (m_pos >= m_buffer.size() || m_unended == UnendedLastLine::Skip) {
        m_pos = m_scan = m_buffer.size();
        return false;
      }
      size_t end = m_buffer.size();
      if (end - m_pos > kMaxLineLength) throw LineTooLong(m_path);
      line.assign(m_buffer, m_pos, end - m_pos);
      m_pos = m_scan = end;
      return true;
    }
  }
}

void CTextFileReader::Close() {
  CloseFd(m_fd);
  m_buffer.clear();
  m_pos = 0;
  m_scan = 0;
}

// ---------------------------------------------------------------- writer

CTextFileWriter::~CTextFileWriter() { Abort(); }

bool CTextFileWriter::Open(const std::string& path, CFileException* error) {
  Abort();
  // Claim the target first: the lock is what keeps a second writer and any
  // reader away while the new text is prepared.
  int lockFd = OpenShared(path, O_WRONLY);
  if (lockFd < 0 && errno == ENOENT) return OpenNew(path, error);
  if (lockFd < 0) {
    Report(error, CFileException::FromErrno(errno, path));
    return false;
  }
  int lockError = 0;
  if (!LockWholeFile(lockFd, F_WRLCK, lockError)) {
    ::close(lockFd);
    Report(error, LockFailure(lockError, path));
    return false;
  }
  // One temporary name per target: only the lock holder writes it. What a
  // crashed writer (of any user) left there is removed, and the file is made
  // anew, exclusively, so that it is this writer's own and never a link.
  const std::string tempPath = path + ".tmp";
  ::unlink(tempPath.c_str());
  const int fd = OpenShared(tempPath, O_WRONLY | O_CREAT | O_EXCL, 0666);
  if (fd >= 0) {
    // The new file takes the mode of the file it replaces.
    struct stat target {};
    if (::fstat(lockFd, &target) == 0) GiveGroupAccess(fd, target.st_mode);
  }
  if (fd < 0) {
    const int err = errno;
    ::close(lockFd);
    Report(error, CFileException::FromErrno(err, path));
    return false;
  }
  m_lockFd = lockFd;
  m_fd = fd;
  m_path = path;
  m_tempPath = tempPath;
  m_buffer.clear();
  return true;
}

// A file that is not there yet appears only whole, when Commit renames the
// new text to its name: a writer that dies first leaves nothing under it (an
// empty file there would read as a complete empty list). The temporary file
// carries the lock, on a second descriptor so that it holds past Commit's
// close until the rename is done; one that a dead writer left is taken over,
// one that a live writer holds is a sharing violation.
bool CTextFileWriter::OpenNew(const std::string& path, CFileException* error) {
  const std::string tempPath = path + ".tmp";
  int fd = OpenShared(tempPath, O_WRONLY | O_CREAT | O_EXCL, 0666);
  if (fd < 0 && errno == EEXIST) {
    fd = OpenShared(tempPath, O_WRONLY);
    // A link, a pipe or anything else that is no regular file was never a
    // writer's: it is removed, not followed, and the file made anew.
    if (fd < 0 && (errno == ELOOP || errno == EINVAL || errno == ENXIO)) {
      ::unlink(tempPath.c_str());
      fd = OpenShared(tempPath, O_WRONLY | O_CREAT | O_EXCL, 0666);
    }
  }
  if (fd < 0) {
    // A missing folder is a bad path, not a missing file.
    Report(error, errno == ENOENT ? CFileException(CFileException::badPath, ENOENT, path)
                                  : CFileException::FromErrno(errno, path));
    return false;
  }
  int lockError = 0;
  if (!LockWholeFile(fd, F_WRLCK, lockError)) {
    ::close(fd);
    Report(error, LockFailure(lockError, path));
    return false;
  }
  const int lockFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (lockFd < 0 || ::ftruncate(fd, 0) != 0) {
    const int err = errno;
    if (lockFd >= 0) ::close(lockFd);
    ::close(fd);
    Report(error, CFileException::FromErrno(err, path));
    return false;
  }
  GiveGroupAccess(fd);
  m_lockFd = lockFd;
  m_fd = fd;
  m_path = path;
  m_tempPath = tempPath;
  m_buffer.clear();
  return true;
}

void CTextFileWriter::WriteString(std::string_view text) {
  if (m_fd < 0) throw CFileException(CFileException::invalidFile, EBADF, m_path);
  AppendWithCrLf(m_buffer, text);
  if (m_buffer.size() >= kChunk) Flush();
}

void CTextFileWriter::Flush() {
  WriteAll(m_fd, m_buffer, m_path);
  m_buffer.clear();
}

void CTextFileWriter::Commit() {
  if (m_fd < 0) throw CFileException(CFileException::invalidFile, EBADF, m_path);
  Flush();
  if (::fsync(m_fd) != 0 && errno != EINVAL) throw CFileException::FromErrno(errno, m_path);
  if (::close(m_fd) != 0) {
    m_fd = -1;
    throw CFileException::FromErrno(errno, m_path);
  }
  m_fd = -1;
  if (::rename(m_tempPath.c_str(), m_path.c_str()) != 0) throw CFileException::FromErrno(errno, m_path);
  m_tempPath.clear();
  CloseFd(m_lockFd);
}

void CTextFileWriter::Abort() {
  CloseFd(m_fd);
  if (!m_tempPath.empty()) ::unlink(m_tempPath.c_str());
  m_tempPath.clear();
  CloseFd(m_lockFd);
  m_buffer.clear();
}

// ---------------------------------------------------------------- appender

CTextFileAppender::~CTextFileAppender() { Close(); }

bool CTextFileAppender::Open(const std::string& path, CFileException* error) {
  Close();
  // The import tool renames a file aside under the lock to take its lines: a
  // file locked after that is no longer the one under the name, and is let go
  // for the new one.
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (!OpenLocked(path, error)) return false;
    struct stat opened {}, named {};
    if (::fstat(m_fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
        opened.st_ino == named.st_ino) {
      CutUnendedTail();
      return true;
    }
    Close();
  }
  Report(error, CFileException(CFileException::sharingViolation, EAGAIN, path));
  return false;
}

bool CTextFileAppender::OpenLocked(const std::string& path, CFileException* error) {
  // Read as well as write: Open looks at the file's tail.
  int fd = OpenShared(path, O_RDWR | O_APPEND);
  if (fd < 0 && errno == ENOENT) {
    fd = OpenShared(path, O_RDWR | O_APPEND | O_CREAT | O_EXCL, 0666);
    if (fd >= 0) GiveGroupAccess(fd);
    // Another writer made it first.
    else if (errno == EEXIST) fd = OpenShared(path, O_RDWR | O_APPEND);
  }
  if (fd < 0) {
    const int err = errno;
    Report(error, err == ENOENT ? CFileException(CFileException::badPath, err, path)
                                : CFileException::FromErrno(err, path));
    return false;
  }
  int lockError = 0;
  if (!LockWholeFile(fd, F_WRLCK, lockError)) {
    ::close(fd);
    Report(error, LockFailure(lockError, path));
    return false;
  }
  m_fd = fd;
  m_path = path;
  return true;
}

void CTextFileAppender::WriteString(std::string_view text) {
  if (m_fd < 0) throw CFileException(CFileException::invalidFile, EBADF, m_path);
  std::string data;
  AppendWithCrLf(data, text);
  // The lock keeps every other writer away, so the size now is where this
  // text starts.
  struct stat before {};
  if (::fstat(m_fd, &before) != 0) throw CFileException::FromErrno(errno, m_path);
  try {
    WriteAll(m_fd, data, m_path);
  } catch (const CFileException&) {
    // Should even this fail, the part written has no line end: readers skip
    // it and the next Open cuts it off.
    (void)!::ftruncate(m_fd, before.st_size);
    throw;
  }
}

// Cuts the file back to just after its last line feed. Only a writer killed
// part way leaves such a tail; readers never take it as a line.
void CTextFileAppender::CutUnendedTail() {
  struct stat info {};
  if (::fstat(m_fd, &info) != 0 || info.st_size == 0) return;
  off_t end = info.st_size;
  char block[4096];
  while (end > 0) {
    const off_t start = end > static_cast<off_t>(sizeof block) ? end - static_cast<off_t>(sizeof block) : 0;
    const ssize_t n = ::pread(m_fd, block, static_cast<size_t>(end - start), start);
    if (n != end - start) return;  // unreadable: left as it is
    for (ssize_t i = n; i > 0; --i) {
      if (block[i - 1] == '\n') {
        if (start + i != info.st_size) (void)!::ftruncate(m_fd, start + i);
        return;
      }
    }
    end = start;
  }
  (void)!::ftruncate(m_fd, 0);  // no line at all, only a cut one
}

void CTextFileAppender::Close() { CloseFd(m_fd); }

bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

}  // namespace trevlo
