// Asks the kernel to read files into the page cache ahead of their use: a
// batch of small files on the disk is read much faster when all of its reads
// are queued at once than one file after the other.
#pragma once

#include <vector>

#include "platform/TreePath.h"

namespace trevlo {

// Only a hint: a file that is missing, no regular file or a link (or in a
// folder that is one) is left alone, and nothing is reported.
void Prefetch(const std::vector<CTreePath>& paths);

}  // namespace trevlo
