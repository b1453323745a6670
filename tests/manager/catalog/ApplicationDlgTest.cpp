// The application dialog on a real database: adding, editing, adding a file
// the agents found, reading a chosen Windows program file's version data, and
// adding a vendor from it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "manager/catalog/ApplicationDlg.h"
#include "manager/catalog/ApplicationDlgIds.h"
#include "manager/catalog/VendorDlg.h"
#include "manager/catalog/VendorDlgIds.h"
#include "manager/shell/CommandIds.h"
#include "manager/ui/ManagerSettings.h"
#include "tests/manager/support/DocumentFixture.h"
#include "tests/manager/support/ManagerFixture.h"

namespace trevlo {
namespace {

using namespace application_dlg_ids;

// Windows programs made by the platform tests' build from tests/fixtures/versioninfo.
#ifdef TREVLO_VERSIONINFO_DIR
const std::string kPrograms = TREVLO_VERSIONINFO_DIR;
#else
// Ends with a slash because the tests append the file name directly.
const std::string kPrograms = TREVLO_DIST_DIR "../tests/platform/versioninfo/";
#endif

// A macro rather than a function because GTEST_SKIP returns from the function it stands in: inside
// a helper it would leave only the helper and the test would go on without its program file.
#define REQUIRE_PROGRAM(path) \
  if (!test::Exists(path)) GTEST_SKIP() << "needs " << (path) << ", made with the mingw-w64 compilers"

// Gives each test an emptied Apps table, four known vendors and a Writes table that counts changes
// to Apps. The helpers type and press through QTest, so input takes the same path as a user's, and
// OnlyApp reads the result back from the database instead of from the dialog.
class ApplicationDlgTest : public test::ManagerTest {
 protected:
  ApplicationDlgTest() : settings("ApplicationDlgTest") {
    // Uses the same name as the settings member, so a last folder or other value kept from an
    // earlier run cannot affect this one.
    QSettings(kSettingsOrganisation, "ApplicationDlgTest").clear();
    // Apps goes first because its rows refer to vendors by VendorID.
    Db().Execute("DELETE FROM Apps;");
    Db().Execute("DELETE FROM Vendors;");
    // Neither sorted nor in one letter case, so the order expected in the vendor list has to come
    // from the dialog's data and not from insertion.
    for (const char* name : {"Zeta Soft", "acme", "Unknown", "Borland Corp"})
      Db().Execute("INSERT INTO Vendors (Name) VALUES (?);", {CDbValue::Text(name)});
    // The two triggers add a row here for each insert or update of Apps, so a save that rewrites
    // the same values is counted too. Inserts made by AddApp also count; a test that wants zero
    // empties the table after its setup.
    Db().Execute("CREATE TABLE Writes (n INTEGER);");
    Db().Execute("CREATE TRIGGER OnUpdate AFTER UPDATE ON Apps BEGIN INSERT INTO Writes VALUES (1); END;");
    Db().Execute("CREATE TRIGGER OnInsert AFTER INSERT ON Apps BEGIN INSERT INTO Writes VALUES (1); END;");
  }
  long Writes() { return Count("Writes"); }
  long VendorId(const std::string& name) {
    return std::stol(Scalar("SELECT VendorID FROM Vendors WHERE Name = ?;", {CDbValue::Text(name)}));
  }
  long AddApp(const std::string& vendor, const std::string& name, int64_t size, bool check) {
    Db().Execute(
        "INSERT INTO Apps (VendorID, Name, Filename, Version, Filesize, CheckForThisApp) VALUES (?, ?, 'w.exe', '1.0', ?, ?);",
        {CDbValue::Int(VendorId(vendor)), CDbValue::Text(name), CDbValue::Int(size), CDbValue::Bool(check)});
    return static_cast<long>(Db().LastInsertId());
  }
  // Name, file name, version, size, check and vendor of the one row of Apps.
  std::string OnlyApp() {
    // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
    EXPECT_EQ(Count("Apps"), 1);
    // The inner join drops an application whose vendor does not exist, and in SQL one NULL column
    // makes the whole concatenation NULL, so either case fails the comparison with the expected
    // text.
    return Scalar(
        "SELECT Apps.Name || '|' || Filename || '|' || Version || '|' || Filesize || '|' || CheckForThisApp || '|' "
        "|| Vendors.Name FROM Apps INNER JOIN Vendors ON Apps.VendorID = Vendors.VendorID;");
  }

