// The shared vendor file between real databases: the export's lines, the
// round trip into a new database, the import's line rules and encodings, its
// failures, and the two commands with their dialogs.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "manager/document/CatalogData.h"
#include "manager/shell/CommandIds.h"
#include "manager/transfer/VendorFileDlg.h"
#include "manager/transfer/VendorFileDlgIds.h"
#include "manager/transfer/VendorFileTransfer.h"
#include "store/DatabaseSetup.h"
#include "tests/manager/support/DocumentFixture.h"

namespace trevlo {
namespace {

// The catalog as the vendor file carries it.
constexpr const char* kCatalog =
    "SELECT Vendors.Name, Apps.Name, Apps.Version, Apps.Filename, Apps.Filesize FROM Vendors INNER JOIN Apps "
    "ON Vendors.VendorID = Apps.VendorID ORDER BY Vendors.Name, Apps.Name, Apps.Version;";

// Every row of a query, its values joined by "|".
std::vector<std::string> Dump(IDatabase& db, const std::string& sql, const CDbParams& params = {}) {
  std::vector<std::string> rows;
  const auto set = db.OpenRecordset(sql, params);
  for (; !set->IsEOF(); set->MoveNext()) {
    std::string row;
    // The separator goes before each field but the first, so an empty first field still shows: an
    // empty vendor gives "|Lone|1|lone.exe|5".
    for (size_t i = 0; i < set->FieldCount(); ++i) row += (i ? "|" : "") + FieldToText(set->GetField(i));
    rows.push_back(row);
  }
  return rows;
}

class VendorFileTest : public test::DocumentTest {
 protected:
  // Export and Import share this path, so calling one after the other makes a round trip without
  // further setup.
  std::string FilePath() const { return folder / "TrevloInventoryVendors.csv"; }
  QString QFilePath() const { return QString::fromStdString(FilePath()); }
  bool Export(IDatabase& db) { return ExportCatalogToVendorFile(context, db, FilePath(), &mainWindow); }
  CVendorFileImport Import(IDatabase& db) {
    return ImportCatalogFromVendorFile(context, db, FilePath(), &mainWindow);
  }
  QString Text(int id, const QStringList& arguments = {}) { return context.module.Format(id, arguments); }
  void EmptyCatalog() {
    // Applications go first because their VendorID refers to the vendor rows.
    Db().Execute("DELETE FROM Apps;");
    Db().Execute("DELETE FROM Vendors;");
  }
  // A second installation's database, new from the installer.
  IDatabase& Other() {
    // Created on the first call and kept, so two imports in one test meet the same database and
    // their ids can be compared. It has a folder of its own, as its file name may not clash with
    // the first installation's.
    if (!m_other) {
      std::filesystem::create_directory(folder / "other");
      CreateInventoryDatabase(folder / "other/TrevloInventory.mdb", "Administrator", "elsewhere");
      m_other = DefaultDatabaseEngine().OpenDatabase(folder / "other/TrevloInventory.mdb");
    }
    return *m_other;
  }

