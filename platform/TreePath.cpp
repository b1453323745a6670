/*
 * Opens, lists, creates, renames and removes files beneath a tree's folder without following links
 * inside it. CTreeFolder::OpenParentOf walks a path from one folder descriptor to the next, and
 * the functions taking a CTreePath then use the last name relative to the folder reached, so a
 * folder renamed or replaced after the walk does not redirect them. Failures come back as a
 * CFileException where the caller asks for one, and the opening functions leave errno set as well.
 */
#include "TreePath.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "FileName.h"

namespace trevlo {

namespace {

// The type of an entry is certain only once it is open, so the open itself must do no harm:
// O_NONBLOCK keeps a pipe from waiting for its other end, and O_NOCTTY keeps a terminal from
// becoming the controlling one.
constexpr int kNoFollow = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
constexpr std::string_view kTemporarySuffix = ".tmp";
// The components of a path inside a tree are separated by '/' on every
// system (Windows takes it in paths as its own separator).
constexpr char kInsideSeparator = '/';

// Refusals are invalidFile with the reason as their text; the OS error is
// ELOOP for a link, ENXIO for a pipe or socket that would not open, EINVAL
// for anything else that is no regular file.
CFileException Refused(const std::string& path, int error, const char* why) {
  return CFileException(CFileException::invalidFile, error ? error : EINVAL, path, why);
}

void Report(CFileException* out, CFileException error) {
  if (out) *out = std::move(error);
}

// Why an entry that O_NOFOLLOW (and O_DIRECTORY for folders) refused was
// refused, from what it is.
CFileException WhyRefused(int folder, const std::string& name, const std::string& shown, int error,
                          bool wantFolder) {
  struct stat info {};
  // The entry is looked at again after the failed open and may have changed since. When it no
  // longer explains the refusal, the error passed in is reported as it is.
  if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISLNK(info.st_mode))
      return Refused(shown, error, wantFolder ? "a folder that is a symbolic link; not followed"
                                              : "a symbolic link; not followed");
    if (wantFolder && !S_ISDIR(info.st_mode)) return Refused(shown, error, "not a folder");
  }
  return CFileException::FromErrno(error, shown);
}

// Empty names and "." are refused on top of what IsPlainFileName refuses, so "a//b" and "a/./b"
// are not walked.
bool IsPlainComponent(std::string_view name) { return !name.empty() && name != "." && IsPlainFileName(name); }

}  // namespace

// The cause alone is not enough, since invalidFile also stands for a closed reader (EBADF) or an
// overlong line (0) in TextFile.cpp. ENOTDIR comes from a path component that is not a folder.
bool IsRefusal(const CFileException& error) {
  return error.m_cause == CFileException::invalidFile &&
         (error.m_lOsError == ELOOP || error.m_lOsError == ENXIO || error.m_lOsError == EINVAL ||
          error.m_lOsError == ENOTDIR);
}

std::string RefusalReason(const CFileException& error) {
  const std::string text = error.what();
  const size_t prefix = error.m_strFileName.size() + 2;  // "<name>: <reason>"
  return text.size() > prefix ? text.substr(prefix) : text;
}

// ---------------------------------------------------------------- path

CTreePath::CTreePath(std::string tree, std::string inside) : m_tree(std::move(tree)), m_inside(std::move(inside)) {}

CTreePath::CTreePath(const std::string& path) : m_tree(FolderOf(path)), m_plain(true) {
  // Cut by length, so FolderOf must give back the beginning of path unchanged.
  m_inside = path.substr(m_tree.size());
}

// Empty for a path that ends in '/', which is how a folder itself is named.
std::string CTreePath::Name() const {
  const size_t slash = m_inside.rfind(kInsideSeparator);
  return slash == std::string::npos ? m_inside : m_inside.substr(slash + 1);
}

// Adds no separator: "logs/" with "a" gives "logs/a", but "logs" would give "logsa".
CTreePath CTreePath::Child(std::string_view name) const {
  CTreePath child(*this);
  child.m_inside += name;
  return child;
}

CTreePath CTreePath::Sibling(std::string_view name) const {
  CTreePath sibling(*this);
  // Drops only the last name: "logs/a.txt" loses five characters and, with "b.txt", becomes
  // "logs/b.txt".
  sibling.m_inside.resize(m_inside.size() - Name().size());
  sibling.m_inside += name;
  return sibling;
}

// ---------------------------------------------------------------- folder

