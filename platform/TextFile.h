// Text files as the stores use them: lines end with CR LF on disk and "\n" in
// memory; a file being written is exclusive (one writer, no readers), a file
// being read admits other readers but no writer. The exclusion uses real
// locks on the open file (open file description locks), so it holds between
// processes and on network file systems that forward locks.
//
// Files are named as CTreePath: a file of a shared tree is opened beneath
// the tree's folder, never through a link, and only as a regular file (see
// platform/TreePath.h); a plain path string names a file of its own folder.
//
// Open reports failure by its result (and fills the exception when given);
// errors once a file is open are thrown as CFileException.
#pragma once

#include <string>
#include <string_view>

#include "FileException.h"
#include "TreePath.h"

namespace trevlo {

class CTextFileReader {
 public:
  // The longest line taken, line end not counted. The tree's lines are a few
  // hundred bytes (a settings row, a catalog row, one found file); a megabyte
  // is far beyond any of them and still bounds what a reader holds, so that a
  // damaged or hostile file fails at once instead of growing without end.
  static constexpr size_t kMaxLineLength = 1024 * 1024;

  // What a last line without its line end is. In the tree's records and
  // access logs it is a write cut short (a crash, a full disk) and is not a
  // line; a settings file saved by an editor may end without a line end, and
  // its last line counts.
  enum class UnendedLastLine { Skip, Take };

  CTextFileReader() = default;
  CTextFileReader(const CTextFileReader&) = delete;
  CTextFileReader& operator=(const CTextFileReader&) = delete;
  ~CTextFileReader();

  // A file of a tree is opened as a regular file only (a pipe or device is
  // refused, never waited on); a plain path is opened as it always was,
  // following a link, since the user named that file.
  bool Open(const CTreePath& path, CFileException* error = nullptr,
            UnendedLastLine unended = UnendedLastLine::Skip);
  // Next line without its line end; false at the end of the file. A line
  // longer than kMaxLineLength throws (invalidFile, naming the file and the
  // limit).
  bool ReadString(std::string& line);
  // The next bytes not read yet (up to count; fewer at the end of the file),
  // left for the next read.
  std::string_view Peek(size_t count);
  // Every byte not read yet, for a reader that splits the lines itself (a
  // text whose line ends are two bytes). More than limit bytes throws
  // (invalidFile, naming the file and the limit).
  std::string ReadRest(size_t limit);
  void Close();
  bool IsOpen() const { return m_fd >= 0; }

 private:
  bool Fill();

  int m_fd = -1;
  int m_lockFd = -1;  // where the lock is held when not on the file itself (Windows)
  std::string m_path;
  std::string m_buffer;
  size_t m_pos = 0;   // start of the next line in m_buffer
  size_t m_scan = 0;  // m_buffer has no line feed between m_pos and here
  bool m_eof = false;
  UnendedLastLine m_unended = UnendedLastLine::Skip;
};

// Replaces a file whole, or makes it whole. The new text goes to a temporary
// file beside the target, made exclusively under a name no other process can
// guess ("<name>.<random>.tmp"); Commit flushes it to disk and renames it
// over the target in one step. Until then, and if anything fails or the
// writer is destroyed without Commit, the previous file stays exactly as it
// was, and a file that was missing stays missing: a target appears only
// whole. An existing target is locked from Open to Commit; a missing one is
// given its name with a rename that never replaces, and should another
// writer have made it meanwhile, that file is locked and replaced as usual
// (a sharing violation when it is held). A temporary file a killed writer
// left is swept by SweepTemporaryFiles (platform/TreePath.h).
class CTextFileWriter {
 public:
  CTextFileWriter() = default;
  CTextFileWriter(const CTextFileWriter&) = delete;
  CTextFileWriter& operator=(const CTextFileWriter&) = delete;
  ~CTextFileWriter();

  bool Open(const CTreePath& path, CFileException* error = nullptr);
  void WriteString(std::string_view text);  // "\n" becomes CR LF
  void Commit();
  void Abort();

 private:
  void Flush();
  void Publish();

  int m_folderFd = -1;
  int m_lockFd = -1;  // the target, locked (its lock file on Windows); -1 when it was missing
  int m_fd = -1;
  std::string m_path;  // for errors
  std::string m_name;
  std::string m_tempName;
  std::string m_buffer;
};

// Appends to a file, creating it when missing; exclusive while open. Each
// WriteString is whole or not at all: a write that fails part way (a full
// disk) cuts the file back to its size before and throws. A tail without a
// line end (a writer that died part way) is cut off at Open, so that the next
// line is never glued to it.
class CTextFileAppender {
 public:
  CTextFileAppender() = default;
  CTextFileAppender(const CTextFileAppender&) = delete;
  CTextFileAppender& operator=(const CTextFileAppender&) = delete;
  ~CTextFileAppender();

  bool Open(const CTreePath& path, CFileException* error = nullptr);
  void WriteString(std::string_view text);  // "\n" becomes CR LF
  void Close();

 private:
  bool OpenLocked(int folder, const CTreePath& path, CFileException* error);
  void CutUnendedTail();

  int m_fd = -1;
  int m_lockFd = -1;  // the lock file beside the file (Windows)
  std::string m_path;
};

bool RemoveFile(const CTreePath& path);

}  // namespace trevlo
