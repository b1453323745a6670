/*
 * Copies the kernel's SMBIOS tables and dmi/id values into a destination folder, replacing one
 * file at a time. The folder is opened and checked first, and all later work goes through that one
 * descriptor. Each source is read whole before its copy is touched; the outcome then decides
 * whether the copy is replaced, removed or left as it was. Failures gather in the shared result,
 * and only an unusable folder ends the run early.
 */
#include "FirmwareCopyWriter.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "smbios/FileDescriptor.h"
#include "smbios/FirmwareCopy.h"

namespace trevlo {

namespace {

constexpr const char kHexDigits[] = "0123456789abcdef";

// A file of the kernel's, read whole; error is the cause when it could not be.
struct CSourceFile {
  std::string bytes;
  int error = 0;
};

// Callers must look at error first: after a read that failed midway, bytes still holds the part
// read so far.
CSourceFile ReadSource(const std::string& path) {
  CSourceFile source;
  const CFileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat status {};
  if (!fd.valid() || ::fstat(fd.get(), &status) != 0) {
    source.error = errno;
    return source;
  }
  if (!S_ISREG(status.st_mode)) {
    // EINVAL stands in for "not a regular file", and Cause turns it back into those words.
    source.error = EINVAL;
    return source;
  }
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      source.error = errno;
      return source;
    }
    if (got == 0) return source;
    source.bytes.append(buffer, static_cast<size_t>(got));
  }
}

std::string Cause(int error) { return error == EINVAL ? "not a regular file" : std::strerror(error); }

// Holds the destination folder open and reports into the caller's result. It keeps references to
// the request and the result, so both must outlive it, and Open must succeed before Replace,
// Remove or Sync is called.
class CCopyFolder {
 public:
  CCopyFolder(const CFirmwareCopyRequest& request, CFirmwareCopyResult& result)
      : m_request(request), m_result(result) {
    // Trailing separators are cut down to one, so "/run/x//" becomes "/run/x/".
    m_path = request.destination;
    while (m_path.size() > 1 && m_path.back() == '/') m_path.pop_back();
    m_path += '/';
  }

