/*
 * Plays the part of a drive source from a list of described drives. Queries look a drive up by its
 * exact root, and folder listings are redirected to the local folder that stands for it. Volume,
 * space and folder requests are recorded in m_touched; the other queries leave no entry.
 */
#include "platform/testing/FixtureDrives.h"

#include "platform/linux/Drives.h"

namespace trevlo {

const CFixtureDrive* CFixtureDrives::Find(const std::string& root) {
  for (const CFixtureDrive& drive : m_drives)
    if (drive.root == root) return &drive;
  return nullptr;
}

std::optional<std::vector<std::string>> CFixtureDrives::DriveRoots() {
  // Having no drives is answered as a failed query, not as an empty list.
  if (m_drives.empty()) return std::nullopt;
  std::vector<std::string> roots;
  for (const CFixtureDrive& drive : m_drives) roots.push_back(drive.root);
  return roots;
}

DriveKind CFixtureDrives::KindOf(const std::string& root) {
  const CFixtureDrive* drive = Find(root);
  return drive ? drive->kind : DriveKind::Unknown;
}

bool CFixtureDrives::VolumeInformation(const std::string& root, std::string& volume, std::string& fileSystem) {
  // Recorded before the lookup, so requests for unknown roots and unreadable volumes count as
  // well.
  m_touched.push_back("volume " + root);
  const CFixtureDrive* drive = Find(root);
  if (!drive || !drive->volumeReadable) return false;
  volume = drive->volume;
  fileSystem = drive->fileSystem;
  return true;
}

std::optional<CDriveSpace> CFixtureDrives::Space(const std::string& root) {
  m_touched.push_back("space " + root);
  const CFixtureDrive* drive = Find(root);
  return drive ? drive->space : std::nullopt;
}

std::optional<std::string> CFixtureDrives::NetworkName(const std::string& root) {
  const CFixtureDrive* drive = Find(root);
  return drive ? drive->networkName : std::nullopt;
}

bool CFixtureDrives::ListFolder(const std::string& folder, const std::function<void(const IFolderEntry&)>& visit) {
  m_touched.push_back("list " + folder);
  for (const CFixtureDrive& drive : m_drives) {
    // The first drive that has a local folder and whose root begins the path is taken.
    if (drive.folder.empty() || folder.rfind(drive.root, 0) != 0) continue;
    std::string local = drive.folder;
    if (local.back() != '/') local += '/';
    // With root "C:\" on folder "/tmp/c", the path "C:\WINNT\" becomes "/tmp/c/WINNT/".
    for (char c : folder.substr(drive.root.size())) local += c == m_separator ? '/' : c;
    return ListLocalFolder(local, visit);
  }
  return false;
}

}  // namespace trevlo
