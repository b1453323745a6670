// Re-matching found files to the catalog (835): applications added since the
// files were recorded take them over, by name and size or by name alone for
// an application of size 0; "Unknown" never does.
#include <gtest/gtest.h>

#include "tests/manager/support/DocumentFixture.h"

namespace trevlo {
namespace {

class DocumentSoftwareTest : public test::DocumentTest {
 protected:
  DocumentSoftwareTest() {
    SetAutoImport(0);
    for (const char* table : {"Apps", "Results"}) Db().Execute(std::string("DELETE FROM ") + table + ";");
    Db().Execute(
        "INSERT INTO Apps (AppID, VendorID, Name, Version, Filename, Filesize, CheckForThisApp) VALUES "
        "(1, 1, 'Unknown', '', 'mystery.exe', 0, 1), "
        "(2, 1, 'Editor', '1.0', 'edit.exe', 1000, 1), "
        "(3, 1, 'Editor', 'any', 'edit.exe', 0, 1), "    // added later, for every size
        "(4, 1, 'Tool', '1.0', 'tool.exe', 500, 0), "    // not searched for
        "(5, 1, 'unknown', '', 'other.exe', 0, 1);");   // the name in other letters
  }
  void Found(int id, int appId, const char* file, int size) {
    Db().Execute("INSERT INTO Results (ResultID, MachineID, AppID, Filename, Filesize) VALUES (?, 'PC1', ?, ?, ?);",
                 {CDbValue::Int(id), CDbValue::Int(appId), CDbValue::Text(file), CDbValue::Int(size)});
  }
  std::string AppOf(int resultId) {
    return Scalar("SELECT AppID FROM Results WHERE ResultID = ?;", {CDbValue::Int(resultId)});
  }
};

TEST_F(DocumentSoftwareTest, FoundFilesArePointedToTheApplicationsAddedSince) {
  const struct {
    int appBefore;
    const char* file;
    int size;
    int appAfter;
  } cases[] = {
      {1, "edit.exe", 1000, 2},     // the same name and size
      {1, "EDIT.EXE", 1234, 3},     // no size matches: the application of size 0, the name in any letters
      {2, "edit.exe", 1000, 2},     // already right
      {0, "mystery.exe", 77, 0},    // "Unknown" is never a match
      {0, "other.exe", 77, 0},      // nor "unknown"
      {0, "tool.exe", 500, 0},      // an application not searched for
      {0, "nothing.exe", 1, 0},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    Found(static_cast<int>(i + 1), cases[i].appBefore, cases[i].file, cases[i].size);
  CTrevloInventoryManagerDoc* doc = Started();
  ASSERT_NE(doc, nullptr);
  tree.calls.clear();
  EXPECT_TRUE(doc->UpdateDatabaseWithAddedSoftware());
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(AppOf(static_cast<int>(i + 1)), std::to_string(cases[i].appAfter)) << cases[i].file;
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, context.module.Format(1112, {"2"}));
  EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Information);
  // The lists are not reloaded and the configuration is not marked changed.
  EXPECT_TRUE(tree.calls.empty());
  EXPECT_FALSE(doc->ConfigChanged());
}

// An installed package (its path a source such as "dpkg:") is matched as the
// agent matched it: an application giving a version takes only that version.
TEST_F(DocumentSoftwareTest, InstalledPackagesArePointedByNameAndVersion) {
  Db().Execute("INSERT INTO Apps (AppID, VendorID, Name, Version, Filename, Filesize, CheckForThisApp) VALUES "
               "(6, 1, 'Vim', '2:9.0-1', 'vim', 0, 1), (7, 1, 'Shell', '', 'bash', 0, 1);");
  const struct {
    const char* path;
    const char* file;
    const char* version;
    int appAfter;
  } cases[] = {
      {"dpkg:", "vim", "2:9.0-1", 6},
      {"dpkg:", "vim", "2:9.1-1", 0},       // another version
      {"/usr/bin/", "vim", "N/A", 6},       // a file: the version does not count
      {"dpkg:", "edit.exe", "3", 0},        // the application of size 0 gives the version "any"
      {"flatpak:user/", "bash", "N/A", 7},  // any version
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    Db().Execute("INSERT INTO Results (ResultID, MachineID, AppID, Filepath, Filename, Filesize, Fileversion) "
                 "VALUES (?, 'PC1', 0, ?, ?, 4096, ?);",
                 {CDbValue::Int(static_cast<int>(i + 1)), CDbValue::Text(cases[i].path), CDbValue::Text(cases[i].file),
                  CDbValue::Text(cases[i].version)});
  CTrevloInventoryManagerDoc* doc = Started();
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(doc->UpdateDatabaseWithAddedSoftware());
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(AppOf(static_cast<int>(i + 1)), std::to_string(cases[i].appAfter))
        << cases[i].path << cases[i].file << " " << cases[i].version;
}

TEST_F(DocumentSoftwareTest, AnUpdateThatFailsUndoesTheOnesBefore) {
  Found(1, 0, "edit.exe", 1000);
  Found(2, 0, "edit.exe", 5);
  Db().Execute("CREATE TRIGGER refused BEFORE UPDATE ON Results WHEN NEW.ResultID = 2 "
               "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  CTrevloInventoryManagerDoc* doc = Started();
  ASSERT_NE(doc, nullptr);
  EXPECT_FALSE(doc->UpdateDatabaseWithAddedSoftware());
  EXPECT_EQ(AppOf(1), "0");
  EXPECT_EQ(AppOf(2), "0");
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Error);
}

}  // namespace
}  // namespace trevlo