  // Opens the folder, making it when missing, and gives it its owner group
  // and mode; false, reported, when it cannot be used.
  bool Open() {
    const std::string folder = m_path.substr(0, m_path.size() - 1);
    const size_t slash = folder.rfind('/');
    // Examples: "/run/x/copy" splits into "/run/x" and "copy", "/copy" into "/" and "copy", and
    // plain "copy" into "." and "copy". An empty destination or "/" leaves an empty leaf and is
    // refused below.
    const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
    const std::string leaf = slash == std::string::npos ? folder : folder.substr(slash + 1);
    if (leaf.empty() || leaf == "." || leaf == "..") return Fail("cannot use " + m_path + " as the copy's folder");
    const CFileDescriptor parentFd(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parentFd.valid()) return Fail("cannot open the folder " + parent + ": " + Cause(errno));
    // A new folder starts as 0700, closed to others until its group and mode are set below. One
    // that exists already is accepted here and checked after it is opened.
    if (::mkdirat(parentFd.get(), leaf.c_str(), 0700) != 0 && errno != EEXIST)
      return Fail("cannot make the folder " + m_path + ": " + Cause(errno));
    m_fd.reset(::openat(parentFd.get(), leaf.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!m_fd.valid()) {
      // Saved at once, because building the message may change errno.
      const int error = errno;
      return Fail(m_path + " is not a folder" + (error == ELOOP || error == ENOTDIR ? "" : ": " + Cause(error)));
    }
    struct stat status {};
    if (::fstat(m_fd.get(), &status) != 0) return Fail("cannot examine " + m_path + ": " + Cause(errno));
    // Checked before the group and mode are changed, so another user's folder is left untouched.
    if (status.st_uid != ::geteuid()) return Fail(m_path + " belongs to another user: it is not used");
    // Without a group the folder goes back to this process's own.
    if (::fchown(m_fd.get(), static_cast<uid_t>(-1), m_request.group ? *m_request.group : ::getegid()) != 0)
      return Fail("cannot give " + m_path + " to its group: " + Cause(errno));
    // The mode is set explicitly because the process's umask does not affect fchmod, and an
    // existing folder may have another mode.
    if (::fchmod(m_fd.get(), m_request.group ? 0750 : 0755) != 0)
      return Fail("cannot set the mode of " + m_path + ": " + Cause(errno));
    return true;
  }

  // Writes bytes under a fresh name and renames that file over name.
  bool Replace(const std::string& name, const std::string& bytes) {
    // A temporary name is a dot, the file's name, a dot and 12 hex digits from 6 random bytes,
    // such as ".DMI.03a1ff20c47e". O_EXCL makes a taken name fail with EEXIST, which leads to a
    // new attempt, 100 at most; any other error ends it.
    std::string temporary;
    CFileDescriptor fd;
    for (int attempt = 0; attempt < 100 && !fd.valid(); ++attempt) {
      unsigned char random[6];
      if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
        return Fail("cannot make a temporary name: " + Cause(errno));
      temporary = "." + name + ".";
      for (const unsigned char byte : random) {
        temporary += kHexDigits[byte >> 4];
        temporary += kHexDigits[byte & 15];
      }
      fd.reset(::openat(m_fd.get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
      if (!fd.valid() && errno != EEXIST) return Fail("cannot create " + m_path + temporary + ": " + Cause(errno));
    }
    if (!fd.valid()) return Fail("cannot create a temporary file in " + m_path);
    const auto failed = [&](const std::string& what) {
      // The cause is taken before unlinkat, which may overwrite errno.
      const std::string cause = Cause(errno);
      ::unlinkat(m_fd.get(), temporary.c_str(), 0);
      return Fail("cannot " + what + " " + m_path + name + ": " + cause);
    };
    for (size_t done = 0; done < bytes.size();) {
      const ssize_t put = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) return failed("write");
      // A write may take only part of the bytes; the loop goes on from there.
      done += static_cast<size_t>(put);
    }
    if (m_request.group && ::fchown(fd.get(), static_cast<uid_t>(-1), *m_request.group) != 0)
      return failed("give its group to");
    // The file was created as 0600 and is opened to readers only now, when it already belongs to
    // its group.
    if (::fchmod(fd.get(), m_request.group ? 0640 : 0644) != 0) return failed("set the mode of");
    // The data must be on disk before the rename; otherwise a crash could leave the final name on
    // a file with missing contents.
    if (::fsync(fd.get()) != 0) return failed("write");
    // release gives up the descriptor so that the destructor does not close it a second time, and
    // the result of close still counts as a write failure.
    if (::close(fd.release()) != 0) return failed("write");
    if (::renameat(m_fd.get(), temporary.c_str(), m_fd.get(), name.c_str()) != 0) return failed("replace");
    return true;
  }

  // Takes name out of the copy.
  bool Remove(const std::string& name) {
    // A file that is already absent counts as removed.
    if (::unlinkat(m_fd.get(), name.c_str(), 0) != 0 && errno != ENOENT)
      return Fail("cannot remove " + m_path + name + ": " + Cause(errno));
    return true;
  }

  // The renames reach the disk.
  void Sync() {
    // EINVAL is what fsync gives where the file system cannot sync a folder, so it is not
    // reported.
    if (::fsync(m_fd.get()) != 0 && errno != EINVAL) Fail("cannot write " + m_path + ": " + Cause(errno));
  }

 private:
  // Always returns false, so that a caller can report and give up in one return statement.
  bool Fail(const std::string& error) {
    m_result.errors.push_back(error);
    return false;
  }

  const CFirmwareCopyRequest& m_request;
  CFirmwareCopyResult& m_result;
  std::string m_path;
  CFileDescriptor m_fd;
};

}  // namespace

CFirmwareCopyResult WriteFirmwareCopy(const CFirmwareCopyRequest& request) {
  CFirmwareCopyResult result;
  CCopyFolder copy(request, result);
  if (!copy.Open()) return result;
  const auto report = [&](const std::string& path, int error) {
    result.errors.push_back("cannot read " + path + ": " + Cause(error));
  };

  // The entry point and the table go together: without one the other is no use.
  const std::string tables = request.root + kKernelTablesFolder;
  const CSourceFile entry = ReadSource(tables + kEntryPointFile);
  const CSourceFile table = ReadSource(tables + kTableFile);
  // One missing file removes both from the copy, even when the other was read. Any other read
  // error leaves the previous pair in place, and table stays false in either case.
  if (entry.error == ENOENT || table.error == ENOENT) {
    copy.Remove(kEntryPointFile);
    copy.Remove(kTableFile);
  } else if (entry.error || table.error) {
    if (entry.error) report(tables + kEntryPointFile, entry.error);
    if (table.error) report(tables + kTableFile, table.error);
  } else {
    // The table first: a reader between the two renames finds the new table
    // with the old entry point, which the same firmware gave.
    result.table = copy.Replace(kTableFile, table.bytes) && copy.Replace(kEntryPointFile, entry.bytes);
  }

  const std::string values = request.root + kKernelDmiIdFolder;
  // Each value stands alone: a failure is reported and the loop goes on with the next name.
  for (const std::string& name : DmiIdValueNames()) {
    const CSourceFile value = ReadSource(values + name);
    if (value.error == ENOENT) copy.Remove(name);
    else if (value.error) report(values + name, value.error);
    else if (copy.Replace(name, value.bytes)) result.values.push_back(name);
  }
  copy.Sync();
  return result;
}

}  // namespace trevlo
