// The Win32 family of the platform layer on the answers of a running system.
#include <gtest/gtest.h>

#include "platform/FileName.h"

namespace trevlo {
namespace {

TEST(Win32FileName, FolderEndsAtTheLastBackslashOrColon) {
  struct Case {
    const char* path;
    const char* folder;
  } cases[] = {
      {"C:\\Trevlo\\Ingestor.exe", "C:\\Trevlo\\"},
      {"C:Ingestor.exe", "C:"},
      {"\\\\server\\share\\Ingestor.exe", "\\\\server\\share\\"},
      {"C:/Trevlo/Ingestor.exe", "C:/Trevlo/"},
      {"Ingestor.exe", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
}

}  // namespace
}  // namespace trevlo
