// Linux drives: the mount table (proc/self/mountinfo, read through a root
// folder) with sizes from statvfs. A drive is a mount point; kernel and
// pseudo file systems are not drives, what is mounted below /proc or /sys
// belongs to the system, not to the user, and a mount that shows a file
// system (or a folder of it) that another drive already shows is none.
#pragma once

#include <map>

#include "platform/Drives.h"
#include "platform/linux/Facts.h"

namespace trevlo {

// Sizes of a mounted file system (statvfs); an interface so that tests can
// give fixed ones.
class IFileSystemSpace {
 public:
  virtual ~IFileSystemSpace() = default;
  virtual std::optional<CDriveSpace> Space(const std::string& mountPoint) = 0;
};

class CStatvfsSpace final : public IFileSystemSpace {
 public:
  std::optional<CDriveSpace> Space(const std::string& mountPoint) override;
};

// One mount of the table.
struct CMount {
  std::string mountPoint;  // with its trailing separator
  std::string root;        // the folder of the file system it shows ("/" for all of it)
  std::string fileSystem;
  std::string source;
  unsigned major = 0, minor = 0;
};

class CLinuxDrives final : public IDriveSource {
 public:
  CLinuxDrives(const CLinuxFacts& facts, IFileSystemSpace& space);

  std::optional<std::vector<std::string>> DriveRoots() override;
  DriveKind KindOf(const std::string& root) override;
  bool VolumeInformation(const std::string& root, std::string& volume, std::string& fileSystem) override;
  std::optional<CDriveSpace> Space(const std::string& root) override;
  std::optional<std::string> NetworkName(const std::string& root) override;
  bool ListFolder(const std::string& folder, const std::function<void(const IFolderEntry&)>& visit) override;
  char Separator() const override { return '/'; }

 private:
  bool Load();
  const CMount* MountAt(const std::string& root);
  bool IsRemovableDevice(const CMount& mount) const;

  const CLinuxFacts& m_facts;
  IFileSystemSpace& m_space;
  bool m_loaded = false;
  std::vector<CMount> m_drives;
};

// Lists one folder of the live file system (used by the Linux drives and by
// fixtures that stand a folder for a drive).
bool ListLocalFolder(const std::string& folder, const std::function<void(const IFolderEntry&)>& visit);

}  // namespace trevlo
