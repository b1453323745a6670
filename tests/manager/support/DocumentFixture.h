// What the document tests share: panes that record what the document asks of
// them, a launcher that records what it is asked to start, a CSV tree written
// through the CSV store, and a document over the test's database, started
// with a login that lets the operator of a chosen level in.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QSettings>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "manager/document/ManagerDoc.h"
#include "manager/ui/ManagerSettings.h"
#include "manager/document/ProgramLauncher.h"
#include "manager/ui/ReportException.h"
#include "platform/DebugLog.h"
#include "store/CsvInteract.h"
#include "store/ErrorReporter.h"
#include "tests/manager/support/ManagerFixture.h"

namespace trevlo::test {

class RecordingTree final : public ITreeView {
 public:
  void SetDatabase(IDatabase* db) override { database = db, calls.push_back("SetDatabase"); }
  void Rebuild() override { calls.push_back("Rebuild"); }
  void SelectKind(int kind) override { calls.push_back("SelectKind " + std::to_string(kind)); }
  int CurrentNodeKind() const override { return -1; }

  IDatabase* database = nullptr;
  std::vector<std::string> calls;
};

class RecordingList final : public IListView {
 public:
  void SetDatabase(IDatabase* db) override { database = db; }
  void Clear() override { ++clears; }
  int ItemCount() const override { return lines; }

  IDatabase* database = nullptr;
  int clears = 0;
  int lines = 0;
};

class RecordingLauncher final : public IProgramLauncher {
 public:
  struct Start {
    QString program;
    QStringList arguments;
  };
  bool StartDetached(const QString& program, const QStringList& arguments) override {
    started.push_back({program, arguments});
    return succeeds;
  }
  bool OpenUrl(const QString& url) override {
    opened.push_back(url);
    return succeeds;
  }

  std::vector<Start> started;
  QStringList opened;
  bool succeeds = true;
};

// Writes a device's files into the CSV tree of folder as an agent in CSV mode does.
inline void WriteCsvDevice(const std::string& folder, const CComputer& computer,
                           const std::vector<CAccessLog>& logons = {}) {
  for (const char* sub : {csv_folder::kHardware, csv_folder::kLogicalDrives, csv_folder::kResults,
                          csv_folder::kGraphics, csv_folder::kPrinters, csv_folder::kNetwork, csv_folder::kBios,
                          csv_folder::kAccessLogs})
    std::filesystem::create_directories(folder + sub);
  CNullDebugLog log;
  CSilentReporter reporter;
  CCsvInteract csv(log, reporter);
  csv.Open(folder);
  ASSERT_TRUE(csv.UpdateComputer(computer));
  for (const CAccessLog& logon : logons) ASSERT_TRUE(csv.AddAccessLog(logon));
}

// An inventoried computer as an agent records it.
inline CComputer InventoriedComputer(const std::string& id) {
  CComputer c;
  c.MachineID = id;
  c.OSName = "Debian GNU/Linux";
  c.OSVersion = "12";
  c.OSComment = "bookworm";
  c.ProcessorType = "AMD EPYC";
  c.ProcessorSpeed = "2400";
  c.NumberOfProcessor = 2;
  c.PhysicalMemory = 4096;
  c.PageFileSize = 0;
  c.IPAddress = "10.0.0.7";
  c.ExecutionTime = "00:01:02";
  c.LastCheckDate = "2024-03-01";
  c.UserName = "alice";
  c.Type = 0;
  c.Description = "Build server";
  c.LogicalDrives.push_back({"/", "Fixed", 100000, 40000, "root", "ext4", 12345});
  c.Printers.push_back({"Office laser", "Generic PCL", "ipp://printer/"});
  c.BIOS.Set("Acme", "Box 1", "SN-1", "Desktop", "Acme BIOS", "1.2", "2023-01-01");
  return c;
}

inline CAccessLog Logon(const std::string& id, const std::string& user, const std::string& date) {
  return {id, user, date, ""};
}

// The last message box's text is the report of error.
inline QString ReportOf(const std::exception& error) { return ExceptionReportText(Module(), &error); }

// Runs action once a modal dialog of that class is up (polling, as the dialog
// opens inside an exec() that does not return until it is closed).
template <typename Dialog = QDialog>
void WhenModalDialogOpens(std::function<void(std::type_identity_t<Dialog>&)> action) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, action] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    timer->stop();
    timer->deleteLater();
    action(*dialog);
  });
  timer->start();
}

class DocumentTest : public ManagerTest {
 protected:
  explicit DocumentTest(Engine engine = Engine::File) : ManagerTest(engine), settings("DocumentTest") {
    QSettings(kSettingsOrganisation, "DocumentTest").clear();
  }

  // A document over the test's folder, its panes attached.
  CTrevloInventoryManagerDoc& NewDocument() {
    document = std::make_unique<CTrevloInventoryManagerDoc>(
        CTrevloInventoryManagerDoc::Dependencies{
            context, settings, DefaultDatabaseEngine(), launcher,
            [this]() -> std::optional<std::string> {
              if (!programPathKnown) return std::nullopt;
              return (programFolder.empty() ? folder.path() : programFolder) + "Trevlo Inventory Manager";
            },
            [this](IDatabase& database, QWidget*) -> std::optional<CLoginResult> {
              ++logins;
              loginDatabase = &database;
              if (!loginAccepted) return std::nullopt;
              return CLoginResult{"Administrator", level};
            },
            storeFolder},
        &mainWindow);
    document->SetTreeView(&tree);
    document->SetListView(&list);
    return *document;
  }

  // A started document; nothing when start-up failed.
  CTrevloInventoryManagerDoc* Started(const QString& commandLine = {}) {
    CTrevloInventoryManagerDoc& doc = NewDocument();
    return doc.OnNewDocument(commandLine) ? &doc : nullptr;
  }

  void SetAutoImport(int value) {
    Db().Execute("UPDATE Config SET intValue = ? WHERE Name = 'AutoImport';", {CDbValue::Int(value)});
  }

  CManagerSettings settings;
  RecordingTree tree;
  RecordingList list;
  RecordingLauncher launcher;
  QWidget mainWindow;
  bool programPathKnown = true;
  std::string programFolder;  // empty: the test's folder
  std::string storeFolder;    // empty: the program's folder
  bool loginAccepted = true;
  int level = kLevelAdministrator;
  int logins = 0;
  IDatabase* loginDatabase = nullptr;
  std::unique_ptr<CTrevloInventoryManagerDoc> document;
};

}  // namespace trevlo::test
