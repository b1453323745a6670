// Stored names shown as they were typed: a vendor or device name that looks
// like markup ("<HR>", "<B>", "<PRE>") or holds "&" is neither read as
// markup by message boxes and the working window nor as a mnemonic by group
// captions.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>

#include "manager/catalog/LicenceDlg.h"
#include "manager/catalog/LicenceDlgIds.h"
#include "manager/ui/WaitDlg.h"
#include "manager/ui/WaitDlgIds.h"
#include "tests/manager/support/DocumentFixture.h"

namespace trevlo {
namespace {

const QString kMarkupName = "<HR><B>Sales</B> <PRE>R&D";

TEST(StoredTextsTest, MessageBoxesShowTheirTextAsPlainText) {
  Qt::TextFormat format = Qt::RichText;
  QString shown;
  test::WhenModalDialogOpens<QMessageBox>([&](QMessageBox& box) {
    format = box.textFormat();
    shown = box.text();
    box.accept();
  });
  CMessageBoxPrompter prompter;
  prompter.Show(nullptr, "Caption", "Delete " + kMarkupName + "?", MessageIcon::Question, MessageButtons::YesNo);
  EXPECT_EQ(format, Qt::PlainText);
  EXPECT_EQ(shown, "Delete " + kMarkupName + "?");
}

TEST(StoredTextsTest, TheWorkingWindowShowsItsTextAsPlainText) {
  CWaitDlg wait(test::Module(), nullptr);
  wait.Show(1250, {kMarkupName});  // "Operator Profile of %1"
  QLabel* label = nullptr;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && !label) label = window->findChild<QLabel*>(QString::number(wait_dlg_ids::kText));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->textFormat(), Qt::PlainText);
  EXPECT_EQ(wait.Text(), test::Module().Format(1250, {kMarkupName}));
}

class StoredCaptionTest : public test::ManagerTest {};

TEST_F(StoredCaptionTest, AnAmpersandInAVendorsNameShowsInTheLicenceCaption) {
  Db().Execute("INSERT INTO Vendors (Name) VALUES ('Research & Development');");
  const long vendor = static_cast<long>(Db().LastInsertId());
  Db().Execute("INSERT INTO Apps (VendorID, Name, Version, Filename) VALUES (?, 'Lab', '1', 'lab.exe');",
               {CDbValue::Int(vendor)});
  CLicenceDlg dialog(context, Catalog(), vendor, 0, 0, nullptr);
  ASSERT_TRUE(dialog.IsReady());
  // A group box reads "&&" as one "&", shown; a single "&" would mark the next letter.
  EXPECT_EQ(dialog.Control<QGroupBox>(licence_dlg_ids::kGroup)->title(),
            context.module.Format(licence_dlg_ids::kStringAddCaption, {"Research && Development"}));
}

}  // namespace
}  // namespace trevlo