  // As a member of the derived fixture it is destroyed, and the database released, before the
  // members of the base fixture.
  std::unique_ptr<IDatabase> m_other;
};

TEST_F(VendorFileTest, TheExportWritesEveryApplicationInVendorNameAndVersionOrder) {
  // The starter catalog has to go, as the whole file is compared below.
  EmptyCatalog();
  const long zeta = Catalog().AddVendor("Zeta", std::nullopt);
  const long acme = Catalog().AddVendor("Acme", "with comments");
  // A vendor without applications has nothing to fill a line with, so it must not appear in the
  // file.
  Catalog().AddVendor("No programs", std::nullopt);
  // The applications are added out of order: Zip comes first here and last in the file, and Editor
  // 2.0 goes in before 1.0.
  Catalog().AddApplication(zeta, "Zip", "9", "zip.exe", 77, true);
  Catalog().AddApplication(acme, "Editor", "2.0", "edit.exe", 2000, false);  // not searched for: written too
  Catalog().AddApplication(acme, "Editor", "1.0", "edit.exe", 1000, true);
  // Empty fields keep their separators, so this one becomes "Café;;;0;Acme" with the vendor still
  // in fifth place.
  Catalog().AddApplication(acme, "Café", "", "", 0, true);
  test::WriteBytes(FilePath(), "an older file, replaced\r\n");

  ASSERT_TRUE(Export(Db()));
  EXPECT_EQ(test::ReadBytes(FilePath()),
            "Café;;;0;Acme\r\n"
            "Editor;1.0;edit.exe;1000;Acme\r\n"
            "Editor;2.0;edit.exe;2000;Acme\r\n"
            "Zip;9;zip.exe;77;Zeta\r\n");
  ASSERT_EQ(prompter.shown.size(), 1u);
  // The count in the message is that of the applications written, 4, not of the three vendors.
  EXPECT_EQ(prompter.shown[0].text, Text(1122, {"4", QFilePath()}));
  EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Information);
}

TEST_F(VendorFileTest, ExportedThenImportedIntoANewDatabaseGivesTheSameCatalog) {
  const long acme = Catalog().AddVendor("Acme Société", "comments stay here");
  Catalog().AddApplication(acme, "Editor", "1.0", "edit.exe", 1000, false);
  Catalog().AddApplication(acme, "Editor", "2.0 beta", "edit.exe", 2000, true);
  Catalog().AddApplication(Catalog().AddVendor("Zeta", std::nullopt), "Zip™", "9", "zip.exe", 1234, true);
  // Holds the starter catalog and the three new applications. The query leaves out ids, comments
  // and the search flag, which the file does not carry, so two databases can be compared by it.
  const std::vector<std::string> ours = Dump(Db(), kCatalog);
  ASSERT_TRUE(Export(Db()));

  // The new database has the installer's starter catalog, which is ours too.
  const long before = FieldToInt(Other().OpenRecordset("SELECT COUNT(*) FROM Apps;")->GetField(size_t{0}));
  prompter.shown.clear();
  const CVendorFileImport first = Import(Other());
  EXPECT_TRUE(first.imported);
  // The file also holds the starter applications, but the new database has those already, so only
  // the three added above count.
  EXPECT_EQ(first.added, 3);
  EXPECT_TRUE(first.configChanged);
  EXPECT_EQ(prompter.Texts(), std::vector<QString>{Text(1120, {QFilePath(), "3"})});
  EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Information);
  EXPECT_EQ(Dump(Other(), kCatalog), ours);
  EXPECT_EQ(FieldToInt(Other().OpenRecordset("SELECT COUNT(*) FROM Apps;")->GetField(size_t{0})), before + 3);
  // Whatever the file names is searched for there; vendor comments do not travel.
  EXPECT_EQ(Dump(Other(), "SELECT DISTINCT CheckForThisApp FROM Apps;"), std::vector<std::string>{"TRUE"});
  // The vendor had "comments stay here" in the first database; the file's five fields have no
  // place for it, so the new vendor starts with an empty comment.
  EXPECT_EQ(Dump(Other(), "SELECT Comments FROM Vendors WHERE Name = 'Acme Société';"),
            std::vector<std::string>{""});

  // Again: nothing added, every id kept.
  const std::vector<std::string> everything = Dump(Other(), "SELECT * FROM Apps ORDER BY AppID;");
  prompter.shown.clear();
  const CVendorFileImport second = Import(Other());
  EXPECT_TRUE(second.imported);
  EXPECT_EQ(second.added, 0);
  // Every application is present and already searched for after the first import, so there is
  // nothing left to change for the agents.
  EXPECT_FALSE(second.configChanged);
  EXPECT_EQ(prompter.Texts(), std::vector<QString>{Text(1120, {QFilePath(), "0"})});
  // Here all columns are compared, ids included, so an import that deleted and re-added the same
  // applications would fail.
  EXPECT_EQ(Dump(Other(), "SELECT * FROM Apps ORDER BY AppID;"), everything);
}

