// The build's installed folder is relocatable: each of its programs and
// libraries finds the others beside itself and searches nowhere else (no
// absolute folder, no empty entry that would mean the current folder).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "tests/support/RunProgram.h"

namespace trevlo {
namespace {

namespace fs = std::filesystem;

bool IsElfFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  char magic[4] = {};
  return in.read(magic, sizeof magic) && std::string(magic, 4) == "\x7f" "ELF";
}

TEST(DistFolder, EveryProgramAndLibrarySearchesOnlyItsOwnFolder) {
  int elfFiles = 0;
  const std::regex runPath(R"(\((RUNPATH|RPATH)\)\s+Library (runpath|rpath): \[([^\]]*)\])");
  for (const auto& entry : fs::directory_iterator(TREVLO_DIST_DIR)) {
    if (!entry.is_regular_file() || !IsElfFile(entry.path())) continue;
    ++elfFiles;
    const std::string dynamic = test::RunProgram("/usr/bin/readelf", {"-d", entry.path().string()}).out;
    std::smatch match;
    ASSERT_TRUE(std::regex_search(dynamic, match, runPath)) << entry.path() << ":\n" << dynamic;
    EXPECT_EQ(match[3].str(), "$ORIGIN") << entry.path();
  }
  EXPECT_GE(elfFiles, 6);
}

}  // namespace
}  // namespace trevlo
