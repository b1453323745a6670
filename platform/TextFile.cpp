#include "TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace trevlo {

namespace {

constexpr size_t kChunk = 64 * 1024;

#if defined(_WIN32)
// Windows replaces no file that is open, so a writer cannot hold its lock on
// the file it replaces (nor a reader on the file it reads while a writer
// waits to replace it): every lock of a file is held on "<name>.lock" beside
// it instead, made by the first writer or appender and never removed (a
// removal would race with the next one who locks it).
constexpr bool kLockBeside = true;
#else
constexpr bool kLockBeside = false;
#endif
constexpr std::string_view kLockSuffix = ".lock";

// The lock file of name in folder, read and write; made when create. -1 with
// the error (fileNotFound when it is missing and not made).
int OpenLockBeside(int folder, const CTreePath& path, bool create, CFileException& error) {
  const std::string lockName = path.Name() + std::string(kLockSuffix);
  const CTreePath shown = path.Sibling(lockName);
  int fd = OpenInFolder(folder, lockName, shown, O_RDWR, 0, &error);
  if (fd < 0 && create && error.m_cause == CFileException::fileNotFound) {
    fd = OpenInFolder(folder, lockName, shown, O_RDWR | O_CREAT, 0666, &error);
  }
  return fd;
}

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

bool CTextFileReader::Open(const CTreePath& path, CFileException* error, UnendedLastLine unended) {
  Close();
  int fd;
  if (path.IsPlain()) {
    fd = ::open(path.Full().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      Report(error, CFileException::FromErrno(errno, path.Full()));
      return false;
    }
  } else {
    CFileException openError;
    fd = OpenTreeFile(path, O_RDONLY, 0, &openError);
    if (fd < 0) {
      // For a reader, a file whose folder is missing is just not there.
      if (openError.m_cause == CFileException::badPath && openError.m_lOsError == ENOENT)
        openError = CFileException(CFileException::fileNotFound, ENOENT, path.Full());
      Report(error, std::move(openError));
      return false;
    }
  }
  // Beside the file, a lock file that no writer made yet is not waited for.
  int lockFd = fd;
  if (kLockBeside) {
    CTreeFolder folder;
    CFileException lockOpenError;
    lockFd = folder.OpenParentOf(path) ? OpenLockBeside(folder.Fd(), path, false, lockOpenError) : -1;
  }
  int lockError = 0;
  if (lockFd >= 0 && !LockWholeFile(lockFd, F_RDLCK, lockError)) {
    if (lockFd != fd) ::close(lockFd);
    ::close(fd);
    Report(error, LockFailure(lockError, path.Full()));
    return false;
  }
  m_fd = fd;
  m_lockFd = lockFd != fd ? lockFd : -1;
  m_path = path.Full();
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

std::string_view CTextFileReader::Peek(size_t count) {
  if (m_fd < 0) throw CFileException(CFileException::invalidFile, EBADF, m_path);
  while (m_buffer.size() - m_pos < count && Fill()) {
  }
  return std::string_view(m_buffer).substr(m_pos, count);
}

std::string CTextFileReader::ReadRest(size_t limit) {
  if (m_fd < 0) throw CFileException(CFileException::invalidFile, EBADF, m_path);
  while (m_buffer.size() - m_pos <= limit && Fill()) {
  }
  if (m_buffer.size() - m_pos > limit)
    throw CFileException(CFileException::invalidFile, 0, m_path,
                         "the file is larger than the limit of " + std::to_string(limit) + " bytes; it is not read");
  std::string rest = m_buffer.substr(m_pos);
  m_pos = m_scan = m_buffer.size();
  return rest;
}

void CTextFileReader::Close() {
  CloseFd(m_fd);
  CloseFd(m_lockFd);
  m_buffer.clear();
  m_pos = 0;
  m_scan = 0;
}

// ---------------------------------------------------------------- writer

CTextFileWriter::~CTextFileWriter() { Abort(); }

bool CTextFileWriter::Open(const CTreePath& path, CFileException* error) {
  Abort();
  CTreeFolder folder;
  if (!folder.OpenParentOf(path, error)) return false;
  const std::string name = path.Name();
  // Claim the target first: the lock is what keeps a second writer and any
  // reader away while the new text is prepared. A missing target is not
  // made here: it appears only whole, at Commit.
  CFileException openError;
  int lockFd = kLockBeside ? OpenLockBeside(folder.Fd(), path, true, openError)
                           : OpenInFolder(folder.Fd(), name, path, O_WRONLY, 0, &openError);
  if (lockFd < 0 && (kLockBeside || openError.m_cause != CFileException::fileNotFound)) {
    Report(error, openError);
    return false;
  }
  if (lockFd >= 0) {
    int lockError = 0;
    if (!LockWholeFile(lockFd, F_WRLCK, lockError)) {
      ::close(lockFd);
      Report(error, LockFailure(lockError, path.Full()));
      return false;
    }
  }
  std::string tempName;
  const int fd = CreateTemporaryBeside(folder.Fd(), name, 0666, tempName);
  if (fd < 0) {
    const int err = errno;
    if (lockFd >= 0) ::close(lockFd);
    Report(error, CFileException::FromErrno(err, path.Full()));
    return false;
  }
  // The new file takes the mode of the file it replaces.
  struct stat target {};
  if (lockFd >= 0 && ::fstat(lockFd, &target) == 0) GiveGroupAccess(fd, target.st_mode);
  else GiveGroupAccess(fd);
  m_folderFd = ::dup(folder.Fd());
  m_lockFd = lockFd;
  m_fd = fd;
  m_path = path.Full();
  m_name = name;
  m_tempName = tempName;
  m_buffer.clear();
  if (m_folderFd < 0) {
    const int err = errno;
    Abort();
    Report(error, CFileException::FromErrno(err, path.Full()));
    return false;
  }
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
  Publish();
  m_tempName.clear();
  Abort();
}

// Gives the temporary file the target's name. A target that was missing at
// Open gets it only if it is still missing (renameat2 with RENAME_NOREPLACE;
// link() where the file system has no such rename, which never replaces
// either); one that another writer made meanwhile is locked as at Open and
// then replaced.
void CTextFileWriter::Publish() {
  const char* temp = m_tempName.c_str();
  const char* name = m_name.c_str();
  if (m_lockFd < 0) {
    const int err = RenameNoReplace(m_folderFd, temp, m_folderFd, name);
    if (err == 0) return;
    if (err != EEXIST) throw CFileException::FromErrno(err, m_path);
    CFileException openError;
    m_lockFd = OpenInFolder(m_folderFd, m_name, CTreePath(m_path), O_WRONLY, 0, &openError);
    if (m_lockFd < 0) throw openError;
    int lockError = 0;
    if (!LockWholeFile(m_lockFd, F_WRLCK, lockError)) throw LockFailure(lockError, m_path);
  }
  if (::renameat(m_folderFd, temp, m_folderFd, name) != 0) throw CFileException::FromErrno(errno, m_path);
}

void CTextFileWriter::Abort() {
  CloseFd(m_fd);
  if (!m_tempName.empty() && m_folderFd >= 0) ::unlinkat(m_folderFd, m_tempName.c_str(), 0);
  m_tempName.clear();
  CloseFd(m_lockFd);
  CloseFd(m_folderFd);
  m_buffer.clear();
}

// ---------------------------------------------------------------- appender

CTextFileAppender::~CTextFileAppender() { Close(); }

bool CTextFileAppender::Open(const CTreePath& path, CFileException* error) {
  Close();
  CTreeFolder folder;
  if (!folder.OpenParentOf(path, error)) return false;
  const std::string name = path.Name();
  // The import tool renames a file aside under the lock to take its lines: a
  // file locked after that is no longer the one under the name, and is let go
  // for the new one.
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (!OpenLocked(folder.Fd(), path, error)) return false;
    // A lock beside the file is taken before the file is opened by its name.
    struct stat opened {}, named {};
    if (kLockBeside ||
        (::fstat(m_fd, &opened) == 0 && ::fstatat(folder.Fd(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino)) {
      CutUnendedTail();
      return true;
    }
    Close();
  }
  Report(error, CFileException(CFileException::sharingViolation, EAGAIN, path.Full()));
  return false;
}

bool CTextFileAppender::OpenLocked(int folder, const CTreePath& path, CFileException* error) {
  const std::string name = path.Name();
  CFileException openError;
  int lockFd = -1;
  if (kLockBeside) {
    lockFd = OpenLockBeside(folder, path, true, openError);
    int lockError = 0;
    if (lockFd < 0 || !LockWholeFile(lockFd, F_WRLCK, lockError)) {
      if (lockFd >= 0) ::close(lockFd);
      Report(error, lockFd < 0 ? openError : LockFailure(lockError, path.Full()));
      return false;
    }
  }
  // Read as well as write: Open looks at the file's tail.
  int fd = OpenInFolder(folder, name, path, O_RDWR | O_APPEND, 0, &openError);
  if (fd < 0 && openError.m_cause == CFileException::fileNotFound) {
    fd = OpenInFolder(folder, name, path, O_RDWR | O_APPEND | O_CREAT | O_EXCL, 0666, &openError);
    if (fd >= 0) GiveGroupAccess(fd);
    // Another writer made it first.
    else if (errno == EEXIST) fd = OpenInFolder(folder, name, path, O_RDWR | O_APPEND, 0, &openError);
  }
  if (fd < 0) {
    if (lockFd >= 0) ::close(lockFd);
    Report(error, openError);
    return false;
  }
  int lockError = 0;
  if (!kLockBeside && !LockWholeFile(fd, F_WRLCK, lockError)) {
    ::close(fd);
    Report(error, LockFailure(lockError, path.Full()));
    return false;
  }
  m_fd = fd;
  m_lockFd = lockFd;
  m_path = path.Full();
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

void CTextFileAppender::Close() {
  CloseFd(m_fd);
  CloseFd(m_lockFd);
}

bool RemoveFile(const CTreePath& path) { return RemoveTreeFile(path); }

}  // namespace trevlo
