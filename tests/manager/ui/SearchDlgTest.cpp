// The search dialog on a real database: its three modes, the lists and an
// empty catalog.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <vector>

#include "manager/shell/CommandIds.h"
#include "manager/ui/ReportException.h"
#include "manager/ui/SearchDlg.h"
#include "manager/ui/SearchDlgIds.h"
#include "tests/manager/support/ManagerFixture.h"

namespace trevlo {
namespace {

using namespace search_dlg_ids;

// Fills the database so that insertion order and list order differ: machines go in as PC-B, PC-A,
// SRV and vendors as Zeta, Acme, while the tests expect both lists sorted. A test builds its
// dialog after this constructor has run, because the dialog reads these rows, and compares the ids
// in its Request() with zeta, acme and acmeEntries.
class SearchDlgTest : public test::ManagerTest {
 protected:
  SearchDlgTest() {
    for (const char* id : {"PC-B", "PC-A", "SRV"})
      Db().Execute("INSERT INTO Hardware (MachineID) VALUES (?);", {CDbValue::Text(id)});
    // Clearing both tables makes the expected entry lists exact, since rows the base fixture may
    // have put there would show up in the combo boxes.
    Db().Execute("DELETE FROM Apps;");
    Db().Execute("DELETE FROM Vendors;");
    zeta = AddVendor("Zeta");
    acme = AddVendor("Acme");
    // 2.0 is inserted before 10.0, but the dialog lists 10.0 first because versions compare as
    // text and "1" sorts before "2".
    const long editor2 = AddApp(acme, "Editor", "2.0");
    const long editor10 = AddApp(acme, "Editor", "10.0");
    const long player = AddApp(acme, "Player", "1.5");
    AddApp(zeta, "Zip", "9");
    // Indexed like the application combo box: entry 0 stands for all applications and has id 0,
    // then 1 is Editor 10.0, 2 is Editor 2.0 and 3 is Player 1.5. Another application for Acme
    // would have to be added here at its sorted place.
    acmeEntries = {0, editor10, editor2, player};
  }
  long AddVendor(const char* name) {
    Db().Execute("INSERT INTO Vendors (Name) VALUES (?);", {CDbValue::Text(name)});
    // Read straight after the INSERT, because the next insert on the same connection replaces the
    // value.
    return static_cast<long>(Db().LastInsertId());
  }
  long AddApp(long vendor, const char* name, const char* version) {
    Db().Execute("INSERT INTO Apps (VendorID, Name, Version) VALUES (?, ?, ?);",
                 {CDbValue::Int(vendor), CDbValue::Text(name), CDbValue::Text(version)});
    return static_cast<long>(Db().LastInsertId());
  }
  static QStringList Entries(const QComboBox* list) {
    QStringList entries;
    for (int i = 0; i < list->count(); ++i) entries << list->itemText(i);
    return entries;
  }
  // Picks an entry from the open list with the mouse, as an operator does,
  // even when it is the one already shown.
  static void Pick(QComboBox* list, int index) {
    // The popup has to be open before visualRect() is asked, since the view is laid out for it.
    // The rectangle is in viewport coordinates, so the click goes to the viewport. Picking the
    // entry already shown makes QComboBox emit activated but not currentIndexChanged, a difference
    // the vendor test relies on.
    list->showPopup();
    QAbstractItemView* view = list->view();
    const QPoint where = view->visualRect(view->model()->index(index, 0)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, where);
  }
  static void PressOK(CSearchDlg& dialog) { QTest::mouseClick(dialog.Control<QPushButton>(kOkButton), Qt::LeftButton); }

