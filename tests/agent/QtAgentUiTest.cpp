// The desktop status window and message boxes, loaded from the installed
// folder as the agent loads them, under Qt's offscreen platform.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "agent/AgentUi.h"

namespace trevlo {
namespace {

// Qt allows one application object per process and keeps references to argc and argv, so all of
// them are static and outlive each test.
QApplication& App() {
  static int argc = 1;
  static char name[] = "agent_qt_ui_tests";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

// The application must exist before the module makes any widget. Returns null when the module or
// its entry point cannot be loaded, and dlerror() then has the reason. The caller owns the
// returned interface; the module is never unloaded, so its code stays valid for as long as the
// object lives.
IAgentUi* LoadUi() {
  App();
  void* module = ::dlopen((std::string(TREVLO_DIST_DIR) + kAgentUiModule).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) return nullptr;
  auto create = reinterpret_cast<CreateAgentUiFunction>(::dlsym(module, kAgentUiEntryPoint));
  return create ? create() : nullptr;
}

// Finds the window by object name among the visible top-level widgets, so a closed or hidden one
// gives null.
QDialog* StatusWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->objectName() == "100" && widget->isVisible()) return qobject_cast<QDialog*>(widget);
  return nullptr;
}

// The label must exist, as it is used unchecked. Without an iconId property the result is 0, which
// matches none of the expected icons.
int IconOf(QDialog* dialog, const char* control) {
  return dialog->findChild<QLabel*>(control)->property("iconId").toInt();
}

TEST(QtAgentUi, TheStatusWindowShowsTextsAndStoreKind) {
  std::unique_ptr<IAgentUi> ui(LoadUi());
  ASSERT_TRUE(ui) << ::dlerror();
  const AgentDialogTexts texts{"Trevlo Inventory Agent Version 2.01", "Trevlo Inventory.\n\nInventory Tool for Network Managers.",
                               "Trevlo Inventory Agent working, please wait...", "Work status...", "&Close"};
  ui->ShowStatusWindow(texts, "Retrieving Logon Informations...");
  QDialog* dialog = StatusWindow();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle(), "Trevlo Inventory Agent Version 2.01");
  EXPECT_FALSE(dialog->windowIcon().isNull());
  EXPECT_EQ(dialog->findChild<QLabel*>("103")->text(), "Retrieving Logon Informations...");
  EXPECT_EQ(dialog->findChild<QGroupBox*>()->title(), "Trevlo Inventory Agent working, please wait...");
  EXPECT_FALSE(dialog->findChild<QPushButton*>("2")->isVisible()) << "the Close button is hidden";
  EXPECT_EQ(IconOf(dialog, "128"), 128);
  EXPECT_EQ(IconOf(dialog, "101"), 202);
  EXPECT_EQ(IconOf(dialog, "102"), 203);
  EXPECT_FALSE(dialog->findChild<QLabel*>("102")->pixmap().isNull());
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

  // The store kind picks the icons: at first 101 and 102 show 202 and 203, kind 2 turns 102 to
  // 201, and kind 1 turns 101 to 200.
  ui->SetStoreKind(2);
  EXPECT_EQ(IconOf(dialog, "101"), 202);
  EXPECT_EQ(IconOf(dialog, "102"), 201);
  ui->SetStoreKind(1);
  EXPECT_EQ(IconOf(dialog, "101"), 200);

  ui->SetStatusText("Retrieving  Informations and Softwares for Logical Drive </>...");
  EXPECT_EQ(dialog->findChild<QLabel*>("103")->text(), "Retrieving  Informations and Softwares for Logical Drive </>...");

  ui->CloseStatusWindow("Inventory finished.");
  EXPECT_EQ(StatusWindow(), nullptr);
  // Null means the stack of override cursors is empty, so the wait cursor was taken back as often
  // as it was set.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(QtAgentUi, MessageBoxesWaitForOk) {
  std::unique_ptr<IAgentUi> ui(LoadUi());
  ASSERT_TRUE(ui);
  QString seenTitle, seenText;
  QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
  QTimer poll;
  // ShowMessage returns only after the box is answered, so the timer has to do it from inside the
  // box's own event loop. What the box shows is copied before the click that ends it.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      seenTitle = box->windowTitle();
      seenText = box->text();
      seenIcon = box->icon();
      box->button(QMessageBox::Ok)->click();
    }
  });
  poll.start(20);
  ui->ShowMessage("Trevlo Inventory Agent Version 2.01", "Error while updating Trevlo Inventory database !",
                  IAgentUi::Icon::Error);
  EXPECT_EQ(seenTitle, "Trevlo Inventory Agent Version 2.01");
  EXPECT_EQ(seenText, "Error while updating Trevlo Inventory database !");
  EXPECT_EQ(seenIcon, QMessageBox::Critical);
  ui->ShowMessage("t", "warning text", IAgentUi::Icon::Warning);
  EXPECT_EQ(seenIcon, QMessageBox::Warning);
}

}  // namespace
}  // namespace trevlo
