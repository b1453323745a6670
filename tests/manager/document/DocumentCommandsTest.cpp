// The main-menu commands the document answers: their enabling by the
// operator's level, the check marks of the view options, and what each one
// asks of the tree.
#include <gtest/gtest.h>

#include <QListWidget>
#include <filesystem>
#include <tuple>

#include "manager/shell/CommandIds.h"
#include "manager/ui/LanguageDlgIds.h"
#include "tests/manager/support/DocumentFixture.h"

namespace trevlo {
namespace {

using test::DocumentTest;

// Each level gets a document of its own and is checked against three groups of commands. Level 3,
// for example, must leave both restricted groups disabled while the commands in everyone stay
// enabled, so a level is matched by its value and not by being high enough.
TEST_F(DocumentTest, TheImportsAndExportsFollowTheOperatorsLevel) {
  // The CSV files and the re-match for Manager and Administrator; the database import and the vendor files
  // for Administrator.
  const int managerCommands[] = {kCmdExportConfiguration, kCmdImportResults, kCmdUpdateWithAddedSoftware};
  const int administratorCommands[] = {kCmdImportDatabase, kCmdExportVendorFile, kCmdImportVendorFile};
  const int everyone[] = {kCmdShowAllDevices,
                          kCmdShowAllSoftware,
                          kCmdShowLicenceCompliance,
                          kCmdSearch,
                          kCmdManageVendors,
                          kCmdManageConfigOptions,
                          kCmdShowSoftwareCount,
                          kCmdManageOperators,
                          kCmdFlatView,
                          kCmdNetworkMapView,
                          kCmdBiosView,
                          kCmdHardwareView,
                          kCmdBiosIfKnownView,
                          kCmdLoggedOnUserView,
                          kCmdOwnerView,
                          kCmdUserIfKnownView,
                          kCmdRefresh,
                          kCmdShowAccessLogs,
                          kCmdChooseLanguage};
  // A level that is none of the three (3 and more, or negative) has no rights.
  for (int l : {int{kLevelOperator}, int{kLevelManager}, int{kLevelAdministrator}, 3, 7, -1}) {
    SCOPED_TRACE(l);
    // The level is set before Started(), so the document starts with it.
    level = l;
    CTrevloInventoryManagerDoc* doc = Started();
    ASSERT_NE(doc, nullptr);
    const bool manager = l == kLevelManager || l == kLevelAdministrator;
    for (int id : managerCommands) EXPECT_EQ(doc->CommandState(id).enabled, manager) << id;
    for (int id : administratorCommands) EXPECT_EQ(doc->CommandState(id).enabled, l == kLevelAdministrator) << id;
    for (int id : everyone) EXPECT_TRUE(doc->CommandState(id).enabled) << id;
    // A disabled command does nothing, even when it arrives by a key.
    if (l == kLevelOperator) {
      // The disabled command still returns true: the document has taken it and does nothing,
      // unlike the false it returns for commands that are not its own.
      EXPECT_TRUE(doc->OnCommand(kCmdUpdateWithAddedSoftware));
      EXPECT_TRUE(prompter.shown.empty());
    }
    // Drops this level's document so that the next pass starts one under the next level.
    document.reset();
  }
}

// The enabling follows the number of lines in the list at the moment of the call: with no further
// step in between, setting it from none to 1 turns the command on.
TEST_F(DocumentTest, PrintIsEnabledOnlyWhileTheListHasLines) {
  CTrevloInventoryManagerDoc* doc = Started();
  ASSERT_NE(doc, nullptr);
  EXPECT_FALSE(doc->CommandState(kCmdPrint).enabled);
  list.lines = 1;
  EXPECT_TRUE(doc->CommandState(kCmdPrint).enabled);
  EXPECT_FALSE(doc->OnCommand(kCmdPrint));  // the list prints
}

// The rows run on one document and build on each other: a command changes its own value and leaves
// the other two as the rows before set them. After kCmdOwnerView the values are 1, 2, 2, and
// kCmdNetworkMapView then changes only the first, giving 0, 2, 2. Moving a row means working out
// the values of those after it again.
TEST_F(DocumentTest, EachViewOptionIsStoredAndShowsAllDevicesAgain) {
  const struct {
    int command;
    int flat, bios, user;  // the values after it
  } cases[] = {{kCmdFlatView, 1, 0, 0},         {kCmdBiosView, 1, 1, 0},       {kCmdHardwareView, 1, 2, 0},
               {kCmdLoggedOnUserView, 1, 2, 1}, {kCmdOwnerView, 1, 2, 2},      {kCmdNetworkMapView, 0, 2, 2},
               {kCmdBiosIfKnownView, 0, 0, 2},  {kCmdUserIfKnownView, 0, 0, 0}};
  CTrevloInventoryManagerDoc* doc = Started();
  ASSERT_NE(doc, nullptr);
  // Starts from another view, so that the first row shows the selection going to kind 1 and not
  // staying on the vendors.
  doc->SetView(NodeVendors);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    // Emptied before each command, because the comparison below is exact: one rebuild, then one
    // selection, in that order.
    tree.calls.clear();
    EXPECT_TRUE(doc->OnCommand(c.command));
    EXPECT_EQ(tree.calls, (std::vector<std::string>{"Rebuild", "SelectKind 1"}));
    EXPECT_EQ(std::make_tuple(doc->FlatView(), doc->BiosView(), doc->UserView()),
              std::make_tuple(c.flat, c.bios, c.user));
    // The stored settings must change together with the document's own values.
    EXPECT_EQ(std::make_tuple(settings.FlatView(), settings.BiosView(), settings.UserView()),
              std::make_tuple(c.flat, c.bios, c.user));
    // One check mark in each group, on the value now set.
    const struct {
      // All eight marks are checked after each command, so a mark left behind on the former choice
      // of a group fails as well as one missing on the new choice.
      int command;
      bool checked;
    } marks[] = {{kCmdFlatView, c.flat != 0},        {kCmdNetworkMapView, c.flat == 0},
                 {kCmdBiosView, c.bios == 1},        {kCmdHardwareView, c.bios == 2},
                 {kCmdBiosIfKnownView, c.bios == 0}, {kCmdLoggedOnUserView, c.user == 1},
                 {kCmdOwnerView, c.user == 2},       {kCmdUserIfKnownView, c.user == 0}};
    for (const auto& mark : marks) {
      EXPECT_TRUE(doc->CommandState(mark.command).checkable) << mark.command;
      EXPECT_EQ(doc->CommandState(mark.command).checked, mark.checked) << mark.command;
    }
  }
  // A new document takes the stored values.
  document.reset();
  // The last row left all three values at 0. Writing 2 straight to the settings, with no document
  // alive, shows that the new document reads them: Hardware is checked, and the network map still
  // is because the flat value stayed 0.
  settings.SetBiosView(2);
  CTrevloInventoryManagerDoc& next = NewDocument();
  EXPECT_TRUE(next.CommandState(kCmdHardwareView).checked);
  EXPECT_TRUE(next.CommandState(kCmdNetworkMapView).checked);
}

// These commands do no listing themselves: each makes a single SelectKind call on the tree with
// the kind of its node, and no rebuild, unlike the view options.
TEST_F(DocumentTest, TheQueryCommandsSelectTheirNodes) {
  const struct {
    int command;
    int kind;
  } cases[] = {{kCmdShowAllDevices, NodeAllDevices},
               {kCmdShowAllSoftware, NodeAllSoftware},
               {kCmdShowLicenceCompliance, NodeLicenceCompliance},
               {kCmdShowSoftwareCount, NodeSoftwareCount},
               {kCmdShowAccessLogs, NodeAccessLogs},
               {kCmdManageConfigOptions, NodeSettings},
               {kCmdManageVendors, NodeVendors},
               {kCmdManageOperators, NodeOperators}};
  CTrevloInventoryManagerDoc* doc = Started();
  ASSERT_NE(doc, nullptr);
  for (const auto& c : cases) {
    tree.calls.clear();
    EXPECT_TRUE(doc->OnCommand(c.command)) << c.command;
    EXPECT_EQ(tree.calls, (std::vector<std::string>{"SelectKind " + std::to_string(c.kind)})) << c.command;
  }
  // The search runs by selecting its node, also when it is selected already.
  for (int i = 0; i < 2; ++i) {
    // Both passes must record the call. A shortcut that skipped a node already selected would
    // leave the second search without effect.
    tree.calls.clear();
    EXPECT_TRUE(doc->OnCommand(kCmdSearch));
    EXPECT_EQ(tree.calls, (std::vector<std::string>{"SelectKind 16"}));
  }
  // Refresh reloads both panes and shows the current list again.
  doc->SetView(NodeLicenceCompliance);
  // Cleared after SetView, so that only the calls made by the refresh are compared. The kind
  // selected is 5, that of the view set above, where a view option would go back to 1.
  tree.calls.clear();
  // Counted from zero, so that the 1 expected below is the refresh's own clearing of the list.
  list.clears = 0;
  EXPECT_TRUE(doc->OnCommand(kCmdRefresh));
  EXPECT_EQ(tree.calls, (std::vector<std::string>{"Rebuild", "SelectKind 5"}));
  EXPECT_EQ(list.clears, 1);
}

// A false result means the document did not take the command, so it can be handled elsewhere. This
// holds for known commands such as kCmdAbout as for an id that is no command, and in neither case
// is a message shown.
TEST_F(DocumentTest, TheViewsCommandsAreNotTheDocuments) {
  CTrevloInventoryManagerDoc* doc = Started();
  ASSERT_NE(doc, nullptr);
  const int others[] = {831, kCmdDeviceProperties, kCmdPrint, kCmdAbout};  // 831: no command at all
  for (int id : others) EXPECT_FALSE(doc->OnCommand(id)) << id;
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(DocumentTest, TheLanguageCommandOffersTheModulesOfTheProgramsFolder) {
  // The module has to be in the folder before the command runs. It is linked there from the
  // build's output, and is the one entry the list is expected to offer.
  std::filesystem::create_symlink(std::string(TREVLO_DIST_DIR) + "TrevloLangFRA.dll", folder / "TrevloLangFRA.dll");
  CTrevloInventoryManagerDoc* doc = Started();
  ASSERT_NE(doc, nullptr);
  QStringList offered;
  // Set up before the command, since OnCommand does not return while the modal dialog is open. The
  // action collects the entries and then rejects the dialog, which lets the call below finish.
  test::WhenModalDialogOpens([&offered](QDialog& dialog) {
    if (auto* languages = dialog.findChild<QListWidget*>(QString::number(language_dlg_ids::kLanguageList)))
      for (int i = 0; i < languages->count(); ++i) offered << languages->item(i)->text();
    dialog.reject();
  });
  EXPECT_TRUE(doc->OnCommand(kCmdChooseLanguage));
  // The list shows the language's name, not the file name TrevloLangFRA.dll.
  EXPECT_EQ(offered, QStringList{QString::fromUtf8("Fran\u00e7ais")});
  EXPECT_EQ(settings.Language(), kDefaultLanguageModule);  // cancelled: nothing written
}

}  // namespace
}  // namespace trevlo