  long zeta = 0, acme = 0;
  std::vector<long> acmeEntries;  // the application of each entry of Acme's list
};

TEST_F(SearchDlgTest, StartsWithTheMachineSearch) {
  CSearchDlg dialog(context, Catalog(), CDeviceNames(Db()), nullptr);
  // open() returns at once, unlike exec(), so the test can go on to press controls and read
  // result() in the same function.
  dialog.open();
  EXPECT_TRUE(dialog.Control<QRadioButton>(kByMachine)->isChecked());
  EXPECT_EQ(Entries(dialog.Control<QComboBox>(kMachines)), (QStringList{"PC-A", "PC-B", "SRV"}));
  EXPECT_EQ(dialog.Control<QComboBox>(kMachines)->currentIndex(), 0);
  EXPECT_TRUE(dialog.Control(kMachines)->isEnabled());
  EXPECT_EQ(Entries(dialog.Control<QComboBox>(kVendors)), (QStringList{"Acme", "Zeta"}));
  EXPECT_FALSE(dialog.Control(kVendors)->isEnabled());
  EXPECT_FALSE(dialog.Control(kApplications)->isEnabled());

  // One step down from entry 0, PC-A, selects PC-B, so the id checked below comes from the
  // operator's choice and not from the initial selection.
  QTest::keyClick(dialog.Control(kMachines), Qt::Key_Down);
  PressOK(dialog);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Request().mode, kSearchMachineSoftware);
  EXPECT_EQ(dialog.Request().machineId, "PC-B");
}

TEST_F(SearchDlgTest, TheSoftwareSearchOffersTheVendorsApplications) {
  // Rows with application 0 expect appId 0 together with Acme's vendorId, which means any
  // application of that vendor. Row {3, true} expects Player's id and the search for machines
  // without it.
  const struct {
    int application;  // entry of the application list
    bool without;
    int mode;
  } cases[] = {
      {0, false, kSearchMachinesWith},
      {2, false, kSearchMachinesWith},
      {3, true, kSearchMachinesWithout},
      {0, true, kSearchMachinesWithout},
  };
  for (const auto& c : cases) {
    // A new dialog for each row keeps the entry and the check box of the previous row from
    // carrying over.
    CSearchDlg dialog(context, Catalog(), CDeviceNames(Db()), nullptr);
    dialog.open();
    QTest::mouseClick(dialog.Control(kBySoftware), Qt::LeftButton);
    EXPECT_FALSE(dialog.Control(kMachines)->isEnabled());
    EXPECT_TRUE(dialog.Control(kVendors)->isEnabled());
    auto* applications = dialog.Control<QComboBox>(kApplications);
    EXPECT_TRUE(applications->isEnabled());
    // No vendor has been picked yet: the list belongs to Acme because it is the first vendor
    // entry.
    EXPECT_EQ(Entries(applications), (QStringList{context.module.String(kStringAllApplications), "Editor version 10.0",
                                                  "Editor version 2.0", "Player version 1.5"}));
    EXPECT_EQ(applications->currentIndex(), 0);
    Pick(applications, c.application);
    if (c.without) QTest::mouseClick(dialog.Control(kWithout), Qt::LeftButton);
    PressOK(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Request().mode, c.mode) << c.application;
    EXPECT_EQ(dialog.Request().vendorId, acme) << c.application;
    EXPECT_EQ(dialog.Request().appId, acmeEntries[c.application]) << c.application;
  }
}

TEST_F(SearchDlgTest, EveryLanguageSearchesForTheSoftware) {
  for (const char* file : {"TrevloLangENG.dll", "TrevloLangFRA.dll", "TrevloLangESP.dll"}) {
    const CManagerContext language{test::Module(file), prompter};
    CSearchDlg dialog(language, Catalog(), CDeviceNames(Db()), nullptr);
    dialog.open();
    // An assertion, not an expectation: the lines below dereference controls that a dialog without
    // its template could not supply.
    ASSERT_TRUE(dialog.HasTemplate()) << file;
    EXPECT_EQ(dialog.Control<QComboBox>(kMachines)->count(), 3) << file;
    QTest::mouseClick(dialog.Control<QRadioButton>(kBySoftware), Qt::LeftButton);
    EXPECT_EQ(dialog.Control<QComboBox>(kApplications)->itemText(0), language.module.String(kStringAllApplications))
        << file;
    // The comparison above would also hold if both texts were empty, so the string itself must be
    // present in each language.
    EXPECT_FALSE(language.module.String(kStringAllApplications).isEmpty()) << file;
    Pick(dialog.Control<QComboBox>(kApplications), 3);
    QTest::mouseClick(dialog.Control<QCheckBox>(kWithout), Qt::LeftButton);
    EXPECT_TRUE(dialog.Control<QPushButton>(kOkButton)->isDefault()) << file;
    PressOK(dialog);
    EXPECT_EQ(dialog.Request().mode, kSearchMachinesWithout) << file;
    EXPECT_EQ(dialog.Request().appId, acmeEntries[3]) << file;
  }
}

TEST_F(SearchDlgTest, ChoosingAVendorAgainStartsItsApplicationListAfresh) {
  CSearchDlg dialog(context, Catalog(), CDeviceNames(Db()), nullptr);
  dialog.open();
  QTest::mouseClick(dialog.Control(kBySoftware), Qt::LeftButton);
  auto* vendors = dialog.Control<QComboBox>(kVendors);
  auto* applications = dialog.Control<QComboBox>(kApplications);
  Pick(applications, 2);
  // Acme is already the current vendor, so its index does not change. The application list must
  // still be filled again and fall back from entry 2 to entry 0.
  Pick(vendors, 0);
  EXPECT_EQ(applications->currentIndex(), 0);
  EXPECT_EQ(applications->count(), 4);

  // Moves from Acme to Zeta by keyboard, which changes the index without opening the list.
  QTest::keyClick(vendors, Qt::Key_Down);
  EXPECT_EQ(Entries(applications), (QStringList{context.module.String(kStringAllApplications), "Zip version 9"}));
  // Going back to the machine search and again to this one keeps the vendor.
  QTest::mouseClick(dialog.Control(kByMachine), Qt::LeftButton);
  EXPECT_FALSE(applications->isEnabled());
  QTest::mouseClick(dialog.Control(kBySoftware), Qt::LeftButton);
  PressOK(dialog);
  EXPECT_EQ(dialog.Request().mode, kSearchMachinesWith);
  EXPECT_EQ(dialog.Request().vendorId, zeta);
  EXPECT_EQ(dialog.Request().appId, 0);
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(SearchDlgTest, AFailedApplicationQueryLeavesTheListAsItWas) {
  CSearchDlg dialog(context, Catalog(), CDeviceNames(Db()), nullptr);
  dialog.open();
  QTest::mouseClick(dialog.Control(kBySoftware), Qt::LeftButton);
  // The table goes away after Acme's applications have been loaded, so the query made when the
  // vendor changes is the one that fails.
  Db().Execute("DROP TABLE Apps;");
  QTest::keyClick(dialog.Control(kVendors), Qt::Key_Down);
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Error);
  // Four entries are Acme's: the one for all applications and its three. Zeta's list would have
  // two and a cleared one none, so the count shows that the old entries stayed.
  EXPECT_EQ(dialog.Control<QComboBox>(kApplications)->count(), 4);
}

TEST_F(SearchDlgTest, WithAnEmptyCatalogOnlyTheMachineSearchWorks) {
  Db().Execute("DELETE FROM Apps;");
  Db().Execute("DELETE FROM Vendors;");
  CSearchDlg dialog(context, Catalog(), CDeviceNames(Db()), nullptr);
  dialog.open();
  QTest::mouseClick(dialog.Control(kBySoftware), Qt::LeftButton);
  EXPECT_EQ(dialog.Control<QComboBox>(kVendors)->count(), 0);
  EXPECT_FALSE(dialog.Control(kApplications)->isEnabled());
  // OK with no vendor to search for shows an error and leaves the dialog open, so the operator can
  // still switch to the machine search, as the lines below do.
  PressOK(dialog);
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Error);
  EXPECT_EQ(prompter.shown[0].text, ExceptionReportText(context.module, nullptr));
  EXPECT_TRUE(dialog.isVisible());

  QTest::mouseClick(dialog.Control(kByMachine), Qt::LeftButton);
  PressOK(dialog);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Request().mode, kSearchMachineSoftware);
  EXPECT_EQ(dialog.Request().machineId, "PC-A");
}

TEST_F(SearchDlgTest, AReadErrorEndsTheDialogAsCancelled) {
  // Dropped before the dialog is built, so the failure happens while its constructor reads the
  // lists and is reported there.
  Db().Execute("DROP TABLE Vendors;");
  CSearchDlg dialog(context, Catalog(), CDeviceNames(Db()), nullptr);
  EXPECT_FALSE(dialog.IsReady());
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Error);
  // Nothing in the test closes this dialog, so exec() has to return by itself; if it waited for
  // input, the test would hang.
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
}

}  // namespace
}  // namespace trevlo
