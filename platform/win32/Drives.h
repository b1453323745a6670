// The logical drives of a Win32 system: the drive letters, their kinds, volume
// information and space, and the walk through their folders with the wide
// find functions. A reparse point (a link or a junction, which may lead to
// another volume) is neither a folder nor a file of the drive.
#pragma once

#include "platform/Drives.h"

namespace trevlo {

class CWin32Drives final : public IDriveSource {
 public:
  std::optional<std::vector<std::string>> DriveRoots() override;
  DriveKind KindOf(const std::string& root) override;
  bool VolumeInformation(const std::string& root, std::string& volume, std::string& fileSystem) override;
  std::optional<CDriveSpace> Space(const std::string& root) override;
  std::optional<std::string> NetworkName(const std::string& root) override;
  bool ListFolder(const std::string& folder, const std::function<void(const IFolderEntry&)>& visit) override;
  char Separator() const override { return '\\'; }
};

}  // namespace trevlo
