// One version of a file of the CSV tree, and the store's lock on it. Agents
// replace a file by renaming a new one over it, so a file that was replaced
// has another inode, and one that was appended to another size and time.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/TreePath.h"

namespace trevlo {

struct CFileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  int64_t modifiedNs = 0;
  int64_t changedNs = 0;
  bool operator==(const CFileStamp&) const = default;
};

// The stamp of the regular file at path (opened as the tree's rules say, a
// link is not followed); nothing when there is no such file.
std::optional<CFileStamp> StampOf(const CTreePath& path);

// The store's lock on one regular file (a link is not followed), shared as
// its readers take it or exclusive as its writers do, held until Release or
// destruction. It never waits.
class CFileLock {
 public:
  CFileLock() = default;
  CFileLock(const CFileLock&) = delete;
  CFileLock& operator=(const CFileLock&) = delete;
  ~CFileLock() { Release(); }

  // False when the file is missing, no regular file, or held by another.
  bool Lock(const CTreePath& path, bool exclusive);
  // Takes over an open file whose lock the caller took.
  void Adopt(int fd);
  int Fd() const { return m_fd; }
  // The version locked; only while locked.
  CFileStamp Stamp() const;
  void Release();

 private:
  int m_fd = -1;
};

}  // namespace trevlo
