// The document's start-up on the database of the program's folder: the login,
// the CSV import by the AutoImport setting or the command line, the panes
// given the database and the devices shown; and the question at closing.
#include <gtest/gtest.h>

#include <QListWidget>
#include <filesystem>

#include "manager/shell/CommandIds.h"
#include "tests/manager/support/DocumentFixture.h"

namespace trevlo {
namespace {

using test::DocumentTest;

// The access level and the company are set before Started(), because the document picks both up
// while it starts: the level comes back through AccessLevel() and the Config row through
// Company().
TEST_F(DocumentTest, StartUpLogsInAndShowsAllDevices) {
  Db().Execute("UPDATE Config SET textValue = 'Acme Corp' WHERE Name = 'company';");
  level = kLevelManager;
  CTrevloInventoryManagerDoc* doc = Started();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(logins, 1);
  ASSERT_NE(doc->Database(), nullptr);
  // The login works on the very database object the document keeps, not on a second connection to
  // the same file.
  EXPECT_EQ(loginDatabase, doc->Database());
  EXPECT_EQ(doc->OperatorId(), "Administrator");
  EXPECT_EQ(doc->AccessLevel(), kLevelManager);
  EXPECT_EQ(doc->Company(), "Acme Corp");
  EXPECT_EQ(doc->DatabaseFolder(), folder.path());
  EXPECT_EQ(tree.database, doc->Database());
  EXPECT_EQ(list.database, doc->Database());
  // The whole vector is compared, so the order counts: the tree must hold the database before it
  // is rebuilt, and the selection comes last because it needs the rebuilt nodes.
  EXPECT_EQ(tree.calls, (std::vector<std::string>{"SetDatabase", "Rebuild", "SelectKind 1"}));
  EXPECT_EQ(list.clears, 1);
  EXPECT_TRUE(prompter.shown.empty());
}

// A missing AutoImport row works like the value 1. With the value 0 the command line decides:
// "/INGESTOR" and "-debug -Ingestor" import, so either prefix, any case of letters and a later
// position are accepted, while "ingestor" without a prefix and the shortened "--ingest" are not.
TEST_F(DocumentTest, TheCsvResultsAreImportedByTheSettingOrTheCommandLine) {
  const struct {
    std::optional<int> autoImport;  // nothing: the database has no AutoImport row
    const char* commandLine;
    bool imports;
  } cases[] = {{std::nullopt, "", true},      {1, "", true},
               {0, "", false},                {0, "/INGESTOR", true},
               {0, "-debug -Ingestor", true}, {0, "ingestor", false},
               {0, "--ingest", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.commandLine) + " " + (c.autoImport ? std::to_string(*c.autoImport) : "none"));
    // All cases share one database, so rows imported by an earlier case would otherwise be counted
    // as this one's.
    for (const char* table : {"Hardware", "LogicalDrives", "Printers", "BIOS", "AccessLogs"})
      Db().Execute(std::string("DELETE FROM ") + table + ";");
    if (c.autoImport) {
      // The first case deletes the row, and the second needs it back before a value can be set.
      // Where the row exists, the insert is ignored.
      Db().Execute("INSERT OR IGNORE INTO Config (Name, intValue, textValue) VALUES ('AutoImport', 0, '');");
      SetAutoImport(*c.autoImport);
    } else {
      Db().Execute("DELETE FROM Config WHERE Name = 'AutoImport';");
    }
    // A case that does not import leaves this file behind. Removing a file that is not there is no
    // error, so the line also serves the first case and those after an import.
    std::filesystem::remove(folder / "AccessLogs/PC1.csv");
    test::WriteCsvDevice(folder.path(), test::InventoriedComputer("PC1"),
                         {test::Logon("PC1", "alice", "2024-03-01 08:00:00")});

    ASSERT_NE(Started(QString::fromUtf8(c.commandLine)), nullptr);
    EXPECT_EQ(Count("Hardware", "MachineID = 'PC1'"), c.imports ? 1 : 0);
    EXPECT_EQ(Count("LogicalDrives", "MachineID = 'PC1'"), c.imports ? 1 : 0);
    EXPECT_EQ(Count("AccessLogs", "MachineID = 'PC1' AND UserID = 'alice'"), c.imports ? 1 : 0);
    // An import uses up the drive and logon files, so each exists afterwards exactly when nothing
    // was imported.
    EXPECT_EQ(test::Exists(folder / "LogicalDrives/PC1.csv"), !c.imports);
    EXPECT_EQ(test::Exists(folder / "AccessLogs/PC1.csv"), !c.imports);
    EXPECT_TRUE(test::Exists(folder / "Hardware/PC1.csv"));  // agents in CSV mode read their last date there
    // The import comes before the devices are shown.
    EXPECT_EQ(tree.calls.back(), "SelectKind 1");
    EXPECT_TRUE(prompter.shown.empty());
    // The document goes before the next case changes the database under it, and the recorded calls
    // are emptied so that the check of the last call cannot be met by an earlier start.
    document.reset();
    tree.calls.clear();
  }
}

// The command line asks for the import, so the missing Hardware row and the drive file still in
// place show that the login is settled before any importing.
TEST_F(DocumentTest, ARefusedLoginEndsStartUpWithoutImporting) {
  test::WriteCsvDevice(folder.path(), test::InventoriedComputer("PC1"));
  loginAccepted = false;
  EXPECT_EQ(Started("/ingestor"), nullptr);
  EXPECT_EQ(logins, 1);
  // Started() gives null here, but the fixture's document object still exists and can be asked for
  // its state.
  EXPECT_EQ(document->Database(), nullptr);
  EXPECT_EQ(tree.database, nullptr);
  EXPECT_TRUE(tree.calls.empty());
  EXPECT_EQ(Count("Hardware", "MachineID = 'PC1'"), 0);
  EXPECT_TRUE(test::Exists(folder / "LogicalDrives/PC1.csv"));
}

TEST_F(DocumentTest, WithoutItsProgramPathOrItsDatabaseTheDocumentDoesNotOpen) {
  programPathKnown = false;
  EXPECT_EQ(Started(), nullptr);
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, context.module.String(1106));
  EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Error);

  programPathKnown = true;
  // Emptied so that the count of one below stands for the second failure alone. The login counter
  // is not reset, so its zero covers both attempts.
  prompter.shown.clear();
  std::filesystem::remove(DatabasePath());
  EXPECT_EQ(Started(), nullptr);
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Error);
  EXPECT_EQ(logins, 0);
  EXPECT_EQ(document->Database(), nullptr);
  // SQLite by default creates a missing file when it opens one, which would turn a lost database
  // into an empty one.
  EXPECT_FALSE(test::Exists(DatabasePath()));  // never made up by opening it
}

