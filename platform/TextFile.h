// Text files as the stores use them: lines end with CR LF on disk and "\n" in
// memory; a file being written is exclusive (one writer, no readers), a file
// being read admits other readers but no writer. The exclusion uses real
// locks on the open file (open file description locks), so it holds between
// processes and on network file systems that forward locks.
//
// Open reports failure by its result (and fills the exception when given);
// errors once a file is open are thrown as CFileException.
#pragma once

#include <string>
#include <string_view>

#include "FileException.h"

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

  bool Open(const std::string& path, CFileException* error = nullptr,
            UnendedLastLine unended = UnendedLastLine::Skip);
  // Next line without its line end; false at the end of the file. A line
  // longer than kMaxLineLength throws (invalidFile, naming the file and the
  // limit).
  bool ReadString(std::string& line);
  void Close();
  bool IsOpen() const { return m_fd >= 0; }

 private:
  bool Fill();

  int m_fd = -1;
  std::string m_path;
  std::string m_buffer;
  size_t m_pos = 0;   // start of the next line in m_buffer
  size_t m_scan = 0;  // m_buffer has no line feed between m_pos and here
  bool m_eof = false;
  UnendedLastLine m_unended = UnendedLastLine::Skip;
};

// Replaces a file whole. The new text goes to a temporary file beside the
// target; Commit flushes it to disk and renames it over the target in one
// step. Until then, and if anything fails or the writer is destroyed without
// Commit, the previous file stays exactly as it was; a file that was not there
// appears only at Commit.
class CTextFileWriter {
 public:
  CTextFileWriter() = default;
  CTextFileWriter(const CTextFileWriter&) = delete;
  CTextFileWriter& operator=(const CTextFileWriter&) = delete;
  ~CTextFileWriter();

  bool Open(const std::string& path, CFileException* error = nullptr);
  void WriteString(std::string_view text);  // "\n" becomes CR LF
  void Commit();
  void Abort();

 private:
  bool OpenNew(const std::string& path, CFileException* error);
  void Flush();

  int m_lockFd = -1;
  int m_fd = -1;
  std::string m_path;
  std::string m_tempPath;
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

  bool Open(const std::string& path, CFileException* error = nullptr);
  void WriteString(std::string_view text);  // "\n" becomes CR LF
  void Close();

 private:
  bool OpenLocked(const std::string& path, CFileException* error);
  void CutUnendedTail();

  int m_fd = -1;
  std::string m_path;
};

bool RemoveFile(const std::string& path);

}  // namespace trevlo