bool CTreeFolder::OpenParentOf(const CTreePath& path, CFileException* error) {
  Close();
  const std::string& tree = path.Tree();
  // The tree's own folder may be reached through a link, as kNoFollow is missing here; only the
  // components inside it are held to that rule. An empty tree means the current folder.
  int fd = ::openat(AT_FDCWD, tree.empty() ? "." : tree.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    // CTextFileReader::Open relies on the pair badPath and ENOENT to report a file in a missing
    // folder as simply not found.
    Report(error, CFileException(err == ENOENT ? CFileException::badPath : CFileException::CauseFromErrno(err),
                                 err, tree));
    return false;
  }
  const std::string& inside = path.Inside();
  std::string shown = tree;
  // For "a/b/f" this opens a, then b within a, and stops at f with b held. For "a/b/" it stops
  // with nothing left over and holds b as well.
  for (size_t start = 0;;) {
    const size_t slash = inside.find(kInsideSeparator, start);
    if (slash == std::string::npos) {
      // The last component, the file, is its caller's to open; a folder's
      // path ends here with its separator.
      if (start == inside.size() || IsPlainComponent(std::string_view(inside).substr(start))) break;
      ::close(fd);
      Report(error, CFileException(CFileException::badPath, EINVAL, path.Full(), "not a name inside its folder"));
      return false;
    }
    const std::string name = inside.substr(start, slash - start);
    shown += name + kInsideSeparator;
    if (!IsPlainComponent(name)) {
      ::close(fd);
      Report(error, CFileException(CFileException::badPath, EINVAL, path.Full(), "not a path inside its folder"));
      return false;
    }
    const int next = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | kNoFollow);
    if (next < 0) {
      const int err = errno;
      // The parent must still be open here, because WhyRefused looks the name up in it.
      Report(error, err == ENOENT ? CFileException(CFileException::badPath, err, shown)
                                  : WhyRefused(fd, name, shown, err, true));
      ::close(fd);
      return false;
    }
    ::close(fd);
    fd = next;
    start = slash + 1;
  }
  // Set only when the whole walk has succeeded, so a failed call leaves the object closed.
  m_fd = fd;
  return true;
}

void CTreeFolder::Close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

// ---------------------------------------------------------------- files

int OpenInFolder(int folder, const std::string& name, const CTreePath& shown, int flags, mode_t mode,
                 CFileException* error) {
  // What is plainly no regular file is not even opened (a device may act on
  // an open); what is put there meanwhile is caught by the check after it.
  struct stat before {};
  // A missing entry makes fstatat fail and goes on to the open, so that O_CREAT can make it.
  if (::fstatat(folder, name.c_str(), &before, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(before.st_mode)) {
    Report(error, S_ISLNK(before.st_mode) ? Refused(shown.Full(), ELOOP, "a symbolic link; not followed")
                                          : Refused(shown.Full(), EINVAL, "not a regular file"));
    errno = S_ISLNK(before.st_mode) ? ELOOP : EINVAL;
    return -1;
  }
  const int fd = ::openat(folder, name.c_str(), flags | kNoFollow, mode);
  if (fd < 0) {
    const int err = errno;
    if (err == ELOOP) Report(error, WhyRefused(folder, name, shown.Full(), err, false));
    else if (err == ENXIO) Report(error, Refused(shown.Full(), err, "not a regular file"));  // a pipe, a socket
    else Report(error, CFileException::FromErrno(err, shown.Full()));
    // Put back after the report, which may have changed it: CTextFileAppender::OpenLocked tests
    // for EEXIST to see that another writer made the file first.
    errno = err;
    return -1;
  }
  struct stat info {};
  // Asks the descriptor and not the name, so the answer holds for what was opened, whatever the
  // name leads to by now.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    Report(error, Refused(shown.Full(), EINVAL, "not a regular file"));
    errno = EINVAL;
    return -1;
  }
  return fd;
}

int OpenTreeFile(const CTreePath& path, int flags, mode_t mode, CFileException* error) {
  CTreeFolder folder;
  if (!folder.OpenParentOf(path, error)) {
    // The same value for every failed walk; the actual cause is in error.
    errno = ENOTDIR;
    return -1;
  }
  return OpenInFolder(folder.Fd(), path.Name(), path, flags, mode, error);
}