// Names holding line breaks and ";" travel as one line each, every field in
// its place, by the rule of the store's lines.
TEST_F(VendorFileTest, NoNameAddsALineOrMovesAField) {
  EmptyCatalog();
  const long vendor = Catalog().AddVendor("Acme;\r\nSoft", std::nullopt);
  // Each ";" becomes a comma and each CR or LF a space of its own: "Ed;it\nor" is written as
  // "Ed,it or", while the CR LF in "ed\r\nit;.exe" gives two spaces, "ed  it,.exe".
  Catalog().AddApplication(vendor, "Ed;it\nor", "1;\r2", "ed\r\nit;.exe", 77, true);
  ASSERT_TRUE(Export(Db()));
  EXPECT_EQ(test::ReadBytes(FilePath()), "Ed,it or;1, 2;ed  it,.exe;77;Acme,  Soft\r\n");
  // Without this the original names would still be in the database; now the catalog can only come
  // from the file, and the names return in their replaced form.
  EmptyCatalog();
  const CVendorFileImport result = Import(Db());
  EXPECT_TRUE(result.imported);
  EXPECT_EQ(Dump(Db(), kCatalog), std::vector<std::string>{"Acme,  Soft|Ed,it or|1, 2|ed  it,.exe|77"});
}

TEST_F(VendorFileTest, EachLineIsReadByItsFieldRules) {
  // A line needs four separators. "Lone;1;lone.exe;5;" has them and gets an empty vendor, while
  // "Bare;1;bare.exe;6" has three and is refused. The size is read from its leading digits:
  // "12abc" gives 12, "x12" and an empty field give 0. The vendor ends at a fifth separator, so
  // "Zeta;ignored;too" gives Zeta.
  const struct {
    const char* name;
    const char* line;
    const char* added;  // vendor|name|version|file|size; empty: the line is refused with 1119
  } cases[] = {
      {"five fields", "Editor;1.0;edit.exe;1234;Acme", "Acme|Editor|1.0|edit.exe|1234"},
      {"size with letters after its digits", "Tool;2;tool.exe;12abc;Acme", "Acme|Tool|2|tool.exe|12"},
      {"empty size", "Notes;;notes.txt;;Acme", "Acme|Notes||notes.txt|0"},
      {"size with letters first", "Pad;1;pad.exe;x12;Acme", "Acme|Pad|1|pad.exe|0"},
      {"vendor up to a further separator", "Zip;9;zip.exe;77;Zeta;ignored;too", "Zeta|Zip|9|zip.exe|77"},
      {"empty vendor", "Lone;1;lone.exe;5;", "|Lone|1|lone.exe|5"},
      {"four fields, no vendor", "Bare;1;bare.exe;6", ""},
      {"three separators", "Short;1;short.exe", ""},
      {"empty line", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EmptyCatalog();
    prompter.shown.clear();
    // The line end is added to every case, so "empty line" is a file with one blank line and not a
    // file of zero bytes.
    test::WriteBytes(FilePath(), std::string(c.line) + "\r\n");
    const CVendorFileImport result = Import(Db());
    // A refused line does not fail the import: the result stays true and only the warning tells of
    // it.
    EXPECT_TRUE(result.imported);
    const std::vector<std::string> catalog = Dump(Db(), kCatalog);
    if (*c.added) {
      EXPECT_EQ(catalog, std::vector<std::string>{c.added});
      EXPECT_EQ(prompter.Texts(), std::vector<QString>{Text(1120, {QFilePath(), "1"})});
    } else {
      EXPECT_TRUE(catalog.empty());
      // The catalog query joins vendors to applications and would hide a vendor left alone, so the
      // vendors are counted separately.
      EXPECT_EQ(Count("Vendors"), 0);
      // The entries are read by index next, so a wrong count has to stop the test here. The
      // warning comes during the reading, the total of 0 after it.
      ASSERT_EQ(prompter.shown.size(), 2u);
      EXPECT_EQ(prompter.shown[0].text, Text(1119, {c.line}));
      EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Warning);
      EXPECT_EQ(prompter.shown[1].text, Text(1120, {QFilePath(), "0"}));
    }
  }
}

