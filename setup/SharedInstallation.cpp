/*
 * Hands a folder tree to a group by way of open descriptors: each entry is opened relative to its
 * folder's descriptor, then checked and changed through its own, so both steps reach the same file
 * even if its name is moved meanwhile. Errors are collected and the walk goes on; only a root
 * folder that cannot be opened ends it. What already has the right group and bits is left
 * untouched and unreported.
 */
#include "SharedInstallation.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "store/CsvInteract.h"
#include "store/DaoInteract.h"

namespace trevlo {

namespace {

constexpr mode_t kGroupReadWrite = S_IRGRP | S_IWGRP;
constexpr mode_t kSharedFolder = S_ISGID | S_IRWXG;

// Owns a descriptor and closes it at the end of the scope. A negative one, from a failed open, is
// allowed and not closed; copying is off because two owners would close the same number twice.
class CFd {
 public:
  explicit CFd(int fd) : m_fd(fd) {}
  ~CFd() {
    if (m_fd >= 0) ::close(m_fd);
  }
  CFd(const CFd&) = delete;
  CFd& operator=(const CFd&) = delete;
  int get() const { return m_fd; }

 private:
  int m_fd;
};

void Fail(CShareResult& result, const std::string& path, int error) {
  result.errors.push_back(path + ": " + std::strerror(error));
}

// Gives the open file the group and adds the mode bits; says what changed.
void Mend(CShareResult& result, int fd, const std::string& path, gid_t group, mode_t add) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return Fail(result, path, errno);
  const bool regroup = info.st_gid != group;
  // An owner of -1 tells fchown to leave the owner as it is.
  if (regroup && ::fchown(fd, static_cast<uid_t>(-1), group) != 0) return Fail(result, path, errno);
  // Changing the group may clear the setgid bit: the mode is set afterwards.
  if (::fstat(fd, &info) != 0) return Fail(result, path, errno);
  const mode_t mode = info.st_mode & 07777;
  // Bits are only added, never taken away: a file of 0644 with 0060 becomes 0664, a folder of 0755
  // with 02070 becomes 02775, and a file of 0664 needs no change.
  const bool remode = (mode | add) != mode;
  if (remode && ::fchmod(fd, mode | add) != 0) return Fail(result, path, errno);
  if (regroup || remode) result.changed.push_back(path);
}

// Opens name in the folder without following a link. Nothing there is no error.
int OpenEntry(CShareResult& result, int folder, const std::string& name, const std::string& path, int flags) {
  // O_NONBLOCK keeps the open from waiting when the entry is a FIFO without a writer. Reading is
  // enough, since fchown and fchmod do not need a descriptor open for writing.
  const int fd = ::openat(folder, name.c_str(), flags | O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 && errno == ELOOP) result.errors.push_back(path + ": a symbolic link; left alone");
  else if (fd < 0 && errno != ENOENT) Fail(result, path, errno);
  return fd;
}

// A regular file with no other name: anything else is left alone.
bool IsPlainFile(int fd) {
  // With a second hard link the same file could also lie outside the folder, and its group and
  // mode would change there too.
  struct stat info {};
  return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1;
}

void MendFile(CShareResult& result, int folder, const std::string& name, const std::string& path, gid_t group,
              mode_t add = kGroupReadWrite) {
  const CFd fd(OpenEntry(result, folder, name, path, 0));
  // OpenEntry has already noted an error, or the file is simply missing.
  if (fd.get() < 0) return;
  if (!IsPlainFile(fd.get())) return result.errors.push_back(path + ": not a regular file with one name; left alone");
  Mend(result, fd.get(), path, group, add);
}

// The files the agents wrote into a table folder; what is not a plain file
// is skipped.
void MendFilesIn(CShareResult& result, int folder, const std::string& path, gid_t group) {
  // closedir closes the descriptor it works on, so the listing gets a duplicate and the caller's
  // CFd keeps its own.
  const int listing = ::dup(folder);
  if (listing < 0) return Fail(result, path, errno);
  DIR* dir = ::fdopendir(listing);
  if (!dir) {
    ::close(listing);
    return Fail(result, path, errno);
  }
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    // A failed open is skipped without an entry here, unlike in MendFile.
    const CFd fd(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() >= 0 && IsPlainFile(fd.get())) Mend(result, fd.get(), path + name, group, kGroupReadWrite);
  }
  ::closedir(dir);
}

}  // namespace

std::optional<gid_t> GroupByName(const std::string& name) {
  long size = ::sysconf(_SC_GETGR_R_SIZE_MAX);
  // sysconf gives -1 when it knows no limit; 16384 is then the first size, and the loop doubles
  // the buffer for as long as the entry does not fit.
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  struct group entry {};
  struct group* found = nullptr;
  while (::getgrnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &found) == ERANGE)
    buffer.resize(buffer.size() * 2);
  // Other lookup failures leave found null too, and so read as no such group.
  if (!found) return std::nullopt;
  return found->gr_gid;
}

CShareResult ShareInstallation(const std::string& folder, gid_t group) {
  CShareResult result;
  const CFd root(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (root.get() < 0) {
    Fail(result, folder, errno);
    return result;
  }
  Mend(result, root.get(), folder, group, kSharedFolder);

  for (const char* name : csv_folder::kAll) {
    const std::string entry(CsvFolderName(name));
    const std::string path = folder + name;
    const CFd table(OpenEntry(result, root.get(), entry, path, O_DIRECTORY));
    // A table folder that is missing or could not be opened is passed over together with its
    // files.
    if (table.get() < 0) continue;
    Mend(result, table.get(), path, group, kSharedFolder);
    MendFilesIn(result, table.get(), path, group);
  }

  // Any of these may be missing, as the database is in a CSV-only folder; OpenEntry does not count
  // that as an error.
  for (const std::string& name : {std::string(kDatabaseFileName), std::string(kDatabaseFileName) + "-journal",
                                  std::string(kConfigCsv), std::string(kAppsCsv)})
    MendFile(result, root.get(), name, folder + name, group);
  // The agents read which server to use; only the installer changes it.
  MendFile(result, root.get(), kServerFileName, folder + kServerFileName, group, S_IRGRP);
  return result;
}

}  // namespace trevlo