  static QString Text(const CApplicationDlg& dialog, int id) { return dialog.Control<QLineEdit>(id)->text(); }
  static QString Vendor(const CApplicationDlg& dialog) { return dialog.Control<QComboBox>(kVendors)->currentText(); }
  // Sends single key presses after clearing, so the field's validator sees each character; setText
  // would bypass it.
  static void Type(CApplicationDlg& dialog, int id, const QString& text) {
    auto* edit = dialog.Control<QLineEdit>(id);
    edit->clear();
    QTest::keyClicks(edit, text);
  }
  // The tests press 1 for OK and 2 for Cancel, besides the named buttons.
  static void Press(CApplicationDlg& dialog, int button) {
    QTest::mouseClick(dialog.Control<QPushButton>(button), Qt::LeftButton);
  }

  CManagerSettings settings;
};

TEST_F(ApplicationDlgTest, AddStartsWithUnknownVersionSizeZeroAndTheVendorGiven) {
  // An application id of 0 opens the dialog for adding; a real id opens it for editing.
  CApplicationDlg dialog(context, Catalog(), settings, VendorId("Borland Corp"), 0, nullptr);
  dialog.open();
  EXPECT_EQ(dialog.Mode(), CApplicationDlg::kAdd);
  EXPECT_EQ(dialog.Control<QGroupBox>(kGroup)->title(), context.module.String(kStringAddCaption));
  QStringList vendors;
  for (int i = 0; i < dialog.Control<QComboBox>(kVendors)->count(); ++i)
    vendors << dialog.Control<QComboBox>(kVendors)->itemText(i);
  // Sorted without regard to case. By plain character codes "acme" would come last, after "Zeta
  // Soft".
  EXPECT_EQ(vendors, QStringList({"acme", "Borland Corp", "Unknown", "Zeta Soft"}));
  EXPECT_EQ(Vendor(dialog), "Borland Corp");
  EXPECT_EQ(Text(dialog, kVersion), "Unknown");
  EXPECT_EQ(Text(dialog, kFileSize), "0");
  EXPECT_TRUE(dialog.Control<QCheckBox>(kCheck)->isChecked());
  EXPECT_TRUE(dialog.Control(kBrowse)->isEnabled());
  // The vendor, version, size and check the dialog fills in by itself do not count as changes.
  EXPECT_FALSE(dialog.IsModified());

  // The field keeps the double quotes as typed, while the saved name has single ones: Turbo
  // "Pascal" is stored as Turbo 'Pascal'.
  Type(dialog, kName, "Turbo \"Pascal\"");
  Type(dialog, kFileName, "turbo.exe");
  Type(dialog, kVersion, "7.0");
  // The letter and the minus sign are refused key by key, which leaves 1234. A negative size can
  // therefore be shown, as the edit test does, but not typed.
  Type(dialog, kFileSize, "12a-34");  // digits only
  EXPECT_EQ(Text(dialog, kFileSize), "1234");
  // The box starts checked, so one press of the space bar clears it and the row is expected to
  // hold 0.
  QTest::keyClick(dialog.Control<QCheckBox>(kCheck), Qt::Key_Space);
  Press(dialog, 1);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_EQ(OnlyApp(), "Turbo 'Pascal'|turbo.exe|7.0|1234|0|Borland Corp");
}

TEST_F(ApplicationDlgTest, EditShowsTheApplicationAndUpdatesIt) {
  // A stored size of -1 is displayed as -1 but written back as 0, while 4096 comes back unchanged.
  // The two rows also cover both states of the check box.
  const struct {
    int64_t size;
    bool check;
  } stored[] = {{-1, true}, {4096, false}};
  for (const auto& s : stored) {
    Db().Execute("DELETE FROM Apps;");
    const long id = AddApp("acme", "Writer", s.size, s.check);
    CApplicationDlg dialog(context, Catalog(), settings, VendorId("acme"), id, nullptr);
    dialog.open();
    EXPECT_EQ(dialog.Mode(), CApplicationDlg::kEdit);
    EXPECT_EQ(dialog.Control<QGroupBox>(kGroup)->title(), context.module.String(kStringEditCaption));
    EXPECT_EQ(Vendor(dialog), "acme");
    EXPECT_EQ(Text(dialog, kName), "Writer");
    EXPECT_EQ(Text(dialog, kFileName), "w.exe");
    EXPECT_EQ(Text(dialog, kVersion), "1.0");
    EXPECT_EQ(Text(dialog, kFileSize), QString::number(s.size));
    EXPECT_EQ(dialog.Control<QCheckBox>(kCheck)->isChecked(), s.check);
    EXPECT_FALSE(dialog.IsModified());

    // Another vendor, chosen from the closed list.
    QTest::keyClick(dialog.Control<QComboBox>(kVendors), Qt::Key_Down);
    // The size field is left alone, so the -1 that turns into 0 below comes from saving and not
    // from typing.
    Type(dialog, kVersion, "2.0");
    Press(dialog, 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(OnlyApp(), "Writer|w.exe|2.0|" + std::to_string(s.size < 0 ? 0 : s.size) + "|" + (s.check ? "1" : "0") +
                             "|Borland Corp");
    // The id is the same as before, so the row was updated in place and not deleted and inserted
    // again.
    EXPECT_EQ(Scalar("SELECT AppID FROM Apps;"), std::to_string(id));
  }
}

TEST_F(ApplicationDlgTest, OKWithoutAChangeWritesNothingAndCancelAsksOnlyAfterOne) {
  const long id = AddApp("acme", "Writer", 10, true);
  // AddApp has just fired the insert trigger. Emptying the table here lets Writes() == 0 at the
  // end mean that the dialogs wrote nothing.
  Db().Execute("DELETE FROM Writes;");
  // 0 runs the dialog in add mode and id in edit mode, with the same outcome expected.
  for (long app : {0L, id}) {
    CApplicationDlg dialog(context, Catalog(), settings, VendorId("acme"), app, nullptr);
    dialog.open();
    Press(dialog, 1);
    // OK without a change closes the dialog as if it had been cancelled, so the result alone tells
    // the caller that nothing was saved.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    CApplicationDlg cancelled(context, Catalog(), settings, VendorId("acme"), app, nullptr);
    cancelled.open();
    Press(cancelled, 2);
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
  }
  EXPECT_TRUE(prompter.shown.empty());

  CApplicationDlg dialog(context, Catalog(), settings, VendorId("acme"), id, nullptr);
  dialog.open();
  QTest::keyClick(dialog.Control<QCheckBox>(kCheck), Qt::Key_Space);
  // The answers are used in order: No to the first question keeps the dialog open, Yes to the
  // second closes it and drops the change.
  prompter.answers = {MessageAnswer::No, MessageAnswer::Yes};
  Press(dialog, 2);
  EXPECT_TRUE(dialog.isVisible());
  Press(dialog, 2);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  ASSERT_EQ(prompter.shown.size(), 2u);
  EXPECT_EQ(prompter.shown[0].text, context.module.String(kStringCancelChanges));
  EXPECT_EQ(Writes(), 0);
}

TEST_F(ApplicationDlgTest, AFoundFileFillsTheFieldsFromItsDescriptor) {
  // A descriptor reads company;product;name;version. Only the first three semicolons separate, so
  // "Tool;1;2" after the product gives the name Tool and the version "1;2". The vendor is matched
  // without regard to case and from the start of the name: "ACME" finds "acme", "Borland" finds
  // "Borland Corp", and "Nobody Ltd" finds none and falls back to "Unknown".
  const struct {
    std::string descriptor;
    QString company, product, name, version, vendor;
  } cases[] = {
      {"ACME;Acme Suite;Acme Writer;2.1.0", "ACME", "Acme Suite", "Acme Writer", "2.1.0", "acme"},
      // Three parts: no name, the third part is the version.
      {"Borland;Delphi;5.0", "Borland", "Delphi", "", "5.0", "Borland Corp"},
      {"Nobody Ltd;Tool;Tool \"app\";1;2", "Nobody Ltd", "Tool", "Tool \"app\"", "1;2", "Unknown"},
      // No company: "Unknown", not the first vendor of the list.
      {";Tool;Tool;1.0", "", "Tool", "Tool", "1.0", "Unknown"},
      {"zeta;;;", "zeta", "", "", "", "Zeta Soft"},
      // Nothing described: the file name, "Unknown" version and vendor.
      {"N/A", "", "", "WRITER.EXE", "Unknown", "Unknown"},
      {"", "", "", "WRITER.EXE", "Unknown", "Unknown"},
  };
  for (const auto& c : cases) {
    Db().Execute("DELETE FROM Apps;");
    // The members are the file name, the size, the descriptor and the path. The empty path marks
    // these cases as plain files; the package test below sets it.
    CApplicationDlg dialog(context, Catalog(), settings, CDetectedFile{"WRITER.EXE", 123456, c.descriptor, ""}, nullptr);
    dialog.open();
    EXPECT_EQ(dialog.Mode(), CApplicationDlg::kAddDetected);
    EXPECT_EQ(dialog.Control<QGroupBox>(kGroup)->title(), context.module.String(kStringAddCaption));
    EXPECT_EQ(Text(dialog, kCompany), c.company) << c.descriptor;
    EXPECT_EQ(Text(dialog, kProduct), c.product) << c.descriptor;
    EXPECT_EQ(Text(dialog, kName), c.name) << c.descriptor;
    // An empty part stays empty, as in "zeta;;;", where neither name nor version is filled in. The
    // file name and "Unknown" take their places only when there is no description at all.
    EXPECT_EQ(Text(dialog, kVersion), c.version) << c.descriptor;
    EXPECT_EQ(Vendor(dialog), c.vendor) << c.descriptor;
    EXPECT_EQ(Text(dialog, kFileName), "WRITER.EXE");
    EXPECT_EQ(Text(dialog, kFileSize), "123456");
    EXPECT_TRUE(dialog.Control<QCheckBox>(kCheck)->isChecked());
    EXPECT_FALSE(dialog.Control(kBrowse)->isEnabled());
    // A detected file counts as modified from the start, unlike a plain add, so OK saves it even
    // if the user touches nothing.
    EXPECT_TRUE(dialog.IsModified());
    // Saved as shown, without a change.
    Press(dialog, 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.descriptor;
    // Saved names have their double quotes turned into single ones, so the same replacement is
    // made on the expected name.
    EXPECT_EQ(OnlyApp(), QString("%1|WRITER.EXE|%2|123456|1|%3")
                             .arg(QString(c.name).replace('"', '\''), c.version, c.vendor)
                             .toStdString());
  }
  EXPECT_TRUE(prompter.shown.empty());
}

// An installed package: its path names its source, not a folder; the entry
// takes the package name and version, and any size.
TEST_F(ApplicationDlgTest, AnInstalledPackageFillsItsNameAndVersionWithAnySize) {
  const struct {
    std::string path, version;
    QString shownVersion;
  } cases[] = {
      {"dpkg:", "2:9.0.1378-2", "2:9.0.1378-2"},
      {"flatpak:system/", "N/A", ""},  // a flatpak without a version
      {"snap:", "125.0-2", "125.0-2"},
  };
  for (const auto& c : cases) {
    Db().Execute("DELETE FROM Apps;");
    // For a package the third member is the version as a whole and is not split like a descriptor.
    // The size of 4096000 passed here is not used: the field shows 0, and 0 is saved.
    CApplicationDlg dialog(context, Catalog(), settings, CDetectedFile{"vim", 4096000, c.version, c.path}, nullptr);
    dialog.open();
    EXPECT_EQ(Text(dialog, kName), "vim") << c.path;
    // A package version of "N/A" gives an empty field, whereas a plain file with that descriptor
    // gets "Unknown".
    EXPECT_EQ(Text(dialog, kVersion), c.shownVersion) << c.path;
    EXPECT_EQ(Text(dialog, kFileName), "vim");
    EXPECT_EQ(Text(dialog, kFileSize), "0");
    EXPECT_EQ(Text(dialog, kCompany), "");
    EXPECT_FALSE(dialog.Control(kBrowse)->isEnabled());
    Press(dialog, 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.path;
    // No company is known for a package, so the vendor is the fallback "Unknown".
    EXPECT_EQ(OnlyApp(), QString("vim|vim|%1|0|1|Unknown").arg(c.shownVersion).toStdString());
  }
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(ApplicationDlgTest, SavingWithoutAVendorIsAGeneralFailureAndTheDialogStays) {
  // Removes the fallback vendor, so the company "Nobody" matches nothing and the list is left with
  // no selection, index -1.
  Db().Execute("DELETE FROM Vendors WHERE Name = 'Unknown';");
  CApplicationDlg dialog(context, Catalog(), settings, CDetectedFile{"tool.exe", 5, "Nobody;Tool;Tool;1", ""}, nullptr);
  dialog.open();
  EXPECT_EQ(dialog.Control<QComboBox>(kVendors)->currentIndex(), -1);
  Press(dialog, 1);
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Error);
  // The general failure message takes the reason as its parameter.
  EXPECT_EQ(prompter.shown[0].text, context.module.Format(1223, {"No vendor is selected."}));
  EXPECT_EQ(Count("Apps"), 0);

  // Choosing one lets OK save.
  QTest::keyClick(dialog.Control<QComboBox>(kVendors), Qt::Key_Down);
  Press(dialog, 1);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(OnlyApp(), "Tool|tool.exe|1|5|1|acme");
}

TEST_F(ApplicationDlgTest, WithoutTheVendorsTheDialogStaysOpenUninitialised) {
  // Makes reading the vendors fail while the rest of the database still works.
  Db().Execute("ALTER TABLE Vendors RENAME TO Gone;");
  CApplicationDlg dialog(context, Catalog(), settings, 1, 0, nullptr);
  // Failing to read the vendors is reported but does not count as not ready, so the dialog still
  // opens. The empty caption and version below show that it stopped before filling in its fields.
  EXPECT_TRUE(dialog.IsReady());
  dialog.open();
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Error);
  EXPECT_EQ(dialog.Control<QGroupBox>(kGroup)->title(), "");
  EXPECT_EQ(Text(dialog, kVersion), "");
}

// Sets HOME for one test, so the desktop folder is one the test made.
class HomeFolder {
 public:
  // Copies the old value, since the pointer from getenv may not survive setenv. The null test is
  // needed because a std::string cannot be built from a null pointer.
  explicit HomeFolder(const std::string& path) : m_old(std::getenv("HOME") ? std::getenv("HOME") : "") {
    ::setenv("HOME", path.c_str(), 1);
  }
  // Restoring in the destructor also covers a test that leaves early through ASSERT, so the tests
  // after it in this process do not inherit the folder.
  ~HomeFolder() { ::setenv("HOME", m_old.c_str(), 1); }

 private:
  std::string m_old;
};

// Replaces the file dialog with a recorded answer, so browsing runs without a window that nobody
// would close. The starting folder, caption and filter of each request are kept in asked.
class ApplicationBrowseTest : public ApplicationDlgTest {
 protected:
  // The dialog's file choice: records where it started and answers path.
  void Answer(CApplicationDlg& dialog, const std::string& path) {
    // path is captured by value because the chooser is called after Answer has returned, when a
    // temporary string passed to it is gone. An empty path stands for a cancelled choice.
    dialog.SetFileChooser([this, path](QWidget*, const QString& caption, const QString& folder, const QString& filter) {
      asked.push_back({caption, folder, filter});
      return QString::fromStdString(path);
    });
  }
  struct Asked {
    QString caption, folder, filter;
  };
  // Grows with each browse, so a test with several dialogs clears it before each one.
  std::vector<Asked> asked;
};

TEST_F(ApplicationBrowseTest, AProgramFileGivesItsVersionDataAndItsFolderIsKept) {
  REQUIRE_PROGRAM(kPrograms + "english64.exe");
  REQUIRE_PROGRAM(kPrograms + "notranslation64.exe");
  const std::string home = folder / "home";
  std::filesystem::create_directories(home);
  // Has to be a named variable: a temporary would put the old HOME back at the end of this
  // statement, before the dialog looks for its folder.
  HomeFolder homeFolder(home);
  CApplicationDlg dialog(context, Catalog(), settings, VendorId("acme"), 0, nullptr);
  dialog.open();
  Answer(dialog, kPrograms + "english64.exe");
  Press(dialog, kBrowse);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].caption, context.module.String(kStringBrowseCaption));
  // Compared as QDir so that only the folder counts and not how its path is written, such as a
  // trailing slash.
  EXPECT_EQ(QDir(asked[0].folder), QDir(QString::fromStdString(home)));  // no desktop folder: the home folder
  EXPECT_TRUE(asked[0].filter.contains("(*.exe")) << asked[0].filter.toStdString();
  EXPECT_TRUE(asked[0].filter.endsWith("(*)")) << asked[0].filter.toStdString();
  EXPECT_EQ(Text(dialog, kFileName), "english64.exe");
  EXPECT_EQ(Text(dialog, kFileSize), QString::number(QFileInfo(QString::fromStdString(kPrograms + "english64.exe")).size()));
  EXPECT_EQ(Text(dialog, kName), "Version reader test program (64-bit) – ©");
  EXPECT_EQ(Text(dialog, kVersion), "2.0.1.4");
  EXPECT_EQ(Text(dialog, kCompany), "Trevlo \"Test\" Works");
  EXPECT_TRUE(Text(dialog, kProduct).startsWith("Trevlo")) << Text(dialog, kProduct).toStdString();
  EXPECT_TRUE(dialog.IsModified());
  // The expected form is absolute, without ".." and with a slash at the end, however kPrograms is
  // spelled.
  const QString programs = QDir(QString::fromStdString(kPrograms)).absolutePath() + "/";
  EXPECT_EQ(settings.LastFolder(), programs);

  // The next browse starts there; a file without a translation shows its
  // title and an unknown version, and the company and product go.
  Answer(dialog, kPrograms + "notranslation64.exe");
  Press(dialog, kBrowse);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].folder, programs);
  EXPECT_EQ(Text(dialog, kFileName), "notranslation64.exe");
  EXPECT_EQ(Text(dialog, kName), "notranslation64");
  EXPECT_EQ(Text(dialog, kVersion), "Unknown");
  // The first browse filled the company and product. They must be emptied now, or the new file
  // would appear with the data of the old one.
  EXPECT_EQ(Text(dialog, kCompany), "");
  EXPECT_EQ(Text(dialog, kProduct), "");
  Press(dialog, 1);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // The vendor is still acme, the one the dialog was opened with: browsing fills the company field
  // but leaves the vendor choice alone.
  EXPECT_EQ(OnlyApp(), "notranslation64|notranslation64.exe|Unknown|" +
                           std::to_string(std::filesystem::file_size(kPrograms + "notranslation64.exe")) + "|1|acme");
}

