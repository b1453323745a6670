/*
 * Opens each file just long enough to queue its read, then closes it; the pages read stay in the
 * cache.
 */
#include "Prefetch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trevlo {

void Prefetch(const std::vector<CTreePath>& paths) {
  for (const CTreePath& path : paths) {
    const int fd = OpenTreeFile(path, O_RDONLY);
    if (fd < 0) continue;
    struct stat info {};
    // A length of 0 means up to the end of the file.
    if (::fstat(fd, &info) == 0 && info.st_size > 0) ::posix_fadvise(fd, 0, 0, POSIX_FADV_WILLNEED);
    ::close(fd);
  }
}

}  // namespace trevlo
