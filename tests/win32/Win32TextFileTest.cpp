// The text files of a shared tree on Windows: a replacement of a file that
// exists, while a reader and an appender come and go, and the locks that
// keep writers apart.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/TextFile.h"
#include "platform/win32/WideText.h"

namespace trevlo {
namespace {

namespace fs = std::filesystem;

// Runs the text file writer, reader and appender on real files, in a folder named by process id
// and test name so that tests running at once do not meet. Text goes in through the classes under
// test, and whole files are read back with a plain binary stream, which shows the bytes on disk. A
// writer goes through Open, WriteString and Commit in that order, and holds others off until the
// Commit.
class Win32TextFile : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH + 1];
    ::GetTempPathW(MAX_PATH + 1, temp);
    m_folder = fs::path(temp) / ("trevlo-text-" + std::to_string(::GetCurrentProcessId()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(m_folder / "Hardware");
  }
  void TearDown() override {
    std::error_code ignored;
    // The overload with an error code does not throw, so a file still held open cannot end the run
    // from here.
    fs::remove_all(m_folder, ignored);
  }
  CTreePath Tree(const std::string& inside) const { return CTreePath(Narrow(m_folder.wstring()) + "\\", inside); }
  std::string Contents(const std::string& inside) const {
    std::ifstream file(m_folder / fs::path(Widen(inside)), std::ios::binary);
    // Binary mode keeps the "\r" that text mode would drop. A missing file reads as an empty
    // string.
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
  void Write(const CTreePath& path, const std::string& text) {
    CTextFileWriter writer;
    CFileException error;
    // A failed ASSERT returns from this helper only; the calling test goes on and meets the old
    // contents.
    ASSERT_TRUE(writer.Open(path, &error)) << error.what();
    writer.WriteString(text);
    writer.Commit();
  }

  fs::path m_folder;
};

TEST_F(Win32TextFile, AFileIsReplacedWholeAgainAndAgain) {
  const CTreePath path = Tree("Hardware/PC1.csv");
  // The last text is shorter than the one before: "third\r\n" has 7 bytes against 16, so writing
  // over the old file in place would leave a tail of 9.
  for (const char* text : {"first\n", "second, longer\n", "third\n"}) Write(path, text);
  EXPECT_EQ(Contents("Hardware/PC1.csv"), "third\r\n");
  // Nothing is left beside it but what the locks need.
  for (const auto& entry : fs::directory_iterator(m_folder / "Hardware")) {
    // Beside PC1.csv only .lock files pass, so a temporary file left by a replacement fails here.
    EXPECT_EQ(entry.path().extension(), entry.path().filename() == "PC1.csv" ? ".csv" : ".lock")
        << entry.path().string();
  }
}

TEST_F(Win32TextFile, AReaderThatClosedAndAnAppenderLeaveTheFileReplaceable) {
  const CTreePath path = Tree("Hardware/PC1.csv");
  Write(path, "one\n");
  {
    // The block closes the reader before the appender opens the same file.
    CTextFileReader reader;
    ASSERT_TRUE(reader.Open(path));
    std::string line;
    ASSERT_TRUE(reader.ReadString(line));
    EXPECT_EQ(line, "one");
  }
  {
    CTextFileAppender appender;
    CFileException error;
    ASSERT_TRUE(appender.Open(path, &error)) << error.what();
    // An appender needs no Commit: its line is in the file once the block has ended.
    appender.WriteString("two\n");
  }
  EXPECT_EQ(Contents("Hardware/PC1.csv"), "one\r\ntwo\r\n");
  Write(path, "three\n");
  EXPECT_EQ(Contents("Hardware/PC1.csv"), "three\r\n");
}

TEST_F(Win32TextFile, AWriterIsAloneAndAReaderWaitsForNoWriter) {
  const CTreePath path = Tree("Hardware/PC1.csv");
  Write(path, "one\n");
  CTextFileWriter first;
  ASSERT_TRUE(first.Open(path));
  CTextFileWriter second;
  CFileException error;
  EXPECT_FALSE(second.Open(path, &error));
  EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
  CTextFileReader reader;
  EXPECT_FALSE(reader.Open(path, &error));
  EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
  first.WriteString("two\n");
  first.Commit();
  // The first writer still exists here, so it is Commit and not its destructor that lets the
  // reader in. The reader refused above can be opened again.
  EXPECT_TRUE(reader.Open(path));
  std::string line;
  ASSERT_TRUE(reader.ReadString(line));
  EXPECT_EQ(line, "two");
}

}  // namespace
}  // namespace trevlo
