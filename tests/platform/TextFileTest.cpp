/*
 * Checks the reader, the writer and the appender of text files, and the CFileException that
 * carries their failures. A writer's text appears under the real name only at Commit, so a writer
 * that is dropped, runs out of space or is killed leaves what was there before. An appender works
 * on the file itself and must undo a line it cannot write whole. Readers share a file with each
 * other but not with writers. Where a limit, a mount or a killed writer is needed, a forked child
 * plays that part and the parent judges how it ended.
 */
#include "platform/TextFile.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "tests/support/FileHeldElsewhere.h"
#include "tests/support/TempFolder.h"

namespace trevlo {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// Reads until ReadString returns false, which means the end of the file; a line over the limit
// throws instead and ends the test. By default a last line without its end is left out of the
// result.
std::vector<std::string> ReadAll(const std::string& path,
                                 CTextFileReader::UnendedLastLine unended = CTextFileReader::UnendedLastLine::Skip) {
  CTextFileReader reader;
  EXPECT_TRUE(reader.Open(path, nullptr, unended));
  std::vector<std::string> lines;
  std::string line;
  while (reader.ReadString(line)) lines.push_back(line);
  return lines;
}

// Counts the direct entries of the folder. The tests use it to show that no temporary file was
// left beside the real ones.
size_t FilesIn(const std::string& folder) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

TEST(TextFile, WritesCrLfAndReadsEveryLineEnd) {
  TempFolder dir;
  CTextFileWriter writer;
  ASSERT_TRUE(writer.Open(dir / "a.csv"));
  // One call may carry several lines: each LF is written as CR LF, also the one that makes an
  // empty line.
  writer.WriteString("one;1\n\nthree\n");
  writer.Commit();
  EXPECT_EQ(ReadBytes(dir / "a.csv"), "one;1\r\n\r\nthree\r\n");
  EXPECT_EQ(ReadAll(dir / "a.csv"), (std::vector<std::string>{"one;1", "", "three"}));

  WriteBytes(dir / "b.csv", "unix\nmixed\r\nlast without end");
  EXPECT_EQ(ReadAll(dir / "b.csv"), (std::vector<std::string>{"unix", "mixed"}))
      << "a last line without its end is a write cut short";
  EXPECT_EQ(ReadAll(dir / "b.csv", CTextFileReader::UnendedLastLine::Take),
            (std::vector<std::string>{"unix", "mixed", "last without end"}));
  WriteBytes(dir / "c.csv", "");
  EXPECT_TRUE(ReadAll(dir / "c.csv").empty());
}

TEST(TextFile, ReadsLinesLongerThanItsBuffer) {
  TempFolder dir;
  const std::string longLine(200000, 'x');
  WriteBytes(dir / "long.csv", longLine + "\r\nshort\r\n");
  // The short line matters as much as the long one: bytes read beyond the first line's end must be
  // kept for the next call.
  EXPECT_EQ(ReadAll(dir / "long.csv"), (std::vector<std::string>{longLine, "short"}));
}

TEST(TextFile, ALineHasALimitAndBeyondItTheReadFailsClearly) {
  TempFolder dir;
  // The limit counts the line without its end, so kMax bytes and a CR LF are still taken.
  constexpr size_t kMax = CTextFileReader::kMaxLineLength;
  const struct {
    size_t length;
    const char* end;
    bool taken;
  } cases[] = {
      {kMax, "\r\n", true}, {kMax, "\n", true}, {kMax + 1, "\r\n", false}, {kMax + 1, "\n", false},
      {kMax + 1, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.length << " bytes, end \"" << (c.end[0] ? "CR LF/LF" : "none") << '"');
    const std::string line(c.length, 'x');
    // In the case without an end, "after" runs on from the long line, which makes it kMax + 6
    // bytes before its CR LF.
    WriteBytes(dir / "a.csv", "first\r\n" + line + c.end + "after\r\n");
    CTextFileReader reader;
    ASSERT_TRUE(reader.Open(dir / "a.csv", nullptr, CTextFileReader::UnendedLastLine::Take));
    std::string read;
    ASSERT_TRUE(reader.ReadString(read));
    if (c.taken) {
      ASSERT_TRUE(reader.ReadString(read));
      EXPECT_EQ(read, line);
      ASSERT_TRUE(reader.ReadString(read));
      EXPECT_EQ(read, "after");
    } else {
      EXPECT_THROW(reader.ReadString(read), CFileException);
    }
  }

  // A 100 MB line (a file of zero bytes, made sparse) fails once the limit is
  // passed, without reading or holding the rest.
  const std::string huge = dir / "huge.csv";
  WriteBytes(huge, "");
  ASSERT_EQ(::truncate(huge.c_str(), 100 * 1024 * 1024), 0);
  CTextFileReader reader;
  ASSERT_TRUE(reader.Open(huge));
  std::string read;
  // Caught by hand and not with EXPECT_THROW, because the cause, the file name and the message are
  // checked as well.
  try {
    reader.ReadString(read);
    ADD_FAILURE() << "a 100 MB line was read";
  } catch (const CFileException& error) {
    EXPECT_EQ(error.m_cause, CFileException::invalidFile);
    EXPECT_EQ(error.m_strFileName, huge);
    const std::string text = error.what();
    EXPECT_NE(text.find(huge), std::string::npos) << text;
    EXPECT_NE(text.find(std::to_string(kMax)), std::string::npos) << text;
  }
  // The capacity is tested and not the size, since a string that had grown and was then cleared
  // would still show the memory it took.
  EXPECT_LE(read.capacity(), kMax) << "the line did not grow";
}

TEST(TextFile, AWriterThatDoesNotCommitLeavesThePreviousFile) {
  TempFolder dir;
  WriteBytes(dir / "Hardware.csv", "previous\r\n");
  {
    // The inner block ends the writer's life before the file is read: its destructor, without a
    // Commit, has to drop the new text.
    CTextFileWriter writer;
    ASSERT_TRUE(writer.Open(dir / "Hardware.csv"));
    writer.WriteString(std::string(300000, 'n'));  // flushed to the new file already
  }
  EXPECT_EQ(ReadBytes(dir / "Hardware.csv"), "previous\r\n");
  {
    CTextFileWriter writer;
    ASSERT_TRUE(writer.Open(dir / "new.csv"));
    writer.WriteString("never committed\n");
  }
  EXPECT_FALSE(test::Exists(dir / "new.csv"));
  EXPECT_EQ(FilesIn(dir.path()), 1u) << "no temporary file may stay behind";
}

TEST(TextFile, AFullDiskDuringTheWriteKeepsThePreviousFile) {
  TempFolder dir;
  const std::string path = dir / "Results.csv";
  WriteBytes(path, "old line\r\n");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The limit is set in a child because it holds for the whole process, and a lowered hard limit
  // cannot be raised again without privilege. SIGXFSZ would kill the child at the limit; once it
  // is ignored, the write returns an error that must arrive as diskFull.
  if (child == 0) {
    // The file size limit makes writes fail as a full disk does.
    ::signal(SIGXFSZ, SIG_IGN);
    // The loop below writes about 41,000 bytes, 1000 lines of 41 with their CR LF, so it must run
    // into a limit of 4096.
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // 12 stays if Commit goes through despite the limit; 10 means that Open failed, 11 a wrong
    // cause and 0 the expected failure. The writer lives inside the try block, so its destructor
    // has removed the temporary file before _exit, which runs no destructors.
    int code = 12;
    try {
      CTextFileWriter writer;
      if (!writer.Open(path)) ::_exit(10);
      for (int i = 0; i < 1000; ++i) writer.WriteString("a found application line of some length\n");
      writer.Commit();
    } catch (const CFileException& error) {
      code = error.m_cause == CFileException::diskFull ? 0 : 11;
    }
    ::_exit(code);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The exit code has a meaning only if the child ended by itself and not by a signal.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadBytes(path), "old line\r\n");
  EXPECT_EQ(FilesIn(dir.path()), 1u);
}

// A full disk, for real: a small tmpfs in a mount namespace of a child
// process, filled so that a line cannot be appended whole.
TEST(TextFile, AnAppendOnAFullDiskLeavesTheFileAsItWas) {
  if (::geteuid() != 0) GTEST_SKIP() << "not root: no private mounts";
  TempFolder dir;
  const std::string mountPoint = dir / "small";
  ASSERT_EQ(::mkdir(mountPoint.c_str(), 0755), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // Each step has its own exit code. 20 to 22 mean that the system allows no private mount, and
  // the parent skips the test; the others are failures, and the parent explains 26, 27, 28 and 30
  // in words.
  if (child == 0) {
    if (::unshare(CLONE_NEWNS) != 0) ::_exit(20);
    // Has to come before the tmpfs is mounted: a new namespace can still pass its mounts on to the
    // one it was copied from, and the small disk would then appear outside the child as well.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) ::_exit(21);
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0) ::_exit(22);
    const std::string log = mountPoint + "/PC1.csv";
    const std::string filler = mountPoint + "/filler";
    int code = 0;
    try {
      {
        // The appender closes at the end of this block, so the first line is in the file and its
        // block is taken before the filler uses up the rest.
        CTextFileAppender appender;
        if (!appender.Open(log)) ::_exit(23);
        appender.WriteString("first;line\n");
      }
      // Fill every free block.
      {
        const std::string block(4096, 'f');
        std::FILE* file = std::fopen(filler.c_str(), "w");
        if (!file) ::_exit(24);
        // Without a buffer a block that does not fit shows in the result of its own fwrite, which
        // is what ends the loop.
        std::setvbuf(file, nullptr, _IONBF, 0);
        while (std::fwrite(block.data(), 1, block.size(), file) == block.size()) {
        }
        std::fclose(file);
      }
      CTextFileAppender appender;
      if (!appender.Open(log)) ::_exit(25);
      try {
        // tmpfs hands out whole pages, so the 12 bytes of the first line leave free room in the
        // log's own page. The start of the long line fits there and the rest does not: the write
        // fails half done, and the appender has to take that start back.
        appender.WriteString(std::string(20000, 'c') + "\n");  // needs blocks that are not there
        code = 26;
      } catch (const CFileException& error) {
        if (error.m_cause != CFileException::diskFull) code = 27;
      }
      appender.Close();
      // The test for 0 keeps the first failure, which a later step must not cover with its own
      // code.
      if (code == 0 && ReadBytes(log) != "first;line\r\n") code = 28;
      ::unlink(filler.c_str());
      // With space free again the next line must follow directly on the first, which shows that
      // the failed append left neither bytes nor a lasting error behind.
      if (code == 0) {
        CTextFileAppender again;
        if (!again.Open(log)) ::_exit(29);
        again.WriteString("second;line\n");
      }
      if (code == 0 && ReadBytes(log) != "first;line\r\nsecond;line\r\n") code = 30;
    } catch (const CFileException&) {
      code = 31;
    }
    ::_exit(code);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  const int code = WEXITSTATUS(status);
  if (code >= 20 && code <= 22) GTEST_SKIP() << "no private tmpfs mount here (step " << code << ")";
  EXPECT_NE(code, 26) << "the line was written on a full disk";
  EXPECT_NE(code, 27) << "the failure is not reported as a full disk";
  EXPECT_NE(code, 28) << "the file changed: a failed append left part of its line";
  EXPECT_NE(code, 30) << "the next line was not whole after space was freed";
  EXPECT_EQ(code, 0);
  EXPECT_EQ(FilesIn(mountPoint), 0u) << "the tmpfs ended with the child";
}

// What a writer killed part way left (a line without its end) is not a line,
// and the next append starts on a line of its own.
TEST(TextFile, AnAppendNeverGluesOntoALineCutShort) {
  TempFolder dir;
  const std::string path = dir / "PC1.csv";
  const struct {
    std::string before, after;
  } cases[] = {
      {"whole\r\nhalf a li", "whole\r\nnext\r\n"},
      {"half a li", "next\r\n"},
      {"whole\r\n", "whole\r\nnext\r\n"},
      {"", "next\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    WriteBytes(path, c.before);
    {
      // The appender cuts the file back to just behind its last line end before it adds anything:
      // of "whole\r\nhalf a li" the first 7 bytes stay. Where there is no line end at all, nothing
      // stays.
      CTextFileAppender appender;
      ASSERT_TRUE(appender.Open(path));
      appender.WriteString("next\n");
    }
    EXPECT_EQ(ReadBytes(path), c.after);
  }
}

TEST(TextFile, ReadersDenyWritersAndWritersDenyEveryone) {
  TempFolder dir;
  const std::string path = dir / "x.csv";
  WriteBytes(path, "line\r\n");

  CFileException error;
  {
    // Both readers stay open to the end of the block, so the writer and the appender below meet a
    // file that is in use.
    CTextFileReader reader, secondReader;
    ASSERT_TRUE(reader.Open(path));
    EXPECT_TRUE(secondReader.Open(path)) << "readers share";
    CTextFileWriter writer;
    EXPECT_FALSE(writer.Open(path, &error));
    EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
    CTextFileAppender appender;
    EXPECT_FALSE(appender.Open(path, &error));
    EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
  }
  {
    // The file is closed to others from Open on, before a single line is written. After the block
    // the same path opens again, since the lock ends with the writer.
    CTextFileWriter writer;
    ASSERT_TRUE(writer.Open(path));
    CTextFileReader reader;
    EXPECT_FALSE(reader.Open(path, &error));
    EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
    CTextFileWriter secondWriter;
    EXPECT_FALSE(secondWriter.Open(path, &error));
    writer.WriteString("new\n");
    writer.Commit();
  }
  EXPECT_EQ(ReadAll(path), std::vector<std::string>{"new"});
}

// The test above has both sides in one process, where a list kept in memory would be enough. This
// one needs a lock that the system keeps.
TEST(TextFile, LocksHoldBetweenProcesses) {
  TempFolder dir;
  const std::string path = dir / "x.csv";
  WriteBytes(path, "line\r\n");
  test::FileHeldElsewhere held(path, false);
  ASSERT_TRUE(held.Held());
  CTextFileWriter writer;
  CFileException error;
  EXPECT_FALSE(writer.Open(path, &error));
  EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
  held.Release();
  EXPECT_TRUE(writer.Open(path)) << "the lock ends with the other process's file";
}

TEST(TextFile, OpenFailuresCarryTheirCause) {
  TempFolder dir;
  CFileException error;
  CTextFileReader reader;
  EXPECT_FALSE(reader.Open(dir / "missing.csv", &error));
  EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
  EXPECT_EQ(error.m_lOsError, ENOENT);
  EXPECT_EQ(error.m_strFileName, dir / "missing.csv");

  CTextFileWriter writer;
  // The system reports ENOENT for a missing folder just as for a missing file, yet the cause has
  // to be badPath here. The errno table at the end of these tests maps ENOENT to fileNotFound, so
  // the errno alone cannot decide it.
  EXPECT_FALSE(writer.Open(dir / "NoSuchFolder/x.csv", &error));
  EXPECT_EQ(error.m_cause, CFileException::badPath);
  CTextFileAppender appender;
  EXPECT_FALSE(appender.Open(dir / "NoSuchFolder/x.csv", &error));
  EXPECT_EQ(error.m_cause, CFileException::badPath);
}

// What the stores write goes into a tree every member of a group writes:
// the group may replace and append to it whatever the writer's umask.
TEST(TextFile, NewAndReplacedFilesAreGroupWritableWhateverTheUmask) {
  TempFolder dir;
  // The struct starts zeroed, so a file that is not there gives mode 0, which matches no expected
  // value.
  auto mode = [&](const std::string& name) {
    struct stat info {};
    ::stat((dir / name).c_str(), &info);
    return info.st_mode & 0777;
  };
  // The expected mode is 0666 less the umask, with read and write for the group added back: 077
  // leaves 0600 and gives 0660, 022 leaves 0644 and gives 0664.
  const struct {
    mode_t umask;
    mode_t expected;
  } cases[] = {{077, 0660}, {022, 0664}, {002, 0664}};
  for (const auto& c : cases) {
    // The umask belongs to the whole process, so the former one is kept and set again after the
    // passes.
    const mode_t previous = ::umask(c.umask);
    for (int pass = 0; pass < 2; ++pass) {  // made, then replaced
      CTextFileWriter writer;
      ASSERT_TRUE(writer.Open(dir / "w.csv"));
      writer.WriteString("line\n");
      writer.Commit();
      CTextFileAppender appender;
      ASSERT_TRUE(appender.Open(dir / "a.csv"));
      appender.WriteString("line\n");
      appender.Close();
      EXPECT_EQ(mode("w.csv"), c.expected) << std::oct << c.umask << " pass " << pass;
      EXPECT_EQ(mode("a.csv"), c.expected) << std::oct << c.umask << " pass " << pass;
    }
    ::umask(previous);
    // Removed so that the next umask meets new files; otherwise its first pass would inherit the
    // rights of these.
    std::filesystem::remove(dir / "w.csv");
    std::filesystem::remove(dir / "a.csv");
  }
  // A file with fewer rights keeps its other bits and gains the group's.
  WriteBytes(dir / "old.csv", "old\r\n");
  ::chmod((dir / "old.csv").c_str(), 0600);
  CTextFileWriter writer;
  ASSERT_TRUE(writer.Open(dir / "old.csv"));
  // Nothing was written, so the file is replaced by an empty one; only its rights matter here.
  // 0600 becomes 0660, and others still get nothing.
  writer.Commit();
  EXPECT_EQ(mode("old.csv"), 0660u);
}

// Another member of the group can put a link where an agent writes; the
// store never writes through it.
TEST(TextFile, LinksAndPipesInPlaceOfAFileAreRefused) {
  TempFolder dir;
  WriteBytes(dir / "victim", "private\n");
  // One link for each way in: the name given to the writer, the name given to the appender, and a
  // temporary name that would be easy to foresee.
  for (const char* name : {"w.csv", "a.csv", "t.csv.tmp"})
    std::filesystem::create_symlink(dir / "victim", dir / name);
  ASSERT_EQ(::mkfifo((dir / "p.csv").c_str(), 0666), 0);
  CTextFileWriter writer;
  EXPECT_FALSE(writer.Open(dir / "w.csv"));
  EXPECT_FALSE(writer.Open(dir / "p.csv")) << "no wait for a reader of a pipe";
  CTextFileAppender appender;
  EXPECT_FALSE(appender.Open(dir / "a.csv"));
  EXPECT_FALSE(appender.Open(dir / "p.csv"));
  // A link planted where a temporary name could be guessed is never used.
  ASSERT_TRUE(writer.Open(dir / "t.csv"));
  writer.WriteString("new\n");
  writer.Commit();
  EXPECT_EQ(ReadBytes(dir / "t.csv"), "new\r\n");
  // Checked last, so that a write through any of the three links would show.
  EXPECT_EQ(ReadBytes(dir / "victim"), "private\n");
}

TEST(TextFile, AppenderAddsCrLfLinesAtTheEnd) {
  TempFolder dir;
  // Each round uses a new appender: the first has to make the file, the second has to find its
  // end.
  for (const char* line : {"first\n", "second\n"}) {
    CTextFileAppender appender;
    ASSERT_TRUE(appender.Open(dir / "log.csv"));
    appender.WriteString(line);
  }
  EXPECT_EQ(ReadBytes(dir / "log.csv"), "first\r\nsecond\r\n");
}

// A writer killed while it makes a file that was not there leaves nothing
// under the file's name: an empty file there would read as a whole empty
// list. While it writes, readers find no file and a second writer is refused;
// the next writer takes over what the dead one left.
TEST(TextFile, AFirstWriteCutShortLeavesNoFile) {
  TempFolder dir;
  const std::string path = dir / "x.csv";
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // SIGKILL cannot be caught, so no destructor runs and nothing is flushed or removed, as when a
    // process is killed from outside.
    CTextFileWriter writer;
    if (!writer.Open(path)) ::_exit(1);
    writer.WriteString(std::string(100000, 'x') + "\n");
    ::raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // A child whose Open failed leaves through _exit(1) and so was not ended by a signal.
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer did not open";
  EXPECT_FALSE(std::filesystem::exists(path));

  // The killed writer's temporary file is left to the sweep; the name is not
  // taken, and the next writer makes the file whole.
  CTextFileWriter writer;
  ASSERT_TRUE(writer.Open(path));
  CFileException error;
  CTextFileReader reader;
  EXPECT_FALSE(reader.Open(path, &error));
  // The cause is fileNotFound and not the sharingViolation that a reader gets while an existing
  // file is being replaced: until Commit there is no file under this name.
  EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
  writer.WriteString("whole\n");
  writer.Commit();
  EXPECT_EQ(ReadAll(path), std::vector<std::string>{"whole"});

  // Given up without Commit, a first write leaves nothing either.
  {
    CTextFileWriter abandoned;
    ASSERT_TRUE(abandoned.Open(dir / "y.csv"));
    abandoned.WriteString("never\n");
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "y.csv"));
}

TEST(FileException, MapsErrnoToTheCauseTable) {
  // 0 is no error, and EINVAL stands for the codes without a cause of their own, which become
  // genericException. EAGAIN is what a lock request that does not wait returns while another
  // holder has the file, hence sharingViolation.
  const struct {
    int error;
    CFileException::Cause cause;
  } cases[] = {
      {0, CFileException::none},
      {ENOENT, CFileException::fileNotFound},
      {ENOTDIR, CFileException::badPath},
      {ENAMETOOLONG, CFileException::badPath},
      {EMFILE, CFileException::tooManyOpenFiles},
      {EACCES, CFileException::accessDenied},
      {EROFS, CFileException::accessDenied},
      {EBADF, CFileException::invalidFile},
      {EMLINK, CFileException::directoryFull},
      {ESPIPE, CFileException::badSeek},
      {EIO, CFileException::hardIO},
      {EAGAIN, CFileException::sharingViolation},
      {ENOLCK, CFileException::lockViolation},
      {ENOSPC, CFileException::diskFull},
      {EDQUOT, CFileException::diskFull},
      {EINVAL, CFileException::genericException},
  };
  for (const auto& c : cases) EXPECT_EQ(CFileException::CauseFromErrno(c.error), c.cause) << c.error;
}

}  // namespace
}  // namespace trevlo
