// The remote-control launch: the Config command with the checked address put
// in, opened as an address or started as a program with its arguments,
// never through a shell.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QThread>
#include <filesystem>

#include "manager/document/RemoteControl.h"
#include "tests/manager/support/DocumentFixture.h"

namespace trevlo {
namespace {

// Stores a command in the Config table, launches it for an address and checks what reached the
// launcher. The launcher member records started programs and opened addresses instead of running
// them, and can be told to fail; the last case uses the desktop's real one. SetCommand has to come
// before Launch, which reads the command from the database. Failures are judged by the message
// left in the prompter.
class DocumentRemoteControlTest : public test::DocumentTest {
 protected:
  void SetCommand(int enabled, const std::string& command) {
    // An UPDATE adds no row, so this relies on the test database already having a RemoteControl
    // entry. Binding the values lets a command contain quotes unchanged.
    Db().Execute("UPDATE Config SET intValue = ?, textValue = ? WHERE Name = 'RemoteControl';",
                 {CDbValue::Int(enabled), CDbValue::Text(command)});
  }
  bool Launch(const std::string& address) { return LaunchRemoteControl(context, Db(), launcher, address, nullptr); }
};

TEST_F(DocumentRemoteControlTest, TheCommandIsStartedWithItsArgumentsOrOpenedAsAnAddress) {
  // The marker is replaced wherever it occurs, even inside a word: "$IP_ADDR$.log" becomes
  // "10.1.2.3.log". Double quotes keep a path with a blank together and are then dropped. An
  // address is recognised by its scheme, in upper case as well.
  const struct {
    const char* command;
    const char* program;  // nothing: opened as an address
    QStringList arguments;
    const char* opened;
  } cases[] = {
      {"vncviewer $IP_ADDR$", "vncviewer", {"10.1.2.3"}, nullptr},
      {"viewer -host $IP_ADDR$ -log $IP_ADDR$.log", "viewer", {"-host", "10.1.2.3", "-log", "10.1.2.3.log"}, nullptr},
      {"\"/opt/remote tools/viewer\" \"$IP_ADDR$:1\"", "/opt/remote tools/viewer", {"10.1.2.3:1"}, nullptr},
      {"viewer $ip_addr$", "viewer", {"$ip_addr$"}, nullptr},  // the marker in exact case only
      {"HTTP://$IP_ADDR$:5800/", nullptr, {}, "HTTP://10.1.2.3:5800/"},
      {"telnet://$IP_ADDR$", nullptr, {}, "telnet://10.1.2.3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    // Clears the record of the previous case, so the size of 1 below counts this launch alone.
    launcher = {};
    SetCommand(1, c.command);
    EXPECT_TRUE(Launch("10.1.2.3"));
    if (c.program) {
      ASSERT_EQ(launcher.started.size(), 1u);
      EXPECT_EQ(launcher.started[0].program, c.program);
      EXPECT_EQ(launcher.started[0].arguments, c.arguments);
      EXPECT_TRUE(launcher.opened.isEmpty());
    } else {
      EXPECT_TRUE(launcher.started.empty());
      EXPECT_EQ(launcher.opened, QStringList{c.opened});
    }
  }
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(DocumentRemoteControlTest, NothingIsLaunchedWithoutACommandOrACheckedAddress) {
  const struct {
    int enabled;
    const char* command;
    const char* address;
    bool starts;  // the launcher is asked and fails
    int message;
    const char* insert;
  } cases[] = {
      {0, "vncviewer $IP_ADDR$", "10.1.2.3", false, 1021, nullptr},  // switched off
      {1, "", "10.1.2.3", false, 1021, nullptr},
      {1, "vncviewer $IP_ADDR$", "10.1.2.3; rm -rf /", false, 1022, "vncviewer $IP_ADDR$"},
      {1, "vncviewer $IP_ADDR$", "host.example.com", false, 1022, "vncviewer $IP_ADDR$"},
      {1, "vncviewer $IP_ADDR$", "", false, 1022, "vncviewer $IP_ADDR$"},
      {1, "vncviewer $IP_ADDR$", "N/A", false, 1022, "vncviewer $IP_ADDR$"},
      {1, "vncviewer $IP_ADDR$", "10.1.2.3", true, 1022, "vncviewer 10.1.2.3"},
      {1, "   ", "10.1.2.3", false, 1022, "   "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " / " + c.address);
    launcher = {};
    // Must follow the reset above, which would otherwise undo it. It makes the one row with a good
    // command and address fail too.
    launcher.succeeds = false;
    prompter.shown.clear();
    SetCommand(c.enabled, c.command);
    EXPECT_FALSE(Launch(c.address));
    // The launcher records an attempt even when it fails, which shows whether the address check
    // stopped the launch earlier.
    EXPECT_EQ(launcher.started.size(), c.starts ? 1u : 0u);
    EXPECT_TRUE(launcher.opened.isEmpty());
    ASSERT_EQ(prompter.shown.size(), 1u);
    const QStringList inserts = c.insert ? QStringList{c.insert} : QStringList{};
    EXPECT_EQ(prompter.shown[0].text, context.module.Format(c.message, inserts));
    EXPECT_EQ(prompter.shown[0].icon, c.message == 1021 ? MessageIcon::Warning : MessageIcon::Error);
  }
}

TEST_F(DocumentRemoteControlTest, ADatabaseErrorIsReportedAndLaunchesNothing) {
  SetCommand(1, "vncviewer $IP_ADDR$");
  // Comes after SetCommand, whose UPDATE still needs the column; from here on, reading the command
  // fails.
  Db().Execute("ALTER TABLE Config RENAME COLUMN textValue TO gone;");
  EXPECT_FALSE(Launch("10.1.2.3"));
  EXPECT_TRUE(launcher.started.empty());
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Error);
}

// Goes through the document rather than the free function, to show that it passes on the address
// it is given and uses the same launcher.
TEST_F(DocumentRemoteControlTest, TheDocumentLaunchesForTheAddressOfTheListRow) {
  SetCommand(1, "vncviewer $IP_ADDR$");
  CTrevloInventoryManagerDoc* doc = Started();
  ASSERT_NE(doc, nullptr);
  doc->RemoteControl("192.168.0.9");
  ASSERT_EQ(launcher.started.size(), 1u);
  EXPECT_EQ(launcher.started[0].arguments, QStringList{"192.168.0.9"});
}

// The desktop's launcher really starts the program: an argument with a blank
// and a shell's separator reaches it whole.
TEST_F(DocumentRemoteControlTest, TheProgramReallyStartsWithItsArgumentVector) {
  std::filesystem::create_directories(folder / "with blank");
  // The quotes keep the blank inside one argument. A shell would end the command at an unquoted
  // semicolon; here ";x" has to end up in the file name.
  SetCommand(1, "/usr/bin/touch \"" + (folder / "with blank/seen-$IP_ADDR$;x") + "\"");
  CDesktopLauncher desktop;
  EXPECT_TRUE(LaunchRemoteControl(context, Db(), desktop, "10.0.0.5", nullptr));
  // The exact name touch must create: a split at the blank or at the semicolon would leave a
  // different file.
  const std::string created = folder / "with blank/seen-10.0.0.5;x";
  // The program runs on its own; wait for what it leaves.
  const QDeadlineTimer deadline(30000);
  while (!test::Exists(created) && !deadline.hasExpired()) QThread::msleep(10);
  // Checked again because the loop also ends when its 30 seconds run out.
  EXPECT_TRUE(test::Exists(created));
  EXPECT_TRUE(prompter.shown.empty());
}

}  // namespace
}  // namespace trevlo
