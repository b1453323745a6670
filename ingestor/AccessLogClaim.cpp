/*
 * Takes a device's access log out of use by locking it, checking that its name still leads to the
 * locked file, renaming it to a name with a fresh token and reading its lines. The descriptor that
 * holds the lock passes into the claim, so the lock lasts as long as the claim's shared lock
 * object. Files already renamed go through the same lock, check and read. The token is also the
 * key of a database row, which tells whether a claim's lines were stored; the table must be
 * prepared before the other queries.
 */
#include "AccessLogClaim.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <random>

#include "platform/TextEncoding.h"
#include "platform/TreePath.h"
#include "store/CsvTree.h"

namespace trevlo {

namespace {

// Two 32-bit draws, each padded to eight hex digits: 1 and 255 give "00000001000000ff". The 16
// digits and the terminator just fill the 17 bytes.
std::string NewToken() {
  std::random_device random;
  char text[17];
  std::snprintf(text, sizeof text, "%08x%08x", static_cast<unsigned>(random()), static_cast<unsigned>(random()));
  return text;
}

// The lines of an open file from its start, as the store's reader splits
// them: "\n" ends a line, a "\r" before it is dropped, a last line without
// its end is a line too.
bool ReadLines(int fd, std::vector<std::string>& lines) {
  std::string text;
  char chunk[16 * 1024];
  // Reading by offset starts at byte 0 wherever the descriptor stands. A read error returns before
  // any line is added.
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(fd, chunk, sizeof chunk, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    text.append(chunk, static_cast<size_t>(n));
    at += n;
  }
  // For "a\r\nb" the first round finds end 2, steps back to 1 over the "\r" and takes "a"; the
  // next starts at 3 and takes "b". Blank lines are kept as empty strings.
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    const size_t next = end == std::string::npos ? text.size() : end + 1;
    if (end == std::string::npos) end = text.size();
    if (end > start && text[end - 1] == '\r') --end;
    std::string line = text.substr(start, end - start);
    // Decoded line by line, since one file may mix both encodings.
    lines.push_back(IsValidUtf8(line) ? std::move(line) : Windows1252ToUtf8(line));
    start = next;
  }
  return true;
}

// Start and length stay zero, which covers the whole file, also bytes appended later. The lock
// belongs to the open file description, so closing another descriptor of the file does not drop
// it.
bool LockForWriting(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// Between opening and locking, the name may have gone to another file; equal device and inode
// numbers rule that out.
bool SameFile(int fd, int folder, const std::string& name) {
  struct stat opened {}, named {};
  return ::fstat(fd, &opened) == 0 && ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         S_ISREG(opened.st_mode) && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

}  // namespace

ClaimResult ClaimAccessLog(const CTreePath& accessLogs, const std::string& device, CAccessLogClaim& claim,
                           const CTreePath& file) {
  const CTreePath path = file.Inside().empty() ? accessLogs.Child(CsvDeviceFileName(device)) : file;
  CTreeFolder folder;
  CFileException error;
  if (!folder.OpenParentOf(path, &error)) return ClaimResult::Failed;
  const std::string name = path.Name();
  const int fd = OpenInFolder(folder.Fd(), name, path, O_RDWR, 0, &error);
  if (fd < 0) return error.m_cause == CFileException::fileNotFound ? ClaimResult::Missing : ClaimResult::Failed;
  ClaimResult result = ClaimResult::Failed;
  if (!LockForWriting(fd)) {
    // Both codes mean that another holder has a conflicting lock.
    result = errno == EAGAIN || errno == EACCES ? ClaimResult::Busy : ClaimResult::Failed;
  } else if (SameFile(fd, folder.Fd(), name)) {
    claim.device = device;
    claim.token = NewToken();
    claim.path = path.Sibling(CsvClaimFileName(device, claim.token));
    claim.lines.clear();
    // The lock stays with the open file through the rename.
    if (::renameat(folder.Fd(), name.c_str(), folder.Fd(), claim.path.Name().c_str()) == 0) {
      // Claimed: read it whole while the lock keeps a late appender out.
      // A claim that cannot be read is handled as a leftover by a later run.
      result = ReadLines(fd, claim.lines) ? ClaimResult::Claimed : ClaimResult::Failed;
      if (result == ClaimResult::Claimed) {
        claim.lock = std::make_shared<CFileLock>();
        claim.lock->Adopt(fd);
        return result;
      }
    }
  }
  ::close(fd);
  return result;
}

std::vector<CAccessLogClaim> LeftoverClaims(const CTreePath& accessLogs) {
  std::vector<CAccessLogClaim> claims;
  CTreeFolder folder;
  if (!folder.OpenParentOf(accessLogs)) return claims;
  for (const std::string& name : ListTreeFolder(accessLogs).files) {
    CAccessLogClaim claim;
    if (!CsvClaimOfFileName(name, claim.device, claim.token)) continue;
    claim.path = accessLogs.Child(name);
    const int fd = OpenInFolder(folder.Fd(), name, claim.path, O_RDWR, 0, nullptr);
    if (fd < 0) continue;
    // A claim that another run holds is its own; one it removed while this
    // run locked it is no longer under its name.
    if (!claim.token.empty() && LockForWriting(fd) && SameFile(fd, folder.Fd(), name) && ReadLines(fd, claim.lines)) {
      claim.lock = std::make_shared<CFileLock>();
      claim.lock->Adopt(fd);
      claims.push_back(std::move(claim));
    } else {
      ::close(fd);
    }
  }
  return claims;
}

bool RewriteClaim(CAccessLogClaim& claim) {
  std::string text;
  for (const std::string& line : claim.lines) text += line + "\r\n";
  CTreeFolder folder;
  if (!folder.OpenParentOf(claim.path)) return false;
  const std::string name = claim.path.Name();
  std::string temp;
  const int fd = CreateTemporaryBeside(folder.Fd(), name, 0660, temp);
  if (fd < 0) return false;
  // Locked before it takes the claim's name, so no other run finds the claim unlocked.
  bool written = LockForWriting(fd);
  for (size_t done = 0; written && done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A short write goes on from where it stopped: 6 of 10 bytes written leaves 4 from offset 6.
    written = n > 0;
    if (written) done += static_cast<size_t>(n);
  }
  // Synced first, so that a crash cannot leave the name on unwritten content.
  if (written && ::fsync(fd) == 0 && ::renameat(folder.Fd(), temp.c_str(), folder.Fd(), name.c_str()) == 0) {
    // Closes the replaced file's descriptor; claim.lock must not be null.
    claim.lock->Adopt(fd);
    return true;
  }
  ::close(fd);
  ::unlinkat(folder.Fd(), temp.c_str(), 0);
  return false;
}

void PrepareClaimTable(IDatabase& database) {
  database.Execute("CREATE TABLE IF NOT EXISTS IngestedClaims (Token TEXT PRIMARY KEY NOT NULL)");
}

bool IsClaimCommitted(IDatabase& database, const std::string& token) {
  return !database.OpenRecordset("SELECT Token FROM IngestedClaims WHERE Token = ?", {CDbValue::Text(token)})->IsEOF();
}

// The primary key refuses a token stored before.
void RecordClaim(IDatabase& database, const std::string& token) {
  database.Execute("INSERT INTO IngestedClaims (Token) VALUES (?)", {CDbValue::Text(token)});
}

void RecordClaimOnce(IDatabase& database, const std::string& token) {
  database.Execute("INSERT INTO IngestedClaims (Token) VALUES (?) ON CONFLICT DO NOTHING", {CDbValue::Text(token)});
}

// Call only once the file is gone, or a later run would import it again.
void ForgetClaim(IDatabase& database, const std::string& token) {
  database.Execute("DELETE FROM IngestedClaims WHERE Token = ?", {CDbValue::Text(token)});
}

}  // namespace trevlo
