// The agent configuration exported for agents in CSV mode (833): the folder
// dialog 527 and the exact bytes of Config.csv and Apps.csv.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "manager/document/ExportConfigDlg.h"
#include "manager/document/ExportConfigDlgIds.h"
#include "manager/shell/CommandIds.h"
#include "tests/manager/support/DocumentFixture.h"

namespace trevlo {
namespace {

// Exports the Config and Apps tables through the folder dialog and compares the two files byte for
// byte. The constructor replaces the rows of both tables with known ones, and the cases then run
// the export by command or by a direct call. The export blocks in a modal dialog, so the handler
// that answers it has to be registered first. The document's config-changed flag tells whether an
// export was completed.
class DocumentExportTest : public test::DocumentTest {
 protected:
  DocumentExportTest() {
    SetAutoImport(0);
    // Rows already in the table would appear in the file and break the exact comparison.
    Db().Execute("DELETE FROM Config;");
    Db().Execute("INSERT INTO Config (Name, intValue, textValue, Notes) VALUES ('Visible', 1, '', 'shown'), "
                 "('Company', 0, 'Acme Inc', NULL), ('AutoImport', 0, NULL, NULL), ('frequency', -3, '', '');");
    Db().Execute("DELETE FROM Apps;");
    // Row 9 has CheckForThisApp 0 and must be missing from the file. Row 3 comes first in the file
    // by its name a.exe, although Zip sorts after Editor.
    Db().Execute("INSERT INTO Apps (AppID, VendorID, Name, Version, Filename, Filesize, CheckForThisApp) VALUES "
                 "(7, 1, 'Editor', '2.0', 'edit.exe', 1000, 1), (8, 1, 'Editor', '1.0', 'EDIT.exe', 900, 1), "
                 "(3, 1, 'Zip', '9', 'a.exe', 0, 1), (9, 1, 'Old', '1', 'z.exe', 5, 0);");
  }
};

TEST_F(DocumentExportTest, TheSettingsAndTheSearchedApplicationsAreWrittenForTheAgents) {
  level = kLevelManager;
  CTrevloInventoryManagerDoc* doc = Started();
  ASSERT_NE(doc, nullptr);
  // Set beforehand so that the cleared flag at the end can be credited to the export.
  doc->SetConfigChanged(true);
  QString proposed;
  bool readOnly = false;
  test::WhenModalDialogOpens([&](QDialog& dialog) {
    if (auto* edit = dialog.findChild<QLineEdit*>(QString::number(export_config_dlg_ids::kFolderEdit)))
      proposed = edit->text(), readOnly = edit->isReadOnly();
    QTest::mouseClick(dialog.findChild<QPushButton*>(QString::number(kOkButton)), Qt::LeftButton);
  });
  EXPECT_TRUE(doc->OnCommand(kCmdExportConfiguration));
  EXPECT_EQ(proposed.toStdString(), folder.path());
  EXPECT_TRUE(readOnly);
  // The order ignores case: by byte value "frequency" would follow "Visible". A NULL text and an
  // empty one both give an empty last field.
  EXPECT_EQ(test::ReadBytes(folder / "Config.csv"),
            "AutoImport;0;\r\nCompany;0;Acme Inc\r\nfrequency;-3;\r\nVisible;1;\r\n");
  EXPECT_EQ(test::ReadBytes(folder / "Apps.csv"),
            "3;Zip;9;a.exe;0\r\n8;Editor;1.0;EDIT.exe;900\r\n7;Editor;2.0;edit.exe;1000\r\n");
  EXPECT_FALSE(doc->ConfigChanged());
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(DocumentExportTest, CancellingWritesNothingAndAFileThatCannotBeWrittenIsReported) {
  CTrevloInventoryManagerDoc* doc = Started();
  ASSERT_NE(doc, nullptr);
  doc->SetConfigChanged(true);
  test::WhenModalDialogOpens([](QDialog& dialog) { dialog.reject(); });
  // Cancelling is not a failure: the call returns true, but the flag stays set because nothing was
  // exported.
  EXPECT_TRUE(doc->ExportConfiguration());
  EXPECT_FALSE(test::Exists(folder / "Config.csv"));
  EXPECT_TRUE(doc->ConfigChanged());

  std::filesystem::create_directory(folder / "Config.csv");  // a folder is in the way
  test::WhenModalDialogOpens([](QDialog& dialog) { dialog.accept(); });
  EXPECT_FALSE(doc->ExportConfiguration());
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Error);
  // Config.csv is written first, and its failure ends the export before Apps.csv is created.
  EXPECT_FALSE(test::Exists(folder / "Apps.csv"));
  EXPECT_TRUE(doc->ConfigChanged());
}

TEST_F(DocumentExportTest, TheFolderDialogBrowsesForAnotherFolder) {
  std::filesystem::create_directory(folder / "agents");
  QWidget parent;
  CExportConfigDlg dialog(context, QString::fromStdString(folder.path()), &parent);
  ASSERT_TRUE(dialog.HasTemplate());
  // open() returns at once, unlike exec(), so the test can go on to click the buttons itself.
  dialog.open();
  test::WhenModalDialogOpens<QFileDialog>([this](QFileDialog& browser) {
    browser.setDirectory(QString::fromStdString(folder / "agents"));
    // QFileDialog declares accept() protected; calling it through the public QDialog one still
    // reaches the override.
    static_cast<QDialog&>(browser).accept();  // its own accept takes the folder shown
  });
  QTest::mouseClick(dialog.Control<QPushButton>(export_config_dlg_ids::kBrowseButton), Qt::LeftButton);
  // The folder chosen ends in a separator.
  EXPECT_EQ(dialog.Control<QLineEdit>(export_config_dlg_ids::kFolderEdit)->text().toStdString(), folder / "agents/");
  // Browsing changes the edit field alone; Folder() takes over the new path when OK is clicked.
  EXPECT_EQ(dialog.Folder().toStdString(), folder.path());  // until OK
  QTest::mouseClick(dialog.Control<QPushButton>(kOkButton), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Folder().toStdString(), folder / "agents/");
}

}  // namespace
}  // namespace trevlo
