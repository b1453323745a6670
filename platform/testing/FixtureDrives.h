// Drives described by a test: letters with their kinds and volume data, each
// fixed drive standing on a local folder whose tree is its contents. The
// walk gives paths of the drive's own form ("C:\WINNT\").
#pragma once

#include <vector>

#include "platform/Drives.h"

namespace trevlo {

struct CFixtureDrive {
  std::string root;  // "C:\"
  DriveKind kind = DriveKind::Fixed;
  bool volumeReadable = true;
  std::string volume, fileSystem;
  std::optional<CDriveSpace> space;
  std::optional<std::string> networkName;
  std::string folder;  // the local folder that holds the drive's contents, or empty
};

class CFixtureDrives final : public IDriveSource {
 public:
  explicit CFixtureDrives(std::vector<CFixtureDrive> drives, char separator = '\\')
      : m_drives(std::move(drives)), m_separator(separator) {}

  std::optional<std::vector<std::string>> DriveRoots() override;
  DriveKind KindOf(const std::string& root) override;
  bool VolumeInformation(const std::string& root, std::string& volume, std::string& fileSystem) override;
  std::optional<CDriveSpace> Space(const std::string& root) override;
  std::optional<std::string> NetworkName(const std::string& root) override;
  bool ListFolder(const std::string& folder, const std::function<void(const IFolderEntry&)>& visit) override;
  char Separator() const override { return m_separator; }

  // Every folder and drive that anything asked about, for tests that check
  // what was never touched.
  const std::vector<std::string>& Touched() const { return m_touched; }

 private:
  const CFixtureDrive* Find(const std::string& root);

  std::vector<CFixtureDrive> m_drives;
  char m_separator;
  std::vector<std::string> m_touched;
};

}  // namespace trevlo