// A link is described as itself. Missing entries, folders that cannot be walked and paths ending
// in '/' all give nullopt.
std::optional<struct stat> StatTreeEntry(const CTreePath& path) {
  CTreeFolder folder;
  if (!folder.OpenParentOf(path)) return std::nullopt;
  struct stat info {};
  if (::fstatat(folder.Fd(), path.Name().c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
  return info;
}

// The path must end in '/': for "logs" the walk would stop at the parent and list that instead.
CFolderListing ListTreeFolder(const CTreePath& folder) {
  CFolderListing listing;
  CTreeFolder open;
  CFileException error;
  if (!open.OpenParentOf(folder, &error)) {
    listing.refused.push_back(std::move(error));
    return listing;
  }
  // closedir closes the descriptor given to fdopendir, so the stream gets a duplicate and open
  // keeps its own for the fstatat below.
  const int fd = ::dup(open.Fd());
  DIR* dir = fd < 0 ? nullptr : ::fdopendir(fd);
  if (!dir) {
    if (fd >= 0) ::close(fd);
    listing.refused.push_back(CFileException::FromErrno(errno, folder.Full()));
    return listing;
  }
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
#if defined(_WIN32)
    unsigned char type = DT_UNKNOWN;  // mingw-w64's entries have no type
#else
    unsigned char type = entry->d_type;
#endif
    // Some file systems leave the type out of their entries, so it is looked up here.
    if (type == DT_UNKNOWN) {
      struct stat info {};
      if (::fstatat(open.Fd(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;  // gone meanwhile
      type = S_ISREG(info.st_mode) ? DT_REG : S_ISLNK(info.st_mode) ? DT_LNK : DT_UNKNOWN;
    }
    // Subfolders count as refused too, along with links, pipes and devices.
    if (type == DT_REG) listing.files.push_back(name);
    else
      listing.refused.push_back(Refused(folder.Child(name).Full(), 0,
                                        type == DT_LNK ? "a symbolic link; not followed" : "not a regular file"));
  }
  ::closedir(dir);
  return listing;
}

std::optional<std::string> RandomLetters(size_t count) {
  constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string random(count, '\0');
  // A short answer counts as failure, so no letter is made from a byte that was not filled.
  if (::getrandom(random.data(), count, 0) != static_cast<ssize_t>(count)) return std::nullopt;
  // sizeof counts the closing NUL, hence the minus one: 36 letters, and a byte of 37 gives 'b'.
  for (char& letter : random) letter = kLetters[static_cast<unsigned char>(letter) % (sizeof kLetters - 1)];
  return random;
}

int RenameNoReplace(int fromFolder, const char* from, int toFolder, const char* to) {
  if (::renameat2(fromFolder, from, toFolder, to, RENAME_NOREPLACE) == 0) return 0;
  // These errors are taken to mean that such a rename is not available here; any other, EEXIST
  // among them, is the final answer.
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
  // linkat also fails with EEXIST when the name is taken, so callers see the same result either
  // way. Until the unlink the file has both names.
  if (::linkat(fromFolder, from, toFolder, to, 0) != 0) return errno;
  ::unlinkat(fromFolder, from, 0);
  return 0;
}

int CreateTemporaryBeside(int folder, const std::string& name, mode_t mode, std::string& temporaryName) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::optional<std::string> random = RandomLetters(16);
    if (!random) return -1;
    std::string candidate = name + "." + *random;
    candidate += kTemporarySuffix;
    // O_EXCL makes an existing entry, even a link, fail with EEXIST, so the file returned is new.
    const int fd = ::openat(folder, candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | kNoFollow, mode);
    if (fd >= 0) {
      temporaryName = std::move(candidate);
      return fd;
    }
    // Only a taken name is worth another try; for other errors errno is left for the caller.
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

bool IsTemporaryName(std::string_view name) {
  // A bare ".tmp" does not count, but "notes.tmp" does, whoever made it.
  return name.size() > kTemporarySuffix.size() &&
         name.substr(name.size() - kTemporarySuffix.size()) == kTemporarySuffix;
}

std::vector<std::string> SweepTemporaryFiles(const CTreePath& folder, long maxAgeSeconds) {
  std::vector<std::string> removed;
  CTreeFolder open;
  if (!open.OpenParentOf(folder)) return removed;
  const time_t now = ::time(nullptr);
  for (const std::string& name : ListTreeFolder(folder).files) {
    if (!IsTemporaryName(name)) continue;
    struct stat info {};
    // Looked at afresh, since the entry may have been removed or replaced after the listing.
    if (::fstatat(open.Fd(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) continue;
    // With a limit of 3600 a file exactly 3600 seconds old stays, and so does one dated in the
    // future, whose age is negative.
    if (now - info.st_mtime <= maxAgeSeconds) continue;  // a writer may still be at it
    if (::unlinkat(open.Fd(), name.c_str(), 0) == 0) removed.push_back(folder.Child(name).Full());
  }
  return removed;
}

bool RemoveTreeFile(const CTreePath& path) {
  CTreeFolder folder;
  if (!folder.OpenParentOf(path)) return false;
  const std::string name = path.Name();
  // Removes a link itself and not its target. An empty name, from a path ending in '/', gives
  // false, and so does a folder, since unlinkat gets no AT_REMOVEDIR.
  return !name.empty() && ::unlinkat(folder.Fd(), name.c_str(), 0) == 0;
}

}  // namespace trevlo