TEST_F(VendorFileTest, ALineAlreadyPresentOnlySwitchesSearchingOnAndAShortLineIsSkipped) {
  EmptyCatalog();
  // Spelled differently from the "Acme" in the file, to show that vendors are matched without
  // regard to case and keep their own spelling and comments.
  const long acme = Catalog().AddVendor("ACME", "ours");
  // Not searched for yet; the first line of the file has to switch that on without adding a second
  // Editor.
  const long editor = Catalog().AddApplication(acme, "Editor", "1.0", "edit.exe", 1234, false);
  // Lines as a Windows installation writes them: CR LF, Windows-1252, the last without a line end.
  test::WriteBytes(FilePath(),
                   "Editor;1.0;edit.exe;1234;Acme\r\n"
                   "broken line;1\r\n"
                   "Caf\xE9;1;cafe.exe;5;Soci\xE9t\xE9 G\xE9n\xE9rale\r\n"
                   "Editor;1.0;edit.exe;1234;Soci\xE9t\xE9 G\xE9n\xE9rale");
  const CVendorFileImport result = Import(Db());
  EXPECT_TRUE(result.imported);
  // Of the four lines, the first matches the existing Editor and the second is refused. The third
  // adds Café with its new vendor, and the fourth adds an Editor under that vendor: the same name,
  // version, file and size under another vendor is another application.
  EXPECT_EQ(result.added, 2);
  EXPECT_EQ(prompter.Texts(),
            (std::vector<QString>{Text(1119, {"broken line;1"}), Text(1120, {QFilePath(), "2"})}));
  EXPECT_EQ(Dump(Db(), "SELECT VendorID, Comments FROM Vendors WHERE Name = 'Acme';"),
            std::vector<std::string>{std::to_string(acme) + "|ours"});
  // The same AppID with the flag now TRUE shows that the row was updated in place.
  EXPECT_EQ(Dump(Db(), "SELECT AppID, CheckForThisApp FROM Apps WHERE VendorID = ?;", {CDbValue::Int(acme)}),
            std::vector<std::string>{std::to_string(editor) + "|TRUE"});
  EXPECT_EQ(Dump(Db(), kCatalog), (std::vector<std::string>{"ACME|Editor|1.0|edit.exe|1234",
                                                            "Société Générale|Café|1|cafe.exe|5",
                                                            "Société Générale|Editor|1.0|edit.exe|1234"}));

  // Switching searching on alone changes what agents look for.
  Db().Execute("UPDATE Apps SET CheckForThisApp = 0;");
  test::WriteBytes(FilePath(), "Editor;1.0;edit.exe;1234;Acme\r\n");
  const CVendorFileImport again = Import(Db());
  EXPECT_EQ(again.added, 0);
  // The flag was cleared on all three applications before this import, so it reports a changed
  // configuration although it added nothing.
  EXPECT_TRUE(again.configChanged);
  // Only the application named in the file is switched on again; the two of the other vendor stay
  // off.
  EXPECT_EQ(Count("Apps", "CheckForThisApp"), 1);
}

