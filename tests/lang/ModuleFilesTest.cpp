// Every module loads from the installed folder with its string table.
#include <gtest/gtest.h>

#include "tests/manager/support/ManagerFixture.h"

namespace trevlo {
namespace {

TEST(ModuleFiles, EveryModuleLoads) {
  for (const char* file : {"TrevloLangENG.dll", "TrevloLangFRA.dll", "TrevloLangESP.dll"})
    EXPECT_TRUE(test::Module(file).IsLoaded()) << file;
}

}  // namespace
}  // namespace trevlo
