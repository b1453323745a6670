#include "platform/linux/Drives.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <set>
#include <sstream>

#include "platform/TextUtil.h"

namespace trevlo {

namespace {

// Kernel interfaces and pseudo file systems: never drives.
const std::set<std::string>& PseudoFileSystems() {
  static const std::set<std::string> names = {
      "proc",     "sysfs",     "cgroup",     "cgroup2",    "devpts",    "devtmpfs",     "securityfs",
      "debugfs",  "tracefs",   "pstore",     "bpf",        "mqueue",    "hugetlbfs",    "configfs",
      "fusectl",  "autofs",    "binfmt_misc", "efivarfs",  "rpc_pipefs", "nsfs",        "selinuxfs",
      "nfsd",     "sunrpc",    "fuse.gvfsd-fuse", "fuse.portal", "fuse.lxcfs", "fuse.snapfuse", "ramfs-ctl"};
  return names;
}

const std::set<std::string>& NetworkFileSystems() {
  static const std::set<std::string> names = {"nfs",  "nfs4",     "cifs",       "smb3",      "smbfs",   "fuse.sshfs",
                                              "9p",   "afs",      "ceph",       "glusterfs", "fuse.glusterfs",
                                              "davfs", "fuse.davfs2", "fuse.rclone", "lustre", "ncpfs"};
  return names;
}

// Real file systems that live on no single block device.
const std::set<std::string>& DevicelessFileSystems() {
  static const std::set<std::string> names = {"btrfs", "zfs", "overlay", "fuse.mergerfs", "bcachefs", "aufs"};
  return names;
}

// mountinfo writes blanks and other bytes as \ooo octal escapes.
std::string Unescape(const std::string& text) {
  auto octal = [](char c) { return c >= '0' && c <= '7'; };
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 3 < text.size() && octal(text[i + 1]) && octal(text[i + 2]) && octal(text[i + 3])) {
      out += static_cast<char>(((text[i + 1] - '0') << 6) | ((text[i + 2] - '0') << 3) | (text[i + 3] - '0'));
      i += 3;
    } else {
      out += text[i];
    }
  }
  return out;
}

// udev writes blanks and other bytes of labels as \xNN.
std::string UnescapeLabel(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' && std::isxdigit(static_cast<unsigned char>(text[i + 2])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 3]))) {
      out += static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16));
      i += 3;
    } else {
      out += text[i];
    }
  }
  return out;
}

struct Parsed {
  CMount mount;
  int id = 0, parent = 0;
};

// The fields of a mountinfo line are separated by single blanks; the kernel
// escapes blanks, tabs, line feeds and backslashes in them but leaves other
// bytes (a carriage return) as they are, so only a blank ends a field.
std::vector<std::string> MountInfoFields(const std::string& line) {
  std::vector<std::string> fields;
  for (size_t start = 0;;) {
    const size_t end = line.find(' ', start);
    fields.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return fields;
    start = end + 1;
  }
}

std::vector<Parsed> ParseMountInfo(const std::string& text) {
  std::vector<Parsed> mounts;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const std::vector<std::string> fields = MountInfoFields(line);
    // ID, parent ID, major:minor, root, mount point, options, optional
    // fields up to "-", file system type, source.
    size_t separator = 6;
    while (separator < fields.size() && fields[separator] != "-") ++separator;
    if (separator + 2 >= fields.size()) continue;
    Parsed p;
    if (std::sscanf(fields[0].c_str(), "%d", &p.id) != 1 || std::sscanf(fields[1].c_str(), "%d", &p.parent) != 1)
      continue;
    std::sscanf(fields[2].c_str(), "%u:%u", &p.mount.major, &p.mount.minor);
    p.mount.root = Unescape(fields[3]);
    p.mount.mountPoint = Unescape(fields[4]);
    if (p.mount.mountPoint.empty() || p.mount.mountPoint.back() != '/') p.mount.mountPoint += '/';
    p.mount.fileSystem = fields[separator + 1];
    p.mount.source = Unescape(fields[separator + 2]);
    mounts.push_back(std::move(p));
  }
  return mounts;
}