// Installed programs in one folder, the store on a share: the database and
// the CSV tree are the share's, the language modules the program's.
TEST_F(DocumentTest, AStoreFolderTakesTheDatabaseAndTheCsvTreeButNotTheModules) {
  test::TempFolder program;
  // Each folder gets a module of a different language, so the list offered later tells which
  // folder was searched: a search of the store would find the French file name.
  std::filesystem::copy_file(std::string(TREVLO_DIST_DIR) + "TrevloLangENG.dll", program / "TrevloLangENG.dll");
  test::WriteBytes(folder / "TrevloLangFRA.dll", "not to be listed");
  programFolder = program.path();
  storeFolder = folder.path();
  Db().Execute("UPDATE Config SET textValue = 'Share Corp' WHERE Name = 'company';");
  test::WriteCsvDevice(folder.path(), test::InventoriedComputer("PC1"));
  CTrevloInventoryManagerDoc* doc = Started("/ingestor");
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->DatabaseFolder(), folder.path());
  EXPECT_EQ(doc->Company(), "Share Corp");
  EXPECT_EQ(Count("Hardware", "MachineID = 'PC1'"), 1) << "the share's CSV results imported";
  EXPECT_FALSE(test::Exists(program / "TrevloInventory.mdb"));

  QStringList offered;
  // The handler must be in place before the command runs, since a modal dialog holds up
  // OnCommand() until it closes. Rejecting it leaves the language as it was.
  test::WhenModalDialogOpens([&offered](QDialog& dialog) {
    for (auto* list : dialog.findChildren<QListWidget*>())
      for (int i = 0; i < list->count(); ++i) offered << list->item(i)->text();
    dialog.reject();
  });
  EXPECT_TRUE(doc->OnCommand(kCmdChooseLanguage));
  EXPECT_EQ(offered, QStringList({"English"}));
}

TEST_F(DocumentTest, ClosingAsksToExportAChangedConfiguration) {
  const struct {
    bool changed;
    std::optional<MessageAnswer> answer;  // nothing: no question
    bool exported;
  } cases[] = {{false, std::nullopt, false}, {true, MessageAnswer::No, false}, {true, MessageAnswer::Yes, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.changed);
    // The export of an earlier case must not pass for this one's.
    std::filesystem::remove(folder / "Config.csv");
    prompter.shown.clear();
    CTrevloInventoryManagerDoc* doc = Started();
    ASSERT_NE(doc, nullptr);
    doc->SetConfigChanged(c.changed);
    if (c.answer) prompter.answers.push_back(*c.answer);
    // The export asks for its folder: the database folder it proposes.
    if (c.exported) test::WhenModalDialogOpens([](QDialog& dialog) { dialog.accept(); });
    // The answer and the dialog handler are prepared above because closing asks its question and
    // runs the export before it returns.
    doc->OnCloseDocument();
    ASSERT_EQ(prompter.shown.size(), c.answer ? 1u : 0u);
    if (c.answer) {
      EXPECT_EQ(prompter.shown[0].text, context.module.String(1111));
      EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Question);
      EXPECT_EQ(prompter.shown[0].buttons, MessageButtons::YesNo);
    }
    EXPECT_EQ(test::Exists(folder / "Config.csv"), c.exported);
    // Only an export clears the mark: changed and answered No stays true, changed and answered Yes
    // becomes false.
    EXPECT_EQ(doc->ConfigChanged(), c.changed && !c.exported);
    document.reset();
  }
}

}  // namespace
}  // namespace trevlo
