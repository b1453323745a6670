// The logical drives and the software scan: every drive is recorded with its
// kind, sizes and volume data; the fixed ones are walked and each file is
// matched against the catalog.
#pragma once

#include <functional>
#include <string>

#include "agent/Probes.h"
#include "platform/Drives.h"

namespace trevlo {

class CDriveScanner final : public IDriveScanner {
 public:
  // versionText: the version text of a found file ("N/A" when it has none).
  CDriveScanner(IDriveSource& drives, std::function<std::string(const std::string&)> versionText);

  void ScanLogicalDrives(CScanContext& context) override;

  // The recursive walk of one folder (ending in the drive's separator).
  void SearchFolder(CScanContext& context, const std::string& folder);

 private:
  CLogicalDrive DriveOf(CScanContext& context, const std::string& root);

  IDriveSource& m_drives;
  std::function<std::string(const std::string&)> m_versionText;
  int32_t m_files = 0;  // files visited on the drive being searched
};

}  // namespace trevlo
