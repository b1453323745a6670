/*
 * Records the logical drives and matches the files of fixed drives against the software catalog.
 * ScanLogicalDrives calls DriveOf for each root, and DriveOf runs SearchFolder before it fills in
 * the drive, because the file count is part of the record. SearchFolder calls itself for
 * subfolders and appends matches to the computer's Results; m_files carries the count through the
 * recursion.
 */
#include "DriveScanner.h"

#include "agent/AgentStatusDlg.h"

namespace trevlo {

namespace {

const char* TypeText(DriveKind kind) {
  switch (kind) {
    case DriveKind::Removable: return "Removable Drive";
    case DriveKind::Fixed: return "Hard Drive";
    case DriveKind::Remote: return "Network Drive";
    case DriveKind::CdRom: return "CD-Rom Drive";
    case DriveKind::RamDisk: return "RAM Drive";
    case DriveKind::Unknown: break;
  }
  return "Unknown";
}

// A shift by 20 divides by 1,048,576 and rounds down, so 1,500,000 bytes give 1.
int32_t Megabytes(uint64_t bytes) { return static_cast<int32_t>(bytes >> 20); }

}  // namespace

CDriveScanner::CDriveScanner(IDriveSource& drives, std::function<std::string(const std::string&)> versionText)
    : m_drives(drives), m_versionText(std::move(versionText)) {}

// Removable, optical and network drives are never touched beyond their kind
// (and a network drive's connection): no medium is ever asked for.
CLogicalDrive CDriveScanner::DriveOf(CScanContext& context, const std::string& root) {
  CLogicalDrive drive;
  const DriveKind kind = m_drives.KindOf(root);
  // These defaults stay for whatever is not queried: -1 for a number, kNotAvailable for a text.
  std::string volume = kNotAvailable, fileSystem = kNotAvailable;
  int32_t total = -1, free = -1;
  switch (kind) {
    case DriveKind::Fixed:
      // On failure both texts are set back, whatever the call may have left in them.
      if (!m_drives.VolumeInformation(root, volume, fileSystem)) volume = fileSystem = kNotAvailable;
      if (const auto space = m_drives.Space(root)) {
        total = Megabytes(space->totalBytes);
        free = Megabytes(space->freeBytes);
      }
      break;
    case DriveKind::RamDisk:
      if (!m_drives.VolumeInformation(root, volume, fileSystem)) volume = fileSystem = kNotAvailable;
      break;
    case DriveKind::Remote: {
      volume = m_drives.NetworkName(root).value_or(kNotAvailable);
      // The network name takes the place of the volume label here, so the label is read into a
      // throwaway string.
      std::string ignored;
      if (!m_drives.VolumeInformation(root, ignored, fileSystem)) fileSystem = kNotAvailable;
      break;
    }
    default: break;
  }
  int32_t files = -1;
  if (kind == DriveKind::Fixed) {
    // The counter is a member shared by all levels of the recursion, so it must restart for each
    // fixed drive.
    m_files = 0;
    context.log.Printf("\tSearching Softwares on Logical Drive <%s>...\n", root.c_str());
    SearchFolder(context, root);
    files = m_files;
  }
  drive.Set(root, TypeText(kind), total, free, volume, fileSystem, files);
  return drive;
}

void CDriveScanner::ScanLogicalDrives(CScanContext& context) {
  context.log.Write("Scanning Computer's Logical Drive(s) for informations and softwares...\n");
  const std::optional<std::vector<std::string>> roots = m_drives.DriveRoots();
  if (!roots || roots->empty()) {
    context.log.Write("Failed in call to <GetLogicalDrives> function !\n");
    return;
  }
  for (const std::string& root : *roots) {
    context.status.SetStatus(IDS_STATUS_DRIVE, root);
    context.log.Printf("\tGetting Logical Drive <%s> properties...OK\n", root.c_str());
    context.computer.LogicalDrives.push_back(DriveOf(context, root));
  }
}

void CDriveScanner::SearchFolder(CScanContext& context, const std::string& folder) {
  const CInteract& settings = context.settings;
  const CApplicationList& catalog = context.catalog;
  const char separator = m_drives.Separator();
  m_drives.ListFolder(folder, [&](const IFolderEntry& entry) {
    const std::string& name = entry.Name();
    if (entry.IsFolder()) {
      // The folder already ends in a separator, but the path tested for exclusion does not: "C:\"
      // and "Temp" are tested as "C:\Temp", and the recursion then gets "C:\Temp\".
      const std::string path = folder + name;
      if (settings.IsExcludedFolder(path)) {
        context.log.Printf("\t\tSkipping folder <%s>...\n", path.c_str());
        return;
      }
      SearchFolder(context, path + separator);
      return;
    }
    if (!entry.IsFile()) return;
    // Counted before the matching, so files that end up in no result are included.
    ++m_files;
    // Most files match nothing: their names decide that without a look at
    // the file itself.
    const bool named = catalog.HasFileName(name);
    const bool unknown = !named && settings.GetUnknownAppID() != 0 && settings.IsUnknownApplication(name);
    if (!named && !unknown) return;
    const auto size = entry.Size();
    if (!size) return;
    // A file of 4,294,967,306 bytes is looked up and recorded with length 10.
    const uint32_t length = static_cast<uint32_t>(*size);  // the low 32 bits, as the catalog holds sizes
    CAppResult result;
    // A file whose name is in the catalog can still get null here when its length does not fit.
    // The unknown-application test is therefore repeated below, since the flag above is false for
    // any named file.
    if (const CApplication* app = named ? catalog.FindByFile(name, length) : nullptr) {
      std::string version;
      // Reading a version means opening the file's details, so it is limited to entries with
      // catalog size 0 and to runs with the setting on; otherwise the version stays empty.
      if (app->Filesize == 0 && settings.IsCheckFileVersion()) version = m_versionText(folder + name);
      result.Set(app->AppID, folder, name, length, version);
    } else if (settings.GetUnknownAppID() != 0 && settings.IsUnknownApplication(name)) {
      result.Set(settings.GetUnknownAppID(), folder, name, length, m_versionText(folder + name));
    } else {
      return;
    }
    context.computer.Results.push_back(std::move(result));
  });
}

}  // namespace trevlo