class CLocalEntry final : public IFolderEntry {
 public:
  CLocalEntry(int folder, std::string name, bool isFolder, bool isFile)
      : m_folder(folder), m_name(std::move(name)), m_isFolder(isFolder), m_isFile(isFile) {}
  const std::string& Name() const override { return m_name; }
  bool IsFolder() const override { return m_isFolder; }
  bool IsFile() const override { return m_isFile; }
  std::optional<uint64_t> Size() const override {
    struct stat info {};
    if (::fstatat(m_folder, m_name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
    return static_cast<uint64_t>(info.st_size);
  }

 private:
  int m_folder;
  std::string m_name;
  bool m_isFolder, m_isFile;
};

// Where a folder is: its file system's device and, where the kernel tells
// it, the mount it is reached through. A bind mount of a file system has the
// file system's device; only the mount tells it apart.
struct Place {
  dev_t device = 0;
  std::optional<uint64_t> mount;
  bool isFolder = false;
  bool isFile = false;
};

bool PlaceOf(int folder, const char* name, Place& place) {
  struct statx info {};
  const int flags = *name ? AT_SYMLINK_NOFOLLOW : AT_EMPTY_PATH;
  if (::statx(folder, name, flags, STATX_TYPE | STATX_MNT_ID, &info) != 0) return false;
  place.device = makedev(info.stx_dev_major, info.stx_dev_minor);
  if (info.stx_mask & STATX_MNT_ID) place.mount = info.stx_mnt_id;
  place.isFolder = S_ISDIR(info.stx_mode);
  place.isFile = S_ISREG(info.stx_mode);
  return true;
}

bool SameMount(const Place& a, const Place& b) {
  if (a.device != b.device) return false;
  return !a.mount || !b.mount || *a.mount == *b.mount;
}

// The path root is under (or is) within: "/srv/data" is under "/srv" and
// under "/", not under "/sr".
bool IsWithin(const std::string& path, const std::string& within) {
  if (within == "/") return true;
  return path == within || (path.starts_with(within) && path[within.size()] == '/');
}

struct LinuxDirent64 {
  uint64_t ino;
  int64_t off;
  unsigned short reclen;
  unsigned char type;
  char name[];
};

}  // namespace

std::optional<CDriveSpace> CStatvfsSpace::Space(const std::string& mountPoint) {
  struct statvfs info {};
  if (::statvfs(mountPoint.c_str(), &info) != 0) return std::nullopt;
  const uint64_t unit = info.f_frsize ? info.f_frsize : info.f_bsize;
  return CDriveSpace{static_cast<uint64_t>(info.f_blocks) * unit, static_cast<uint64_t>(info.f_bfree) * unit};
}

bool ListLocalFolder(const std::string& folder, const std::function<void(const IFolderEntry&)>& visit) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  Place self;
  if (!PlaceOf(fd, "", self)) {
    ::close(fd);
    return false;
  }
  // Entries come straight from the directory, with their types: a file needs
  // no further call unless someone asks for its size.
  constexpr size_t kBuffer = 32 * 1024;
  const std::unique_ptr<char[]> buffer(new char[kBuffer]);
  for (;;) {
    const long n = ::syscall(SYS_getdents64, fd, buffer.get(), kBuffer);
    if (n <= 0) break;
    for (long at = 0; at < n;) {
      const auto* entry = reinterpret_cast<const LinuxDirent64*>(buffer.get() + at);
      at += entry->reclen;
      const char* name = entry->name;
      if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
      unsigned char type = entry->type;
      bool sameMount = true;
      if (type == DT_DIR || type == DT_UNKNOWN) {
        // A folder that is a mount point, even one of this same file system
        // (a bind mount), belongs to another drive or to none.
        Place place;
        if (!PlaceOf(fd, name, place)) continue;
        type = place.isFolder ? DT_DIR : place.isFile ? DT_REG : DT_LNK;
        sameMount = SameMount(place, self);
      }
      visit(CLocalEntry(fd, name, type == DT_DIR && sameMount, type == DT_REG));
    }
  }
  ::close(fd);
  return true;
}

CLinuxDrives::CLinuxDrives(const CLinuxFacts& facts, IFileSystemSpace& space) : m_facts(facts), m_space(space) {}

