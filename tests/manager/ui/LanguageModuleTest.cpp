// The language modules as the manager loads them from the installed folder.
#include <gtest/gtest.h>

#include "manager/shell/CommandIds.h"
#include "manager/ui/LanguageModule.h"
#include "tests/manager/support/ManagerFixture.h"

namespace trevlo {
namespace {

TEST(LanguageModule, EachModuleNamesItsLanguageAndHoldsTheTitle) {
  // The accented names are written as escapes and read back with fromUtf8, so the check relies on
  // the compiler encoding narrow strings as UTF-8.
  const struct {
    const char* file;
    const char* name;
    const char* locale;
  } cases[] = {{"TrevloLangENG.dll", "English", "en_US"},
               {"TrevloLangFRA.dll", "Fran\u00e7ais", "fr_FR"},
               {"TrevloLangESP.dll", "Espa\u00f1ol", "es_ES"}};
  for (const auto& c : cases) {
    const CLanguageModule& module = test::Module(c.file);
    EXPECT_EQ(module.DisplayName(), QString::fromUtf8(c.name)) << c.file;
    EXPECT_EQ(module.LocaleName(), c.locale) << c.file;
    EXPECT_EQ(module.String(kStringAppTitle), "Trevlo Inventory Manager Version 2.01") << c.file;
    // Takes a path and not a loaded module, and must give the same name as the module itself. The
    // folder is joined without a separator, so TREVLO_DIST_DIR has to end with one.
    EXPECT_EQ(SupportedLanguageOf(QString(TREVLO_DIST_DIR) + c.file), QString::fromUtf8(c.name)) << c.file;
  }
}

TEST(LanguageModule, AFileThatIsNoModuleDoesNotLoad) {
  CLanguageModule module;
  QString error;
  EXPECT_FALSE(module.Load(QString(TREVLO_DIST_DIR) + "TrevloLangXYZ.dll", &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(module.IsLoaded());
  // An empty name is how a file without a supported language is told apart.
  EXPECT_TRUE(SupportedLanguageOf(QString(TREVLO_DIST_DIR) + "TrevloLangXYZ.dll").isEmpty());
}

}  // namespace
}  // namespace trevlo