TEST_F(ApplicationBrowseTest, BrowseStartsInTheLastFolderElseTheDesktopElseHome) {
  const std::string home = folder / "home";
  const std::string desktop = home + "/Desktop";
  const std::string last = folder / "last";
  std::filesystem::create_directories(home);
  HomeFolder homeFolder(home);
  // The order of the cases matters. The desktop folder is made once and not removed again, so the
  // case without it has to come first.
  const struct {
    bool desktopExists;
    std::string lastFolder;
    std::string expected;
  } cases[] = {
      {false, "", home},
      {true, "", desktop},
      {true, last + "/", last + "/"},
      {true, folder / "gone/", desktop},  // a folder since removed
  };
  // Only this folder is created and "gone/" is not, which separates a last folder that can be used
  // from one that must be passed over.
  std::filesystem::create_directories(last);
  for (const auto& c : cases) {
    asked.clear();
    if (c.desktopExists) std::filesystem::create_directories(desktop);
    settings.SetLastFolder(QString::fromStdString(c.lastFolder));
    CApplicationDlg dialog(context, Catalog(), settings, VendorId("acme"), 0, nullptr);
    dialog.open();
    Answer(dialog, "");  // cancelled: nothing changes
    Press(dialog, kBrowse);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(QDir(asked[0].folder), QDir(QString::fromStdString(c.expected))) << c.lastFolder;
    EXPECT_FALSE(dialog.IsModified());
    EXPECT_EQ(Text(dialog, kVersion), "Unknown");
    // A cancelled choice keeps the stored folder as it was, even one that no longer exists.
    EXPECT_EQ(settings.LastFolder(), QString::fromStdString(c.lastFolder));
  }
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(ApplicationBrowseTest, EachKindOfProgramFileFillsTheFieldsItCan) {
  REQUIRE_PROGRAM(kPrograms + "bare32.exe");
  const std::string home = folder / "home";
  std::filesystem::create_directories(home);
  HomeFolder homeFolder(home);
  // Neither the folder nor the file exists. The two dots show how the title is made:
  // "Old.Tool.exe" loses only ".exe" and becomes "Old.Tool".
  const std::string missing = folder / "gone/Old.Tool.exe";
  const struct {
    std::string path;
    QString name, version, company, product;
  } cases[] = {
      // The first translation is German, Windows-1252; the English table after it is not read.
      {kPrograms + "german32.exe", "Testprogramm für Versionsdaten", "3.10", "Müller & Söhne GmbH", "Inventar"},
      // Resources but no version resource, and no resources at all: the title and "Unknown".
      {kPrograms + "strings64.exe", "strings64", "Unknown", "", ""},
      {kPrograms + "bare32.exe", "bare32", "Unknown", "", ""},
      // A file that cannot be read: size 0; the title keeps all but the last extension.
      {missing, "Old.Tool", "Unknown", "", ""},
  };
  for (const auto& c : cases) {
    Db().Execute("DELETE FROM Apps;");
    CApplicationDlg dialog(context, Catalog(), settings, VendorId("acme"), 0, nullptr);
    dialog.open();
    // Fields a browse leaves empty are emptied, not kept.
    Type(dialog, kName, "typed");
    Answer(dialog, c.path);
    Press(dialog, kBrowse);
    const QFileInfo file(QString::fromStdString(c.path));
    EXPECT_EQ(Text(dialog, kFileName), file.fileName());
    // A file that does not exist is expected to give 0 instead of an error message.
    EXPECT_EQ(Text(dialog, kFileSize), QString::number(file.exists() ? file.size() : 0)) << c.path;
    EXPECT_EQ(Text(dialog, kName), c.name) << c.path;
    EXPECT_EQ(Text(dialog, kVersion), c.version) << c.path;
    EXPECT_EQ(Text(dialog, kCompany), c.company) << c.path;
    EXPECT_EQ(Text(dialog, kProduct), c.product) << c.path;
    // The folder is remembered even when the chosen file could not be read.
    EXPECT_EQ(settings.LastFolder(), file.absolutePath() + "/");
    Press(dialog, 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.path;
    // The company read from the file does not select a vendor here either, so each row is saved
    // with acme.
    EXPECT_EQ(OnlyApp(), QString("%1|%2|%3|%4|1|acme")
                             .arg(c.name, file.fileName(), c.version, QString::number(file.exists() ? file.size() : 0))
                             .toStdString());
  }
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(ApplicationBrowseTest, WithoutAnyFolderToStartInTheBrowseStopsWithAnError) {
  // With a home folder that does not exist there is no desktop below it either, and the last
  // folder is emptied next, so none of the three starting places is left.
  HomeFolder homeFolder(folder / "no-such-home");
  settings.SetLastFolder("");
  CApplicationDlg dialog(context, Catalog(), settings, VendorId("acme"), 0, nullptr);
  dialog.open();
  Answer(dialog, kPrograms + "english64.exe");
  Press(dialog, kBrowse);
  // The chooser was never called: the browse stops before it, so the program file it would have
  // answered is not read and the fields stay as they were.
  EXPECT_TRUE(asked.empty());
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, context.module.String(1027));
  EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Error);
  EXPECT_EQ(Text(dialog, kFileName), "");
  EXPECT_FALSE(dialog.IsModified());
  EXPECT_TRUE(dialog.isVisible());
}

TEST_F(ApplicationDlgTest, AVendorListThatCannotBeReadAfterAddingAVendorClosesTheDialog) {
  CApplicationDlg dialog(context, Catalog(), settings, CDetectedFile{"quill.exe", 77, "Quill;Quill;Quill Writer;3.0", ""},
                         nullptr);
  dialog.open();
  // Has to be registered before the button is pressed, because Press does not return until the
  // modal vendor dialog has closed.
  test::WhenModalDialogOpens<CVendorDlg>([this](CVendorDlg& vendor) {
    // The click saves the vendor before the next line renames the table. In the other order the
    // vendor dialog itself would fail and the application dialog would not get as far as reading
    // its list again.
    QTest::mouseClick(vendor.Control<QPushButton>(kOkButton), Qt::LeftButton);
    Db().Execute("ALTER TABLE Vendors RENAME TO Gone;");
  });
  Press(dialog, kAddVendor);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Error);
  // The new vendor is found in the renamed table, so its saving succeeded and only the reading
  // after it failed. The application itself is not saved.
  EXPECT_EQ(Count("Gone", "Name = 'Quill'"), 1);
  EXPECT_EQ(Count("Apps"), 0);
}