bool CLinuxDrives::Load() {
  if (m_loaded) return !m_drives.empty();
  m_loaded = true;
  const std::vector<Parsed> mounts = ParseMountInfo(m_facts.ReadText("proc/self/mountinfo"));
  // A mount that shows only what another mount of its file system already
  // shows (a bind mount of it or of a folder in it) is no drive of its own:
  // its files are walked once, under the other. Mounts of the widest folders
  // are taken first, so which one is mounted first does not matter. Parts of
  // one device that do not hold each other (btrfs subvolumes) are drives each.
  std::vector<const CMount*> candidates;
  for (const Parsed& p : mounts) {
    const CMount& m = p.mount;
    if (PseudoFileSystems().count(m.fileSystem)) continue;
    // Below /proc and /sys live the kernel's own mounts.
    if (m.mountPoint.rfind("/proc/", 0) == 0 || m.mountPoint.rfind("/sys/", 0) == 0) continue;
    candidates.push_back(&m);
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const CMount* a, const CMount* b) { return a->root.size() < b->root.size(); });
  std::set<std::string> seenPoints;
  for (const CMount* m : candidates) {
    const bool shown = std::any_of(m_drives.begin(), m_drives.end(), [m](const CMount& drive) {
      return drive.major == m->major && drive.minor == m->minor && IsWithin(m->root, drive.root);
    });
    if (shown) continue;
    if (!seenPoints.insert(m->mountPoint).second) continue;
    m_drives.push_back(*m);
  }
  std::sort(m_drives.begin(), m_drives.end(),
            [](const CMount& a, const CMount& b) { return a.mountPoint < b.mountPoint; });
  return !m_drives.empty();
}

std::optional<std::vector<std::string>> CLinuxDrives::DriveRoots() {
  if (!Load()) return std::nullopt;
  std::vector<std::string> roots;
  for (const CMount& m : m_drives) roots.push_back(m.mountPoint);
  return roots;
}

const CMount* CLinuxDrives::MountAt(const std::string& root) {
  Load();
  for (const CMount& m : m_drives)
    if (m.mountPoint == root) return &m;
  return nullptr;
}

bool CLinuxDrives::IsRemovableDevice(const CMount& m) const {
  // The partition's own folder, or its disk's, says whether the medium can go.
  const std::string device = "sys/dev/block/" + std::to_string(m.major) + ":" + std::to_string(m.minor) + "/";
  for (const char* file : {"removable", "../removable"}) {
    const std::string value = m_facts.ReadText(device + file);
    if (!value.empty()) return value[0] == '1';
  }
  return false;
}

DriveKind CLinuxDrives::KindOf(const std::string& root) {
  const CMount* m = MountAt(root);
  if (!m) return DriveKind::Unknown;
  if (NetworkFileSystems().count(m->fileSystem)) return DriveKind::Remote;
  if (m->fileSystem == "tmpfs" || m->fileSystem == "ramfs") return DriveKind::RamDisk;
  if (m->fileSystem == "iso9660" || m->fileSystem == "udf" || m->source.rfind("/dev/sr", 0) == 0 ||
      m->source.rfind("/dev/cdrom", 0) == 0)
    return DriveKind::CdRom;
  if (m->major == 0) return DevicelessFileSystems().count(m->fileSystem) ? DriveKind::Fixed : DriveKind::Unknown;
  return IsRemovableDevice(*m) ? DriveKind::Removable : DriveKind::Fixed;
}

bool CLinuxDrives::VolumeInformation(const std::string& root, std::string& volume, std::string& fileSystem) {
  const CMount* m = MountAt(root);
  if (!m) return false;
  fileSystem = m->fileSystem;
  volume.clear();
  // The label is the name of the by-label link that leads to the device.
  const std::string labels = m_facts.Root() + "dev/disk/by-label/";
  if (DIR* dir = ::opendir(labels.c_str())) {
    const std::string device = m->source.substr(m->source.rfind('/') + 1);
    while (const dirent* entry = ::readdir(dir)) {
      char target[4096];
      const ssize_t n = ::readlink((labels + entry->d_name).c_str(), target, sizeof target - 1);
      if (n <= 0) continue;
      const std::string link(target, static_cast<size_t>(n));
      if (!device.empty() && link.substr(link.rfind('/') + 1) == device) {
        volume = UnescapeLabel(entry->d_name);
        break;
      }
    }
    ::closedir(dir);
  }
  return true;
}

std::optional<CDriveSpace> CLinuxDrives::Space(const std::string& root) { return m_space.Space(root); }

std::optional<std::string> CLinuxDrives::NetworkName(const std::string& root) {
  const CMount* m = MountAt(root);
  if (!m || m->source.empty()) return std::nullopt;
  return m->source;
}

bool CLinuxDrives::ListFolder(const std::string& folder, const std::function<void(const IFolderEntry&)>& visit) {
  return ListLocalFolder(folder, visit);
}

}  // namespace trevlo
