// A database this process may read but not write: the store, which opens to
// write, counts it as not opened; the engine still opens it to read, as the
// manager does to show the inventory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <optional>

#include "store/DaoInteract.h"
#include "store/DatabaseSetup.h"
#include "tests/support/SystemUsers.h"
#include "tests/support/TempFolder.h"

namespace trevlo {
namespace {

TEST(DatabaseAccess, ADatabaseThatCannotBeWrittenIsReadButNotOpenedAsTheStore) {
  // Root may write whatever the modes say: the checks then run as a user.
  std::optional<test::TestUser> user;
  if (::geteuid() == 0) {
    if (const std::string why = test::CanMakeUsers(); !why.empty()) GTEST_SKIP() << why;
    user.emplace(test::UniqueName("trvdb"), std::vector<const test::TestGroup*>{});
    ASSERT_TRUE(user->made()) << user->error();
  }
  test::TempFolder dir;
  const std::string path = dir / kDatabaseFileName;
  CreateInventoryDatabase(path, "Administrator", "secret");
  ::chmod(dir.path().c_str(), 0777);
  ::chmod(path.c_str(), 0666);

  const struct {
    const char* name;
    mode_t databaseMode;
    mode_t folderMode;
    bool writable;
  } cases[] = {
      {"writable file and folder", 0666, 0777, true},
      {"read-only file", 0444, 0777, false},
      {"read-only folder: no journal can be made", 0666, 0555, false},
  };
  for (const auto& c : cases) {
    ::chmod(path.c_str(), c.databaseMode);
    ::chmod(dir.path().c_str(), c.folderMode);
    std::optional<test::EffectiveUser> as;
    if (user) {
      as.emplace(*user);
      ASSERT_TRUE(as->ok()) << c.name;
    }
    CNullDebugLog log;
    CSilentReporter reporter;
    CDaoInteract store(log, reporter);
    EXPECT_EQ(store.Open(dir.path()), c.writable) << c.name;
    EXPECT_EQ(store.IsOpen(), c.writable) << c.name;
    store.Close();

    std::unique_ptr<IDatabase> db = DefaultDatabaseEngine().OpenDatabase(path, false, false);
    EXPECT_EQ(db->IsWritable(), c.writable) << c.name;
    EXPECT_GT(db->OpenRecordset("SELECT Name FROM Config")->RowCount(), 0u) << c.name << ": it still reads";
    db->Close();
    as.reset();
    ::chmod(dir.path().c_str(), 0777);
  }
}

}  // namespace
}  // namespace trevlo
