// Several TrevloSetup runs at once on one empty folder: one database appears,
// whole, made by one of them; the others keep it and say so, nothing of
// theirs is left, and every later run accepts the folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <set>

#include "store/Database.h"
#include "store/DbValue.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace trevlo {
namespace {

namespace fs = std::filesystem;

const std::string kSetup = std::string(TREVLO_DIST_DIR) + "TrevloSetup";
constexpr int kRuns = 8;
constexpr int kRounds = 6;

std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// Both ways a database takes its name: renameat2 with RENAME_NOREPLACE, and
// link() where the file system refuses rename flags.
class SetupAtOnce : public ::testing::TestWithParam<const char*> {};

INSTANTIATE_TEST_SUITE_P(Renames, SetupAtOnce, ::testing::Values("renameat2", "link"));

TEST_P(SetupAtOnce, OneWholeDatabaseAndNoLeftovers) {
  const std::string preload = std::string(GetParam()) == "link" ? TREVLO_NO_RENAME_FLAGS : "";
  const std::set<std::string> expected = {"Hardware", "BIOS",     "Results",    "LogicalDrives", "Network", "Printers",
                                          "Graphics", "AccessLogs", "TrevloInventory.mdb", "Config.csv", "Apps.csv"};
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    test::TempFolder dir;
    std::vector<std::future<test::ProgramResult>> runs;
    for (int i = 0; i < kRuns; ++i)
      runs.push_back(std::async(std::launch::async, [&dir, &preload, i] {
        return test::RunProgram(kSetup, {"--admin", "Admin" + std::to_string(i), dir.path()},
                                {"TREVLO_ADMIN_PASSWORD=secret" + std::to_string(i), "LD_PRELOAD=" + preload});
      }));
    std::vector<std::string> makers;
    for (int i = 0; i < kRuns; ++i) {
      const test::ProgramResult result = runs[i].get();
      EXPECT_EQ(result.exitCode, 0) << "run " << i << ":\n" << result.out << result.err;
      const std::string admin = "Admin" + std::to_string(i);
      if (result.out.find("TrevloInventory.mdb (administrator " + admin + ")") != std::string::npos)
        makers.push_back(admin);
      // A run that found the database finished by another says so.
      if (result.out.find("TrevloInventory.mdb, made meanwhile by another run of TrevloSetup") != std::string::npos) {
        EXPECT_NE(result.out.find("(the administrator " + admin + " given here was not added)\n"), std::string::npos)
            << result.out;
      }
    }
    ASSERT_EQ(makers.size(), 1u) << "exactly one run made the database";
    EXPECT_EQ(Names(dir.path()), expected) << "no temporary file or journal is left";

    // The database is whole: it opens, and its one Administrator is the maker's.
    {
      auto db = DefaultDatabaseEngine().OpenDatabase(dir / "TrevloInventory.mdb", false, true);
      auto rows = db->OpenRecordset("SELECT OperatorID, OperatorAccess FROM Operators;", {});
      ASSERT_FALSE(rows->IsEOF());
      EXPECT_EQ(FieldToText(rows->GetField(size_t{0})), makers[0]);
      EXPECT_EQ(FieldToInt(rows->GetField(size_t{1})), 2);
      rows->MoveNext();
      EXPECT_TRUE(rows->IsEOF());
      rows->Close();
      db->Close();
    }
    const test::ProgramResult later = test::RunProgram(kSetup, {dir.path()}, {"TREVLO_ADMIN_PASSWORD="});
    EXPECT_EQ(later.exitCode, 0) << later.out << later.err;
    EXPECT_NE(later.out.find("is ready; nothing to do"), std::string::npos) << later.out << later.err;
  }
}

}  // namespace
}  // namespace trevlo