TEST_F(ApplicationDlgTest, AddVendorStartsFromTheCompanyAndSelectsTheNewVendor) {
  CApplicationDlg dialog(context, Catalog(), settings,
                         CDetectedFile{"quill.exe", 77, "Quill \"Press\";Quill;Quill Writer;3.0", ""}, nullptr);
  dialog.open();
  EXPECT_EQ(Vendor(dialog), "Unknown");

  // Cancelled: nothing changes.
  test::WhenModalDialogOpens<CVendorDlg>([](CVendorDlg& vendor) {
    // The vendor dialog receives the company as the file gives it, double quotes included; they
    // are replaced only on saving.
    EXPECT_EQ(vendor.Control<QLineEdit>(vendor_dlg_ids::kName)->text(), "Quill \"Press\"");
    QTest::mouseClick(vendor.Control<QPushButton>(kCancelButton), Qt::LeftButton);
  });
  Press(dialog, kAddVendor);
  ASSERT_EQ(prompter.shown.size(), 1u);  // the preset name counts as a change
  EXPECT_EQ(dialog.Control<QComboBox>(kVendors)->count(), 4);
  EXPECT_EQ(Vendor(dialog), "Unknown");

  // Forgets the question asked by the cancelled round, so the empty check below covers only the
  // second one.
  prompter.shown.clear();
  test::WhenModalDialogOpens<CVendorDlg>(
      [](CVendorDlg& vendor) { QTest::mouseClick(vendor.Control<QPushButton>(kOkButton), Qt::LeftButton); });
  Press(dialog, kAddVendor);
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_EQ(dialog.Control<QComboBox>(kVendors)->count(), 5);
  // The vendor was saved with single quotes, so its name differs from the company field. It must
  // still be selected, or the application would be saved under "Unknown".
  EXPECT_EQ(Vendor(dialog), "Quill 'Press'");
  Press(dialog, 1);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(OnlyApp(), "Quill Writer|quill.exe|3.0|77|1|Quill 'Press'");
}