TEST_F(VendorFileTest, AFileThatCannotBeCreatedOrOpenedIsReportedAndChangesNothing) {
  // The directory does not exist, so the export cannot create the file and the import cannot open
  // it.
  const std::string missing = folder / "no such folder/TrevloInventoryVendors.csv";
  const std::vector<std::string> catalog = Dump(Db(), kCatalog);
  EXPECT_FALSE(ExportCatalogToVendorFile(context, Db(), missing, &mainWindow));
  const CVendorFileImport result = ImportCatalogFromVendorFile(context, Db(), missing, &mainWindow);
  EXPECT_FALSE(result.imported);
  EXPECT_FALSE(result.configChanged);
  ASSERT_EQ(prompter.shown.size(), 2u);
  // The messages come in the order of the two calls: 1121 from the export, 1118 from the import.
  EXPECT_EQ(prompter.shown[0].text, Text(1121, {QString::fromStdString(missing)}));
  EXPECT_EQ(prompter.shown[1].text, Text(1118, {QString::fromStdString(missing)}));
  for (const test::ShownMessage& message : prompter.shown) EXPECT_EQ(message.icon, MessageIcon::Error);
  EXPECT_FALSE(test::Exists(missing));
  EXPECT_EQ(Dump(Db(), kCatalog), catalog);
  // The transaction was rolled back: the database takes a new one.
  Db().BeginTrans();
  Db().CommitTrans();
}

TEST_F(VendorFileTest, TheCommandsExportAndImportTheFileChosenAndShowTheVendors) {
  CTrevloInventoryManagerDoc* doc = Started();
  ASSERT_NE(doc, nullptr);
  // Prepares the answer to the next file dialog only, so it has to be called again before each
  // command.
  const auto choose = [this] {
    test::WhenModalDialogOpens<CVendorFileDlg>([this](CVendorFileDlg& dialog) {
      auto* ok = dialog.Control<QPushButton>(kOkButton);
      EXPECT_FALSE(ok->isEnabled());
      dialog.Control<QLineEdit>(vendor_file_dlg_ids::kFileEdit)->setText(QFilePath());  // as the browse does
      // Setting the text directly bypasses the browse, which would otherwise enable OK, so the
      // test does it by hand; a click on a disabled button has no effect.
      ok->setEnabled(true);
      QTest::mouseClick(ok, Qt::LeftButton);
    });
  };
  // Added with searching off, so the flag found after the import must have been set by it.
  Catalog().AddApplication(Catalog().AddVendor("Acme", std::nullopt), "Editor", "1.0", "edit.exe", 1234, false);
  const std::vector<std::string> catalog = Dump(Db(), kCatalog);
  choose();
  tree.calls.clear();
  EXPECT_TRUE(doc->OnCommand(kCmdExportVendorFile));
  const std::string written = test::ReadBytes(FilePath());
  // The starter applications are in the file as well, so the line is looked for instead of
  // comparing the whole file.
  EXPECT_NE(written.find("Editor;1.0;edit.exe;1234;Acme\r\n"), std::string::npos);
  EXPECT_TRUE(tree.calls.empty());
  // An export only reads, so the configuration is still unchanged; this also makes the check after
  // the import meaningful, since the mark was not set before.
  EXPECT_FALSE(doc->ConfigChanged());

  EmptyCatalog();
  prompter.shown.clear();
  choose();
  EXPECT_TRUE(doc->OnCommand(kCmdImportVendorFile));
  EXPECT_EQ(Dump(Db(), kCatalog), catalog);
  EXPECT_EQ(Count("Apps", "Name = 'Editor' AND Filesize = 1234 AND CheckForThisApp"), 1);
  EXPECT_TRUE(doc->ConfigChanged());
  // The import rebuilds the tree and then selects kind 7, where the results import selects kind 1.
  EXPECT_EQ(tree.calls, (std::vector<std::string>{"Rebuild", "SelectKind 7"}));

  // Cancelled: nothing happens.
  tree.calls.clear();
  prompter.shown.clear();
  for (int command : {kCmdExportVendorFile, kCmdImportVendorFile}) {
    // Each command opens a dialog of its own, so the cancel is set up inside the loop.
    test::WhenModalDialogOpens<CVendorFileDlg>([](CVendorFileDlg& dialog) { dialog.reject(); });
    // A cancelled command still counts as handled, hence true.
    EXPECT_TRUE(doc->OnCommand(command));
  }
  EXPECT_TRUE(tree.calls.empty());
  EXPECT_TRUE(prompter.shown.empty());
}

}  // namespace
}  // namespace trevlo
