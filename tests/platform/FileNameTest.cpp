/*
 * Checks that IsPlainFileName takes only names that stay in their folder, and that FolderOf cuts a
 * path after its last separator.
 */
#include "platform/FileName.h"

#include <gtest/gtest.h>

namespace trevlo {
namespace {

TEST(IsPlainFileName, RefusesEverythingThatCouldLeaveItsFolder) {
  // The length 3 keeps the NUL and the b in the last name; from the bare literal the string would
  // end at "a", a plain name.
  const struct {
    std::string name;
    bool plain;
  } cases[] = {
      {"WKS-0042", true},        {"a-very-long-linux-host-name", true}, {"my.pc", true},
      {"../etc", false},         {"..", false},                         {"a..b", false},
      {"sub/name", false},       {"/etc/passwd", false},                {"sub\\name", false},
      {std::string("a\0b", 3), false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsPlainFileName(c.name), c.plain) << c.name;
}

TEST(FolderOf, KeepsTheTrailingSeparator) {
  EXPECT_EQ(FolderOf("/opt/trevlo/TrevloInventory"), "/opt/trevlo/");
  EXPECT_EQ(FolderOf("/TrevloInventory"), "/");
  EXPECT_EQ(FolderOf("TrevloInventory"), "");
}

}  // namespace
}  // namespace trevlo
