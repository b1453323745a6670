#include "platform/TreePath.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <functional>

#include "platform/TextFile.h"
#include "tests/support/TempFolder.h"

namespace trevlo {
namespace {

using test::Exists;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// A pipe, a socket or a link in place of a file must fail at once, never
// wait: a test that would wait is stopped by the alarm.
class TreePathTest : public ::testing::Test {
 protected:
  void SetUp() override { ::alarm(20); }
  void TearDown() override { ::alarm(0); }
};

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

void MakeSocket(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
  ::close(fd);
}

// Every operation of the file layer on a file of the tree.
struct Operation {
  const char* name;
  std::function<bool(const CTreePath&, CFileException&)> run;
};

std::vector<Operation> Operations() {
  return {
      {"read",
       [](const CTreePath& path, CFileException& error) {
         CTextFileReader file;
         return file.Open(path, &error);
       }},
      {"replace",
       [](const CTreePath& path, CFileException& error) {
         CTextFileWriter file;
         if (!file.Open(path, &error)) return false;
         file.WriteString("forged\n");
         file.Commit();
         return true;
       }},
      {"append",
       [](const CTreePath& path, CFileException& error) {
         CTextFileAppender file;
         if (!file.Open(path, &error)) return false;
         file.WriteString("forged\n");
         return true;
       }},
      {"remove", [](const CTreePath& path, CFileException&) { return RemoveFile(path); }},
  };
}

// A member of the group replaces a folder of the tree by a link to a folder
// of root's: nothing there is read, written, appended to or removed, and
// the error says why.
TEST_F(TreePathTest, AFolderOfTheTreeThatIsALinkIsNeverFollowed) {
  TempFolder tree, outside;
  WriteBytes(outside / "PC1.csv", "private\r\n");
  std::filesystem::create_symlink(outside.path(), tree / "AccessLogs");
  for (const Operation& op : Operations()) {
    SCOPED_TRACE(op.name);
    CFileException error;
    EXPECT_FALSE(op.run(CTreePath(tree.path(), "AccessLogs/PC1.csv"), error));
    if (std::string(op.name) != "remove") {
      EXPECT_EQ(error.m_cause, CFileException::invalidFile);
      EXPECT_TRUE(IsRefusal(error));
      EXPECT_NE(std::string(error.what()).find("a folder that is a symbolic link"), std::string::npos) << error.what();
    }
    EXPECT_EQ(ReadBytes(outside / "PC1.csv"), "private\r\n");
    EXPECT_EQ(Names(outside.path()), std::vector<std::string>{"PC1.csv"});
  }
  const CFolderListing listing = ListTreeFolder(CTreePath(tree.path(), "AccessLogs/"));
  EXPECT_TRUE(listing.files.empty());
  ASSERT_EQ(listing.refused.size(), 1u);
  EXPECT_TRUE(IsRefusal(listing.refused[0])) << listing.refused[0].what();
  EXPECT_TRUE(SweepTemporaryFiles(CTreePath(tree.path(), "AccessLogs/"), 0).empty());

  // The tree's own folder is opened as named: a link there is the
  // administrator's choice.
  std::filesystem::create_directory(outside / "LogicalDrives");
  std::filesystem::create_symlink(outside.path(), tree / "install");
  CFileException error;
  EXPECT_TRUE(Operations()[1].run(CTreePath(tree / "install/", "LogicalDrives/PC1.csv"), error)) << error.what();
  EXPECT_EQ(ReadBytes(outside / "LogicalDrives/PC1.csv"), "forged\r\n");
}

TEST_F(TreePathTest, PathsThatLeaveTheTreeAreRefused) {
  TempFolder tree;
  std::filesystem::create_directory(tree / "Results");
  for (const char* inside : {"../x.csv", "Results/../../x.csv", "/etc/x.csv", "Results//x.csv", "./x/y.csv"}) {
    SCOPED_TRACE(inside);
    CFileException error;
    EXPECT_FALSE(Operations()[1].run(CTreePath(tree.path(), inside), error));
    EXPECT_EQ(error.m_cause, CFileException::badPath);
  }
  EXPECT_EQ(Names(tree.path()), std::vector<std::string>{"Results"});
}

// Links, pipes and sockets where a file of the tree belongs: every
// operation fails at once with why; a listing leaves them out and says so.
TEST_F(TreePathTest, OnlyRegularFilesAreTaken) {
  TempFolder tree, outside;
  WriteBytes(outside / "secret", "private\r\n");
  std::filesystem::create_directory(tree / "T");
  std::filesystem::create_symlink(outside / "secret", tree / "T/link.csv");
  ASSERT_EQ(::mkfifo((tree / "T/fifo.csv").c_str(), 0666), 0);
  MakeSocket(tree / "T/sock.csv");
  std::filesystem::create_directory(tree / "T/dir.csv");
  WriteBytes(tree / "T/good.csv", "line\r\n");
  const struct {
    const char* name;
    const char* why;
  } cases[] = {{"link.csv", "a symbolic link"}, {"fifo.csv", "not a regular file"}, {"sock.csv", "not a regular file"}};
  for (const auto& c : cases) {
    for (const Operation& op : Operations()) {
      if (std::string(op.name) == "remove") continue;
      SCOPED_TRACE(std::string(c.name) + " " + op.name);
      CFileException error;
      EXPECT_FALSE(op.run(CTreePath(tree.path(), std::string("T/") + c.name), error));
      EXPECT_TRUE(IsRefusal(error)) << error.what();
      EXPECT_NE(std::string(error.what()).find(c.why), std::string::npos) << error.what();
    }
  }
  EXPECT_EQ(ReadBytes(outside / "secret"), "private\r\n");
  const CFolderListing listing = ListTreeFolder(CTreePath(tree.path(), "T/"));
  EXPECT_EQ(listing.files, std::vector<std::string>{"good.csv"});
  EXPECT_EQ(listing.refused.size(), 4u);
}

// A new file appears only whole: nothing under its name until Commit, and
// nothing at all when the writer stops before.
TEST_F(TreePathTest, AFirstWriteAppearsOnlyWhole) {
  TempFolder dir;
  const std::string path = dir / "x.csv";
  {
    CTextFileWriter writer;
    ASSERT_TRUE(writer.Open(path));
    writer.WriteString("one\n");
    EXPECT_FALSE(Exists(path)) << "an empty target before the text is there";
  }
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{}) << "an abandoned first write leaves nothing";
  CTextFileWriter writer;
  ASSERT_TRUE(writer.Open(path));
  writer.WriteString("one\n");
  EXPECT_FALSE(Exists(path));
  writer.Commit();
  EXPECT_EQ(ReadBytes(path), "one\r\n");
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"x.csv"});
}

