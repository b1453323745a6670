/*
 * Serves bounded reads from a buffer or a regular file, checking each range against the size
 * before copying anything. A file source needs a successful Open first, and a failed Open leaves
 * it closed, so its reads fail. The size is taken once, at opening.
 */
#include "ByteSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace trevlo {

namespace {

bool InRange(uint64_t size, uint64_t offset, size_t length) {
  // Subtracts because offset + length could wrap. The offset test comes first so that size -
  // offset cannot: size 10, offset 8, length 3 gives 3 <= 2, false.
  return offset <= size && length <= size - offset;
}

}  // namespace

bool CMemoryByteSource::Read(uint64_t offset, std::span<uint8_t> out) const {
  if (!InRange(m_bytes.size(), offset, out.size())) return false;
  // An empty span may hold a null pointer, which memcpy must not get even for zero bytes.
  if (!out.empty()) std::memcpy(out.data(), m_bytes.data() + offset, out.size());
  return true;
}

CFileByteSource::~CFileByteSource() {
  if (m_fd >= 0) ::close(m_fd);
}

bool CFileByteSource::Open(const std::string& path) {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  m_size = 0;
  // Non-blocking, so that opening a named pipe does not wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return false;
  }
  m_fd = fd;
  m_size = static_cast<uint64_t>(info.st_size);
  return true;
}

bool CFileByteSource::Read(uint64_t offset, std::span<uint8_t> out) const {
  if (m_fd < 0 || !InRange(m_size, offset, out.size())) return false;
  size_t done = 0;
  while (done < out.size()) {
    const ssize_t got =
        ::pread(m_fd, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
    // A signal interrupted the call before any byte arrived; done is unchanged, so the same piece
    // is asked for again.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;  // an error, or the file became shorter
    done += static_cast<size_t>(got);
  }
  return true;
}

}  // namespace trevlo
