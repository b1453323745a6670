// What identifies one version of a file of the CSV tree: agents replace a
// file by renaming a new one over it, so a file that was replaced has another
// inode, and one that was appended to has another size and time.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

namespace trevlo {

struct CFileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  int64_t modifiedNs = 0;
  int64_t changedNs = 0;
  bool operator==(const CFileStamp&) const = default;
};

// The stamp of the regular file at path (a link is not followed); nothing
// when there is no such file.
std::optional<CFileStamp> StampOf(const std::string& path);

// Removes the file at path only when it is still the version of the stamp.
// The check and the removal are made under the store's write lock on that
// file, so no writer replaces or appends to it in between. False when the
// file was kept (changed, held by a writer, or gone).
bool RemoveIfUnchanged(const std::string& path, const CFileStamp& stamp);

}  // namespace trevlo
