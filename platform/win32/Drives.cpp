/*
 * Answers questions about drives by passing widened strings to Win32 calls and narrowing the text
 * that comes back. The queries keep no state between calls. DriveRoots yields roots such as "C:\",
 * the form the other queries take, and ListFolder wraps what the find functions return in a
 * CFoundEntry for the caller's visitor.
 */
#include "platform/win32/Drives.h"

#include <windows.h>
#include <winnetwk.h>

#include "platform/win32/WideText.h"

namespace trevlo {

namespace {

// Holds its own copy of the find data, since ListFolder overwrites its buffer at each step. A
// junction also carries the directory attribute, so the reparse test is needed to keep it from
// counting as a folder.
class CFoundEntry final : public IFolderEntry {
 public:
  explicit CFoundEntry(const WIN32_FIND_DATAW& data) : m_data(data), m_name(Narrow(data.cFileName)) {}
  const std::string& Name() const override { return m_name; }
  bool IsFolder() const override { return !IsReparse() && (m_data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY); }
  bool IsFile() const override { return !IsReparse() && !(m_data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY); }
  std::optional<uint64_t> Size() const override {
    // High 1 and low 5 give 4294967296 + 5 = 4294967301 bytes; the cast must come before the
    // shift, as a DWORD has only 32 bits.
    return (static_cast<uint64_t>(m_data.nFileSizeHigh) << 32) | m_data.nFileSizeLow;
  }

 private:
  bool IsReparse() const { return m_data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT; }
  WIN32_FIND_DATAW m_data;
  std::string m_name;
};

}  // namespace

std::optional<std::vector<std::string>> CWin32Drives::DriveRoots() {
  const DWORD mask = ::GetLogicalDrives();
  // Zero is the call's failure, so the caller gets no answer rather than an empty list.
  if (mask == 0) return std::nullopt;
  std::vector<std::string> roots;
  for (int letter = 0; letter < 26; ++letter) {
    // Bit 0 is A: a mask of 12 (bits 2 and 3) gives "C:\" and "D:\".
    if (mask & (1u << letter)) roots.push_back(std::string(1, static_cast<char>('A' + letter)) + ":\\");
  }
  return roots;
}

DriveKind CWin32Drives::KindOf(const std::string& root) {
  switch (::GetDriveTypeW(Widen(root).c_str())) {
    case DRIVE_REMOVABLE: return DriveKind::Removable;
    case DRIVE_FIXED: return DriveKind::Fixed;
    case DRIVE_REMOTE: return DriveKind::Remote;
    case DRIVE_CDROM: return DriveKind::CdRom;
    case DRIVE_RAMDISK: return DriveKind::RamDisk;
    default: return DriveKind::Unknown;
  }
}

// On failure, for example with no medium in the drive, both outputs keep their former contents.
bool CWin32Drives::VolumeInformation(const std::string& root, std::string& volume, std::string& fileSystem) {
  wchar_t volumeName[MAX_PATH + 1], systemName[MAX_PATH + 1];
  if (!::GetVolumeInformationW(Widen(root).c_str(), volumeName, MAX_PATH + 1, nullptr, nullptr, nullptr, systemName,
                               MAX_PATH + 1)) {
    return false;
  }
  volume = Narrow(volumeName);
  fileSystem = Narrow(systemName);
  return true;
}

std::optional<CDriveSpace> CWin32Drives::Space(const std::string& root) {
  ULARGE_INTEGER available{}, total{}, free{};
  if (!::GetDiskFreeSpaceExW(Widen(root).c_str(), &available, &total, &free)) return std::nullopt;
  // The free bytes of the whole volume, not available, which a user's quota can make smaller.
  return CDriveSpace{total.QuadPart, free.QuadPart};
}

std::optional<std::string> CWin32Drives::NetworkName(const std::string& root) {
  std::wstring device = Widen(root);
  // The call wants a bare device name: "Z:\" becomes "Z:". A local drive has no connection and
  // ends in nullopt.
  if (!device.empty() && device.back() == L'\\') device.pop_back();
  wchar_t remote[MAX_PATH + 1];
  DWORD length = MAX_PATH + 1;
  if (::WNetGetConnectionW(device.c_str(), remote, &length) != NO_ERROR) return std::nullopt;
  return Narrow(remote);
}

// The folder must end in a separator, as only "*" is added: "C:\Data\" becomes "C:\Data\*". The
// entry passed to visit is a temporary, so the visitor must not keep a reference to it.
bool CWin32Drives::ListFolder(const std::string& folder, const std::function<void(const IFolderEntry&)>& visit) {
  WIN32_FIND_DATAW data;
  const HANDLE find = ::FindFirstFileW(Widen(folder + "*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return false;
  do {
    const std::wstring_view name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    visit(CFoundEntry(data));
  } while (::FindNextFileW(find, &data));
  ::FindClose(find);
  return true;
}

}  // namespace trevlo
