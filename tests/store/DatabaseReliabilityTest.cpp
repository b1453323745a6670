// The database under a writer killed mid-transaction: it opens, and the
// computer holds one whole inventory, never a part of one, and the history
// of exactly the inventories it holds.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "store/DaoInteract.h"
#include "store/DatabaseSetup.h"
#include "tests/support/TempFolder.h"

extern char** environ;

namespace trevlo {
namespace {

TEST(DatabaseReliability, AWriterKilledMidUpdateLeavesTheLastWholeInventory) {
  test::TempFolder dir;
  CreateInventoryDatabase(dir / kDatabaseFileName, "Administrator", "secret");
  const std::string program = std::string(TREVLO_TEST_BINARY_DIR) + "update_loop";
  for (int kill = 0; kill < 6; ++kill) {
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::string folder = dir.path(), name = "PC1";
    char* argv[] = {const_cast<char*>(program.c_str()), folder.data(), name.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    char line[16] = {};
    ASSERT_GT(::read(out[0], line, sizeof line - 1), 0) << "the first inventory is written";
    ::close(out[0]);
    // Some more rounds, then the kill lands somewhere inside one.
    std::this_thread::sleep_for(std::chrono::milliseconds(40 + 37 * kill));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);

    auto db = DefaultDatabaseEngine().OpenDatabase(dir / kDatabaseFileName, false, false);
    auto hardware = db->OpenRecordset("SELECT Description FROM Hardware WHERE MachineID = 'PC1'");
    ASSERT_FALSE(hardware->IsEOF());
    const std::string description = FieldToText(hardware->GetField("Description"));
    auto results = db->OpenRecordset("SELECT count(*) FROM Results WHERE MachineID = 'PC1'");
    const long count = FieldToInt(results->GetField(size_t{0}));
    EXPECT_EQ("n=" + std::to_string(count), description) << "kill " << kill;
    // The first inventory (2,500 files) recorded nothing; every one after
    // it added or removed the 1,500 files it changed, with its update or not
    // at all.
    auto history = db->OpenRecordset(
        "SELECT (SELECT count(*) FROM History WHERE MachineID = 'PC1' AND Kind = 1) - "
        "(SELECT count(*) FROM History WHERE MachineID = 'PC1' AND Kind = 2)");
    EXPECT_EQ(FieldToInt(history->GetField(size_t{0})), count - 2500) << "kill " << kill;
    EXPECT_EQ(FieldToText(db->OpenRecordset("PRAGMA integrity_check")->GetField(size_t{0})), "ok");
  }
}

}  // namespace
}  // namespace trevlo
