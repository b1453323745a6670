// TrevloSetup --import: an older installation's database becomes a new
// installation's, with the manager's import texts; a file that cannot be
// imported leaves nothing made.
#include <gtest/gtest.h>

#include <filesystem>

#include "store/SqliteDatabase.h"
#include "tests/import/OlderLayoutSource.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace trevlo {
namespace {

namespace fs = std::filesystem;

// Imports a database into a folder with the real program, then reads the result back from the new
// store or checks that nothing was made. Import passes the source file and the target folder;
// Scalar fetches one value from the opened database. The first test makes its own source in the
// older layout, the second goes through files that are refused for different reasons.
const std::string kSetup = std::string(TREVLO_DIST_DIR) + "TrevloSetup";

test::ProgramResult Import(const std::string& file, const std::string& folder) {
  return test::RunProgram(kSetup, {"--import", file, folder}, {"TREVLO_ADMIN_PASSWORD=secret"});
}

// Gives the first field of the first row. An empty result becomes "(none)", so a row lost in the
// import shows as a readable mismatch.
std::string Scalar(IDatabase& db, const std::string& sql) {
  const auto rows = db.OpenRecordset(sql);
  return rows->IsEOF() ? std::string("(none)") : FieldToText(rows->GetField(size_t{0}));
}

TEST(SetupImport, AnOlderInstallationsDatabaseBecomesTheNewStore) {
  test::TempFolder dir;
  test::MakeOlderLayoutSource(dir / "old.mdb");
  fs::create_directory(dir / "new");
  const auto run = Import(dir / "old.mdb", dir / "new");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("Importing devices (older database layout)..."), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("The device table of the chosen database is not of the current layout."), std::string::npos)
      << run.err;
  EXPECT_NE(run.out.find("imported " + (dir / "old.mdb")), std::string::npos) << run.out;
  const auto db = CSqliteEngine().OpenDatabase(dir / "new/TrevloInventory.mdb", false, true);
  EXPECT_EQ(Scalar(*db, "SELECT LastCheckDate FROM Hardware WHERE MachineID = 'PC-OLD';"), "2003-05-01");
  EXPECT_EQ(Scalar(*db, "SELECT CheckForThisApp FROM Apps WHERE Name = 'Editor';"), "TRUE");
  EXPECT_TRUE(fs::is_directory(dir / "new/Hardware"));
}

TEST(SetupImport, AFileThatCannotBeImportedMakesNothing) {
  test::TempFolder dir;
  // 4096 equal bytes: the file exists and has a size, but its content is no database, unlike the
  // missing file in the next case.
  test::WriteBytes(dir / "random.mdb", std::string(4096, '\x5a'));
  const std::string jet = std::string(TREVLO_SHARED_FIXTURES_DIR) + "jet/nwind.mdb";
  const struct {
    std::string file;
    const char* says;
  } cases[] = {{dir / "random.mdb", "is not a database"},
               {dir / "missing.mdb", "Could not find file"},
               {jet, "is not an inventory database (no Hardware table)"}};
  for (const auto& c : cases) {
    if (!fs::exists(c.file) && c.file == jet) continue;  // the real Jet files are beside the project
    SCOPED_TRACE(c.file);
    // The target folder is not made beforehand, so a refused import that had created even the
    // folder would fail the last check of this loop.
    const auto run = Import(c.file, dir / "new");
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("nothing was changed"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir / "new"));
  }
}

}  // namespace
}  // namespace trevlo
