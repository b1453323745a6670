// The dialogs of the imports and exports: the file and folder choices they
// offer (with the file dialogs replaced, and Qt's own once), and the rules of
// their OK buttons.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "manager/shell/CommandIds.h"
#include "manager/transfer/ImportDatabaseDlg.h"
#include "manager/transfer/ImportDatabaseDlgIds.h"
#include "manager/transfer/VendorFileDlg.h"
#include "manager/transfer/VendorFileDlgIds.h"
#include "tests/manager/support/DocumentFixture.h"

namespace trevlo {
namespace {

// The check boxes of the parts the database import dialog imports.
constexpr int kImportBoxes[] = {import_database_dlg_ids::kCatalogBox, import_database_dlg_ids::kSettingsBox,
                                 import_database_dlg_ids::kOperatorsBox, import_database_dlg_ids::kDevicesBox};

// What a dialog asked the file choice for.
struct Asked {
  // The file name stays empty when a file is opened, as only saving proposes one.
  QString kind, title, folder, filter, fileName;
};

// A dialog whose desktop folder and file choices are scripted.
template <typename Dialog>
class Scripted : public Dialog {
 public:
  using Dialog::Dialog;
  using CImportExportDlg::DesktopFolder;

  // Without a value the dialog is told that there is no desktop folder.
  std::optional<QString> desktop = QStringLiteral("/home/op/Desktop");
  QString answer;  // the file chosen; empty: cancelled
  std::vector<Asked> asked;

