// Writes the copy of the firmware facts (FirmwareCopy.h): the kernel's SMBIOS
// entry point and table and its dmi/id values, read below a root folder, into
// a destination folder that the readers may read.
//
// The destination's parent must exist; the folder itself is made when missing
// and must be a real folder owned by this process's user (a link or someone
// else's folder is refused). Each file is written under a fresh unpredictable
// name, flushed to disk and renamed over the old one, so a reader sees the
// previous copy or the new one, never a part. A value the kernel does not have
// (any more) is removed from the copy; one the kernel has but that cannot be
// read keeps its previous copy and is reported.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace trevlo {

struct CFirmwareCopyRequest {
  std::string root = "/";   // where the kernel's files are; ends in a separator
  std::string destination;  // the copy's folder
  // Without a group the folder is 0755 and the files 0644; with one they
  // belong to it and are 0750 and 0640.
  std::optional<gid_t> group;
};

struct CFirmwareCopyResult {
  bool table = false;               // the entry point and the table were copied
  std::vector<std::string> values;  // the dmi/id values copied
  std::vector<std::string> errors;  // each failure, a sentence with its path and cause
  bool Succeeded() const { return errors.empty(); }
};

CFirmwareCopyResult WriteFirmwareCopy(const CFirmwareCopyRequest& request);

}  // namespace trevlo