TEST_F(ApplicationDlgTest, EveryLanguageHasTheControls) {
  for (const char* file : {"TrevloLangENG.dll", "TrevloLangFRA.dll", "TrevloLangESP.dll"}) {
    const CManagerContext language{test::Module(file), prompter};
    CApplicationDlg dialog(language, Catalog(), settings, VendorId("acme"), 0, nullptr);
    // The controls below are dereferenced, so a language without the template has to end the test
    // here.
    ASSERT_TRUE(dialog.HasTemplate()) << file;
    EXPECT_EQ(dialog.Control<QGroupBox>(kGroup)->title(), language.module.String(kStringAddCaption)) << file;
    EXPECT_EQ(dialog.windowTitle(), language.module.String(kStringAppTitle)) << file;
    for (int id : {kName, kFileName, kVersion, kFileSize, kCompany, kProduct})
      EXPECT_NE(dialog.Control<QLineEdit>(id), nullptr) << file << " " << id;
    // The limit is part of each language's template, so it is checked in each module.
    for (int id : {kName, kFileName, kVersion}) EXPECT_EQ(dialog.Control<QLineEdit>(id)->maxLength(), 50) << file;
    EXPECT_TRUE(dialog.Control<QLineEdit>(kCompany)->isReadOnly()) << file;
    EXPECT_NE(dialog.Control<QCheckBox>(kCheck), nullptr) << file;
    // The int{} conversions give the list one element type, which the loop needs to deduce it from
    // both the named ids and the plain numbers.
    for (int id : {int{kAddVendor}, int{kBrowse}, 1, 2}) EXPECT_NE(dialog.Control<QPushButton>(id), nullptr) << file << " " << id;
    EXPECT_EQ(Vendor(dialog), "acme") << file;
  }
}

}  // namespace
}  // namespace trevlo