 protected:
  std::optional<QString> DesktopFolder() const override { return desktop; }
  // Every question is recorded, also one answered with an empty text, so the size of asked counts
  // cancelled choices too.
  QString ChooseFileToOpen(const QString& title, const QString& folder, const QString& filter) override {
    asked.push_back({"open", title, folder, filter, {}});
    return answer;
  }
  QString ChooseFileToSave(const QString& title, const QString& folder, const QString& fileName,
                           const QString& filter) override {
    // The fields follow the order of Asked, where the file name comes last, and not the order of
    // the parameters.
    asked.push_back({"save", title, folder, filter, fileName});
    return answer;
  }
};

// The default desktop folder, exposed.
class Desktop final : public CImportExportDlg {
 public:
  using CImportExportDlg::CImportExportDlg;
  using CImportExportDlg::DesktopFolder;
  using CImportExportDlg::ChooseFileToSave;
};

// Dialogs are local to each test and so are destroyed before the parent widget, which belongs to
// the fixture.
class ImportExportDlgTest : public test::ManagerTest {
 protected:
  QString Text(int id) { return context.module.String(id); }
  QWidget parent;
};

TEST_F(ImportExportDlgTest, TheDatabaseToImportIsChosenFromTheDesktop) {
  Scripted<CImportDatabaseDlg> dialog(context, &parent);
  ASSERT_TRUE(dialog.HasTemplate());
  dialog.open();
  for (int box : kImportBoxes) EXPECT_TRUE(dialog.Control<QCheckBox>(box)->isChecked()) << box;
  EXPECT_TRUE(dialog.Control<QLineEdit>(import_database_dlg_ids::kDatabaseEdit)->isReadOnly());

  auto* browse = dialog.Control<QPushButton>(import_database_dlg_ids::kBrowseButton);
  dialog.answer = "/data/old/TrevloInventory.mdb";
  QTest::mouseClick(browse, Qt::LeftButton);
  ASSERT_EQ(dialog.asked.size(), 1u);
  EXPECT_EQ(dialog.asked[0].kind, "open");
  EXPECT_EQ(dialog.asked[0].title, Text(import_database_dlg_ids::kBrowseTitle));
  // The choice starts in the scripted desktop folder, which is passed on without having to exist.
  EXPECT_EQ(dialog.asked[0].folder, "/home/op/Desktop");
  EXPECT_EQ(dialog.asked[0].filter,
            "Trevlo Inventory Database (TrevloInventory.mdb);;Trevlo Inventory Server (*.server);;All files (*)");
  EXPECT_EQ(dialog.Control<QLineEdit>(import_database_dlg_ids::kDatabaseEdit)->text(), dialog.answer);

  // A cancelled choice keeps the database; without a desktop nothing is asked.
  dialog.answer.clear();
  QTest::mouseClick(browse, Qt::LeftButton);
  EXPECT_EQ(dialog.Control<QLineEdit>(import_database_dlg_ids::kDatabaseEdit)->text(), "/data/old/TrevloInventory.mdb");
  // Now the click must end in message 1027 before any file is asked for. The count stays at two:
  // one file chosen, one choice cancelled.
  dialog.desktop.reset();
  QTest::mouseClick(browse, Qt::LeftButton);
  EXPECT_EQ(dialog.asked.size(), 2u);
  EXPECT_EQ(prompter.Texts(), std::vector<QString>{Text(1027)});

  // Each box stands for one bit of Selection(); with the settings cleared the other three remain.
  dialog.Control<QCheckBox>(import_database_dlg_ids::kSettingsBox)->setChecked(false);
  QTest::mouseClick(dialog.Control<QPushButton>(kOkButton), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Selection(), kImportCatalog | kImportOperators | kImportDevices);
  EXPECT_EQ(dialog.Path(), "/data/old/TrevloInventory.mdb");
}

// Either lack is enough by itself: a database with no part ticked, or all parts ticked with no
// database.
TEST_F(ImportExportDlgTest, NothingToImportAsksWhetherToCancel) {
  const struct {
    const char* name;
    bool ticked;
    const char* path;
  } cases[] = {{"no part", false, "/data/TrevloInventory.mdb"}, {"no database", true, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    prompter.shown.clear();
    CImportDatabaseDlg dialog(context, &parent);
    dialog.open();
    if (!c.ticked)
      for (int box : kImportBoxes) dialog.Control<QCheckBox>(box)->setChecked(false);
    dialog.Control<QLineEdit>(import_database_dlg_ids::kDatabaseEdit)->setText(c.path);
    auto* ok = dialog.Control<QPushButton>(kOkButton);
    // Default button and focus are moved elsewhere first, so that finding both on OK after the
    // answer No is the dialog's own work.
    dialog.Control<QPushButton>(kCancelButton)->setDefault(true);
    dialog.Control<QLineEdit>(import_database_dlg_ids::kDatabaseEdit)->setFocus();

    // No goes back to the dialog, which stays open; Yes closes it as cancelled, not as accepted.
    // One answer is laid out for each click.
    prompter.answers = {MessageAnswer::No};
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(dialog.focusWidget(), ok);
    prompter.answers = {MessageAnswer::Yes};
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // One question for each click on OK, two in all.
    ASSERT_EQ(prompter.shown.size(), 2u);
    for (const test::ShownMessage& message : prompter.shown) {
      EXPECT_EQ(message.text, Text(import_database_dlg_ids::kNothingToImport));
      EXPECT_EQ(message.icon, MessageIcon::Warning);
      EXPECT_EQ(message.buttons, MessageButtons::YesNo);
    }
  }
}

// Both directions go through the same steps; they differ in the title, in the kind of file choice
// and in the name proposed, which only the export has.
TEST_F(ImportExportDlgTest, AVendorFileIsChosenBeforeOkIsEnabled) {
  const struct {
    CVendorFileDlg::Direction direction;
    int title;
    const char* kind;
    const char* fileName;  // proposed
  } cases[] = {
      {CVendorFileDlg::Direction::Export, vendor_file_dlg_ids::kExportTitle, "save", "TrevloInventoryVendors.csv"},
      {CVendorFileDlg::Direction::Import, vendor_file_dlg_ids::kImportTitle, "open", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    prompter.shown.clear();
    Scripted<CVendorFileDlg> dialog(context, c.direction, &parent);
    ASSERT_TRUE(dialog.HasTemplate());
    dialog.open();
    auto* ok = dialog.Control<QPushButton>(kOkButton);
    auto* browse = dialog.Control<QPushButton>(vendor_file_dlg_ids::kBrowseButton);
    EXPECT_TRUE(dialog.Control<QLineEdit>(vendor_file_dlg_ids::kFileEdit)->isReadOnly());
    EXPECT_FALSE(ok->isEnabled());
    // Called directly, because the disabled button would not react to a click.
    dialog.accept();  // Enter without a file does nothing
    EXPECT_TRUE(dialog.isVisible());

    // Without a desktop folder the operator gets message 1027 and no file choice, as in the
    // database dialog.
    dialog.desktop.reset();
    QTest::mouseClick(browse, Qt::LeftButton);
    EXPECT_EQ(prompter.Texts(), std::vector<QString>{Text(1027)});
    EXPECT_TRUE(dialog.asked.empty());
    dialog.desktop = "/home/op";
    // The answer is still empty, so this is the first recorded question and the one with a file
    // the second, asked[1].
    QTest::mouseClick(browse, Qt::LeftButton);  // cancelled
    EXPECT_FALSE(ok->isEnabled());
    dialog.answer = "/share/vendors.csv";
    QTest::mouseClick(browse, Qt::LeftButton);
    ASSERT_EQ(dialog.asked.size(), 2u);
    EXPECT_EQ(dialog.asked[1].kind, c.kind);
    EXPECT_EQ(dialog.asked[1].title, Text(c.title));
    EXPECT_EQ(dialog.asked[1].folder, "/home/op");
    EXPECT_EQ(dialog.asked[1].filter, "TrevloInventory Vendors (TrevloInventoryVendors.csv);;All files (*)");
    EXPECT_EQ(dialog.asked[1].fileName, c.fileName);
    // Only a file actually chosen enables OK; the cancelled choice above left it disabled.
    EXPECT_TRUE(ok->isEnabled());
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Path(), "/share/vendors.csv");
  }
}

TEST_F(ImportExportDlgTest, FileChoicesStartOnTheDesktopOrElseAtHome) {
  // The environment belongs to the whole process, so the old values are kept and put back at the
  // end for the tests that follow.
  const QByteArray home = qgetenv("HOME"), config = qgetenv("XDG_CONFIG_HOME");
  qputenv("HOME", QByteArray::fromStdString(folder.path()));
  // Qt looks in this folder for the user's own setting of the desktop folder. Pointing it into the
  // test's folder keeps the machine's setting out of the result.
  qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(folder / "config"));
  Desktop dialog(context, vendor_file_dlg_ids::kExportTemplate, &parent);
  // Drops the slash at the end of the folder's path, since the dialog gives its folder without
  // one.
  const QString homeFolder = QString::fromStdString(folder.path()).chopped(1);
  EXPECT_EQ(dialog.DesktopFolder(), homeFolder);
  std::filesystem::create_directory(folder / "Desktop");
  // The same dialog now gives another folder, so the desktop is looked up at each call and not
  // remembered.
  EXPECT_EQ(dialog.DesktopFolder(), homeFolder + "/Desktop");

  // Qt's own dialog for a new file: the name proposed, ".csv" added, replacing confirmed.
  test::WhenModalDialogOpens<QFileDialog>([](QFileDialog& browser) {
    EXPECT_EQ(browser.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(browser.defaultSuffix(), "csv");
    EXPECT_FALSE(browser.testOption(QFileDialog::DontConfirmOverwrite));
    // Typed into the name field: selectFile() leaves that field alone once it has the
    // keyboard focus, which the dialog gets at a moment of the window system's choosing.
    auto* name = browser.findChild<QLineEdit*>("fileNameEdit");
    // Not an ASSERT: leaving the function here would skip accept(), and the modal dialog would
    // stay open with the test waiting for it.
    EXPECT_NE(name, nullptr);
    // Typed without an ending, so "shared" has to come back as "shared.csv".
    if (name) name->setText("shared");
    // accept() is protected in QFileDialog but public in QDialog. The call through the base class
    // still runs the file dialog's own version.
    static_cast<QDialog&>(browser).accept();
  });
  // Blocks until the handler above has accepted the file dialog.
  const QString chosen = dialog.ChooseFileToSave("title", *dialog.DesktopFolder(), "TrevloInventoryVendors.csv",
                                                 "Vendors (TrevloInventoryVendors.csv)");
  EXPECT_EQ(chosen, homeFolder + "/Desktop/shared.csv");
  qputenv("HOME", home);
  // A null value means the variable was not set at all, which is not the same as set but empty, so
  // it is removed again.
  if (config.isNull()) qunsetenv("XDG_CONFIG_HOME");
  else qputenv("XDG_CONFIG_HOME", config);
}

}  // namespace
}  // namespace trevlo
