// The one error report of the manager, and the working window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <stdexcept>

#include "manager/ui/ReportException.h"
#include "manager/ui/WaitDlg.h"
#include "manager/ui/WaitDlgIds.h"
#include "platform/FileException.h"
#include "store/DaoException.h"
#include "tests/manager/support/ManagerFixture.h"

namespace trevlo {
namespace {

// Checks the report text for several kinds of exception, the message box that a caught exception
// produces, and the window shown during long work. Expected texts are built with the module's own
// Format, so what is compared is the choice of string and the arguments with their order. The
// tests share nothing but the language module.
TEST(ReportException, EachKindOfFailureHasItsText) {
  const CLanguageModule& module = test::Module();
  CDaoException withDetails(3022, "UNIQUE constraint failed: Hardware.MachineID");
  CDaoException statusOnly(0, "");
  statusOnly.m_hasErrorInfo = false;
  // Casting to 32 bits first keeps the sign; a 64-bit long would otherwise hold 2148142029. The
  // low 16 bits, 0x0BCD, are 3021, and the set top bit is the 1 in the expected text.
  statusOnly.m_scode = static_cast<long>(static_cast<int32_t>(0x800A0BCD));  // negative, facility 10, code 3021
  const CFileException file(CFileException::accessDenied, 13, "/srv/Hardware/PC1.csv");
  const std::runtime_error other("disk on fire");
  const struct {
    const std::exception* error;
    QString text;
  } cases[] = {
      {&withDetails, module.Format(1221, {"UNIQUE constraint failed: Hardware.MachineID", "3022"})},
      {&statusOnly, module.Format(1222, {"3021", "10", "1", "-2146825267"})},
      {&file, module.Format(1220, {"/srv/Hardware/PC1.csv", "The file could not be accessed", "13"})},
      {&other, module.Format(1223, {"disk on fire"})},
      {nullptr, module.Format(1223, {"Unknown error"})},
  };
  for (const auto& c : cases) EXPECT_EQ(ExceptionReportText(module, c.error), c.text) << c.text.toStdString();
  // The comparison above uses Format on both sides and would miss arguments that it drops.
  EXPECT_TRUE(ExceptionReportText(module, &file).contains("/srv/Hardware/PC1.csv"));
}

TEST(ReportException, ShowsOneErrorBoxUnderTheProductTitle) {
  test::ScriptedPrompter prompter;
  const CManagerContext context{test::Module(), prompter};
  try {
    throw CDaoException(5, "database is locked");
  } catch (...) {
    // Takes no exception argument, so it has to be called inside the catch block, while the
    // exception is still current.
    ReportCurrentException(context, nullptr);
  }
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].caption, "Trevlo Inventory Manager Version 2.01");
  EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Error);
  EXPECT_TRUE(prompter.shown[0].text.contains("database is locked"));
}

TEST(WaitDlg, ShowsItsTextsOverTheMainWindowUntilClosed) {
  QWidget main;
  main.show();
  CWaitDlg wait(test::Module(), &main);
  wait.Show(1113, {"PC1"});
  ASSERT_TRUE(wait.IsShown());
  EXPECT_EQ(wait.Text(), test::Module().Format(1113, {"PC1"}));
  QWidget* window = main.findChild<QLabel*>(QString::number(wait_dlg_ids::kText))->window();
  EXPECT_EQ(window->windowTitle(), "Trevlo Inventory Manager Version 2.01");
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  wait.SetText(1224);
  EXPECT_EQ(wait.Text(), test::Module().String(1224));
  wait.Close();
  EXPECT_FALSE(wait.IsShown());
  // Close must take back the override cursor, or the wait cursor would stay over the whole
  // application.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(main.findChild<QLabel*>(QString::number(wait_dlg_ids::kText)), nullptr);
}

}  // namespace
}  // namespace trevlo
