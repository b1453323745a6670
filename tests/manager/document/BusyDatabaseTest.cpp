// A write while another connection (as an agent's) holds the database's
// write lock: the manager waits behind the working window, which says the
// database is busy and offers Cancel; the write goes through once the lock
// is released, and a cancelled one is reported as busy, nothing changed.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QDialogButtonBox>
#include <QLabel>
#include <QTimer>
#include <functional>

#include "manager/ui/WaitDlgIds.h"
#include "store/SqliteDatabase.h"
#include "tests/manager/support/DocumentFixture.h"

namespace trevlo {
namespace {

constexpr int kStringBusyReport = 1291;
constexpr int kStringBusyWait = 1292;

class BusyDatabaseTest : public test::DocumentTest {
 protected:
  BusyDatabaseTest() {
    Db().Execute("INSERT INTO Operators (OperatorID, OperatorAccess) VALUES ('bob', 0);");
    // The agent's connection, as the agent opens the file, holding the write lock.
    agent = CSqliteEngine().OpenDatabase(DatabasePath(), false, false);
  }

  // Runs action on the working window once it shows (polled: the manager is
  // inside its write meanwhile). The window's label and its Cancel button.
  struct Seen {
    QString text;
    bool modal = false;
  };
  void WhenWaitWindowShows(std::function<void(QWidget&, QAbstractButton&)> action) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [this, timer, action] {
      for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* label = window->findChild<QLabel*>(QString::number(wait_dlg_ids::kText));
        auto* buttons = window->findChild<QDialogButtonBox*>();
        if (!window->isVisible() || !label || !buttons) continue;
        timer->stop();
        timer->deleteLater();
        seen.text = label->text();
        seen.modal = window->isModal();
        action(*window, *buttons->button(QDialogButtonBox::Cancel));
        return;
      }
    });
    timer->start();
  }

  std::unique_ptr<IDatabase> agent;
  Seen seen;
};

TEST_F(BusyDatabaseTest, TheWriteWaitsUntilTheLockIsReleased) {
  CTrevloInventoryManagerDoc* doc = Started();
  ASSERT_NE(doc, nullptr);
  agent->BeginTrans();
  agent->Execute("UPDATE Config SET intValue = intValue WHERE Name = 'AutoImport';");
  WhenWaitWindowShows([this](QWidget&, QAbstractButton&) { agent->CommitTrans(); });
  EXPECT_TRUE(doc->DeleteOperator("bob"));
  EXPECT_EQ(seen.text, context.module.String(kStringBusyWait));
  EXPECT_TRUE(seen.modal);
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_EQ(Count("Operators", "OperatorID = 'bob'"), 0);
  // The window is gone once the write is done.
  for (QWidget* window : QApplication::topLevelWidgets())
    EXPECT_FALSE(window->isVisible() && window->findChild<QLabel*>(QString::number(wait_dlg_ids::kText)));
}

TEST_F(BusyDatabaseTest, CancelGivesTheWriteUpAndSaysTheDatabaseIsBusy) {
  CTrevloInventoryManagerDoc* doc = Started();
  ASSERT_NE(doc, nullptr);
  agent->BeginTrans();
  agent->Execute("UPDATE Config SET intValue = intValue WHERE Name = 'AutoImport';");
  WhenWaitWindowShows([](QWidget&, QAbstractButton& cancel) { cancel.click(); });
  EXPECT_FALSE(doc->DeleteOperator("bob"));
  EXPECT_EQ(seen.text, context.module.String(kStringBusyWait));
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, context.module.String(kStringBusyReport));
  EXPECT_FALSE(prompter.shown[0].text.contains("UNRECOVERABLE"));
  agent->CommitTrans();
  EXPECT_EQ(Count("Operators", "OperatorID = 'bob'"), 1);
  // The next write, with the lock free, goes through without a word.
  prompter.shown.clear();
  EXPECT_TRUE(doc->DeleteOperator("bob"));
  EXPECT_TRUE(prompter.shown.empty());
}

}  // namespace
}  // namespace trevlo
