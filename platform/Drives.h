// The computer's logical drives and the walk through their folders, as the
// software scan needs them. On the Windows family a drive is a letter; on
// Linux it is a mount point.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace trevlo {

enum class DriveKind { Unknown, Removable, Fixed, Remote, CdRom, RamDisk };

struct CDriveSpace {
  uint64_t totalBytes = 0;
  uint64_t freeBytes = 0;
};

// One entry of a folder. The size costs a system call on some systems, so it
// is asked for only when needed.
class IFolderEntry {
 public:
  virtual ~IFolderEntry() = default;
  virtual const std::string& Name() const = 0;
  virtual bool IsFolder() const = 0;
  virtual bool IsFile() const = 0;
  // The file's length; nothing when it cannot be read.
  virtual std::optional<uint64_t> Size() const = 0;
};

class IDriveSource {
 public:
  virtual ~IDriveSource() = default;
  // The roots of the present drives in their order ("C:\", "/home/"); nothing
  // when the list cannot be read.
  virtual std::optional<std::vector<std::string>> DriveRoots() = 0;
  virtual DriveKind KindOf(const std::string& root) = 0;
  // Volume name and file system; false when they cannot be read.
  virtual bool VolumeInformation(const std::string& root, std::string& volume, std::string& fileSystem) = 0;
  virtual std::optional<CDriveSpace> Space(const std::string& root) = 0;
  // What a network drive is connected to; nothing when it cannot be read.
  virtual std::optional<std::string> NetworkName(const std::string& root) = 0;
  // Calls visit for every entry of folder (a path ending in the drive's
  // separator), "." and ".." left out, in the order the file system gives
  // them; false when the folder cannot be listed. Symbolic links are neither
  // folders nor files, and a folder where another mount begins (another file
  // system, or a bind mount of this one) is not a folder of this drive.
  virtual bool ListFolder(const std::string& folder, const std::function<void(const IFolderEntry&)>& visit) = 0;
  // The separator of this system's paths.
  virtual char Separator() const = 0;
};

}  // namespace trevlo