// Two writers of a file that is missing: the one that commits last replaces
// what the first made, as any later write does; while a reader holds the
// file the first made, the second's Commit is a sharing violation and
// leaves that file.
TEST_F(TreePathTest, TwoFirstWritesAtOnceEndInOneWholeFile) {
  TempFolder dir;
  const std::string path = dir / "x.csv";
  {
    CTextFileWriter first, second;
    ASSERT_TRUE(first.Open(path));
    ASSERT_TRUE(second.Open(path)) << "no \"File exists\" for the second";
    first.WriteString("first\n");
    second.WriteString("second\n");
    first.Commit();
    second.Commit();
  }
  EXPECT_EQ(ReadBytes(path), "second\r\n");
  ASSERT_TRUE(RemoveFile(path));
  {
    CTextFileWriter first, second;
    ASSERT_TRUE(first.Open(path));
    ASSERT_TRUE(second.Open(path));
    first.WriteString("first\n");
    first.Commit();
    CTextFileReader reader;
    ASSERT_TRUE(reader.Open(path));
    second.WriteString("second\n");
    try {
      second.Commit();
      ADD_FAILURE() << "replaced a file a reader holds";
    } catch (const CFileException& error) {
      EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
    }
  }
  EXPECT_EQ(ReadBytes(path), "first\r\n");
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"x.csv"});
}

// The temporary file's name cannot be guessed, so nothing planted beforehand
// can be at it; what a writer killed part way left goes once it is a day old.
TEST_F(TreePathTest, TemporaryNamesAreUnguessableAndLeftoversAreSwept) {
  TempFolder dir;
  std::string firstTemp;
  {
    CTextFileWriter writer;
    ASSERT_TRUE(writer.Open(dir / "x.csv"));
    const auto names = Names(dir.path());
    ASSERT_EQ(names.size(), 1u);
    firstTemp = names[0];
    EXPECT_TRUE(IsTemporaryName(firstTemp));
    EXPECT_EQ(firstTemp.rfind("x.csv.", 0), 0u) << firstTemp;
    EXPECT_EQ(firstTemp.size(), std::string("x.csv..tmp").size() + 16) << firstTemp;
  }
  {
    CTextFileWriter writer;
    ASSERT_TRUE(writer.Open(dir / "x.csv"));
    EXPECT_NE(Names(dir.path())[0], firstTemp) << "the same name twice";
  }

  const time_t twoDaysAgo = ::time(nullptr) - 2 * 24 * 60 * 60;
  auto age = [&](const std::string& name) {
    const struct timespec times[2] = {{twoDaysAgo, 0}, {twoDaysAgo, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir / name).c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << name;
  };
  WriteBytes(dir / "old.csv.k3j5h2g7f9d1s8a6.tmp", "half");
  age("old.csv.k3j5h2g7f9d1s8a6.tmp");
  WriteBytes(dir / "old.csv.tmp", "half, from an older writer");
  age("old.csv.tmp");
  WriteBytes(dir / "new.csv.a1b2c3d4e5f6g7h8.tmp", "a writer at work");
  WriteBytes(dir / "kept.csv", "line\r\n");
  age("kept.csv");
  TempFolder outside;
  WriteBytes(outside / "victim.tmp", "private");
  std::filesystem::create_symlink(outside / "victim.tmp", dir / "link.csv.0000000000000000.tmp");
  age("link.csv.0000000000000000.tmp");

  const auto swept = SweepTemporaryFiles(CTreePath(dir.path()), 24 * 60 * 60);
  EXPECT_EQ(swept.size(), 2u);
  EXPECT_EQ(Names(dir.path()),
            (std::vector<std::string>{"kept.csv", "link.csv.0000000000000000.tmp", "new.csv.a1b2c3d4e5f6g7h8.tmp"}));
  EXPECT_EQ(ReadBytes(outside / "victim.tmp"), "private");
}

}  // namespace
}  // namespace trevlo
