// The CSV results import command (834) with its folder dialog: the devices it
// lists, OK only while there is one, the browse, and the import of a real
// CSV tree that agents wrote.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "manager/shell/CommandIds.h"
#include "manager/transfer/ImportResultsDlg.h"
#include "manager/transfer/ImportResultsDlgIds.h"
#include "tests/manager/support/DocumentFixture.h"

namespace trevlo {
namespace {

// A dialog whose folder choice is scripted.
class ScriptedResultsDlg final : public CImportResultsDlg {
 public:
  using CImportResultsDlg::CImportResultsDlg;

  QString answer;  // the folder chosen; empty: cancelled
  std::vector<std::pair<QString, QString>> asked;  // title, starting folder

 protected:
  // Records the request before answering, so a test can check the title and the starting folder
  // even when the scripted answer is a cancel.
  QString ChooseFolder(const QString& title, const QString& start) override {
    asked.emplace_back(title, start);
    return answer;
  }
};

class ImportResultsTest : public test::DocumentTest {
 protected:
  // Expected messages are built from the same language module the dialog uses, so the checks don't
  // depend on the wording.
  QString Text(int id, const QStringList& arguments = {}) { return context.module.Format(id, arguments); }
  static QStringList Listed(CImportResultsDlg& dialog) {
    QStringList devices;
    auto* list = dialog.Control<QListWidget>(import_results_dlg_ids::kDeviceList);
    for (int i = 0; i < list->count(); ++i) devices << list->item(i)->text();
    return devices;
  }
  QString Folder(const std::string& name = {}) const { return QString::fromStdString(folder / name); }
  // Lives in the fixture, so it outlasts the dialog a test keeps on its stack; the dialog is
  // destroyed first and the parent never deletes it.
  QWidget parent;
};

TEST_F(ImportResultsTest, TheDialogListsTheDevicesOfEachFolderAndAllowsOkOnlyWithSome) {
  // PC2 is written before PC1, so the expected PC1, PC2 shows that the list is ordered by name and
  // not by time of writing.
  test::WriteCsvDevice(folder.path(), test::InventoriedComputer("PC2"));
  test::WriteCsvDevice(folder.path(), test::InventoriedComputer("PC1"));
  // A real folder with a data directory but no device files, for the browse that finds nothing.
  std::filesystem::create_directories(folder / "empty/LogicalDrives");
  // This tree lies inside the first one, yet LAPTOP is not expected in the first list: only the
  // folder shown is searched for devices, not trees below it.
  test::WriteCsvDevice(folder / "other/", test::InventoriedComputer("LAPTOP"));

  ScriptedResultsDlg dialog(context, Folder(), &parent);
  ASSERT_TRUE(dialog.HasTemplate());
  // open() returns at once, where exec() would block, so the test can go on clicking while the
  // dialog is up.
  dialog.open();
  auto* ok = dialog.Control<QPushButton>(kOkButton);
  auto* browse = dialog.Control<QPushButton>(import_results_dlg_ids::kBrowseButton);
  EXPECT_EQ(dialog.Control<QLineEdit>(import_results_dlg_ids::kFolderEdit)->text(), Folder());
  EXPECT_EQ(Listed(dialog), (QStringList{"PC1", "PC2"}));
  EXPECT_TRUE(ok->isEnabled());
  EXPECT_TRUE(prompter.shown.empty());

  // The rows run in order on one dialog and build on each other: the missing folder must leave
  // "empty/" from the row before it, so moving a row changes what is expected. Folder("empty")
  // comes back as "empty/", because the dialog shows the folder with a closing separator.
  const struct {
    const char* name;
    QString chosen;  // empty: cancelled
    QString shown;   // the folder shown afterwards
    QStringList devices;
    std::vector<QString> messages;
  } cases[] = {
      {"cancelled", "", Folder(), {"PC1", "PC2"}, {}},
      {"a folder without devices",
       Folder("empty"),
       Folder("empty/"),
       {},
       {Text(import_results_dlg_ids::kNoDevices, {Folder("empty/")})}},
      {"a folder that is not there", Folder("gone"), Folder("empty/"), {}, {Text(1026)}},
      {"another tree", Folder("other/"), Folder("other/"), {"LAPTOP"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    prompter.shown.clear();
    dialog.asked.clear();
    // Makes Cancel the default first, so that OK being the default further down can only come from
    // the browse.
    dialog.Control<QPushButton>(kCancelButton)->setDefault(true);
    dialog.answer = c.chosen;
    QTest::mouseClick(browse, Qt::LeftButton);
    ASSERT_EQ(dialog.asked.size(), 1u);
    EXPECT_EQ(dialog.asked[0].first, Text(import_results_dlg_ids::kBrowseTitle));
    EXPECT_EQ(dialog.Control<QLineEdit>(import_results_dlg_ids::kFolderEdit)->text(), c.shown);
    EXPECT_EQ(Listed(dialog), c.devices);
    EXPECT_EQ(ok->isEnabled(), !c.devices.isEmpty());
    EXPECT_EQ(prompter.Texts(), c.messages);
    // The two possible messages differ in weight: a folder that cannot be used is an error, one
    // without devices is only information.
    for (const test::ShownMessage& message : prompter.shown)
      EXPECT_EQ(message.icon, message.text == Text(1026) ? MessageIcon::Error : MessageIcon::Information);
    // A cancelled or failed browse leaves the dialog as it was, so the checks on the default
    // button and the focus apply only to a folder that was taken.
    if (c.chosen.isEmpty() || !QFileInfo(c.chosen).isDir()) continue;
    // After a browse, OK is the default button and has the focus.
    EXPECT_TRUE(ok->isDefault());
    // A disabled button cannot hold the focus, so this is checked only when devices were found.
    if (ok->isEnabled()) {
      EXPECT_EQ(dialog.focusWidget(), ok);
    }
    if (c.devices.isEmpty()) {
      dialog.accept();  // Enter does nothing without devices
      EXPECT_TRUE(dialog.isVisible());
    }
  }
  // The browse starts in the folder shown; OK takes it.
  dialog.answer.clear();
  QTest::mouseClick(browse, Qt::LeftButton);
  // The last row's request is still in the list, so back() picks the one just made.
  EXPECT_EQ(dialog.asked.back().second, Folder("other/"));
  QTest::mouseClick(ok, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Folder(), Folder("other/"));
}

TEST_F(ImportResultsTest, TheCommandImportsTheDatabaseFolderAndShowsAllDevices) {
  test::WriteCsvDevice(folder.path(), test::InventoriedComputer("PC1"),
                       {test::Logon("PC1", "alice", "2024-03-01 08:00:00")});
  test::WriteCsvDevice(folder.path(), test::InventoriedComputer("PC2"));
  CTrevloInventoryManagerDoc* doc = Started();
  ASSERT_NE(doc, nullptr);
  // The start-up may have imported the first files, so the tables are emptied and the files
  // written again; the counts below then come from the command alone.
  Db().Execute("DELETE FROM Hardware;");  // whatever the start-up imported
  Db().Execute("DELETE FROM AccessLogs;");
  // The logon is now bob's instead of alice's, which tells this second import from anything read
  // at start-up.
  test::WriteCsvDevice(folder.path(), test::InventoriedComputer("PC1"),
                       {test::Logon("PC1", "bob", "2024-03-02 08:00:00")});
  test::WriteCsvDevice(folder.path(), test::InventoriedComputer("PC2"));
  tree.calls.clear();
  prompter.shown.clear();

  QStringList listed;
  QString shown;
  // Has to be set up before OnCommand, which does not return until the modal dialog is closed. The
  // lambda copies out what it sees, because the dialog may be gone when the checks run.
  test::WhenModalDialogOpens<CImportResultsDlg>([&](CImportResultsDlg& dialog) {
    listed = Listed(dialog);
    shown = dialog.Control<QLineEdit>(import_results_dlg_ids::kFolderEdit)->text();
    QTest::mouseClick(dialog.Control<QPushButton>(kOkButton), Qt::LeftButton);
  });
  EXPECT_TRUE(doc->OnCommand(kCmdImportResults));
  EXPECT_EQ(shown, Folder());
  EXPECT_EQ(listed, (QStringList{"PC1", "PC2"}));
  EXPECT_EQ(Count("Hardware", "MachineID IN ('PC1', 'PC2')"), 2);
  EXPECT_EQ(Count("AccessLogs", "MachineID = 'PC1' AND UserID = 'bob'"), 1);
  // The import uses up the logon file but leaves the hardware file in place.
  EXPECT_FALSE(test::Exists(folder / "AccessLogs/PC1.csv"));
  EXPECT_TRUE(test::Exists(folder / "Hardware/PC1.csv"));
  EXPECT_TRUE(prompter.shown.empty());
  // Comparing the whole list fixes the order too: the tree is rebuilt before the kind is selected.
  EXPECT_EQ(tree.calls, (std::vector<std::string>{"Rebuild", "SelectKind 1"}));

  // Cancelled: nothing is imported.
  test::WriteCsvDevice(folder.path(), test::InventoriedComputer("PC3"));
  tree.calls.clear();
  test::WhenModalDialogOpens<CImportResultsDlg>([](CImportResultsDlg& dialog) { dialog.reject(); });
  EXPECT_TRUE(doc->OnCommand(kCmdImportResults));
  // PC3's files were there to be imported, so a count of zero shows that the cancel stopped the
  // import.
  EXPECT_EQ(Count("Hardware", "MachineID = 'PC3'"), 0);
  EXPECT_TRUE(tree.calls.empty());
}

}  // namespace
}  // namespace trevlo
