// What the console benchmarks share: timing, the bare query run by the
// sqlite3 program, the process's resident sizes, and the real document and
// list view over a database folder under the offscreen platform.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QSettings>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "manager/document/ManagerDoc.h"
#include "manager/document/ProgramLauncher.h"
#include "manager/ui/LanguageModule.h"
#include "manager/ui/ManagerSettings.h"
#include "manager/views/ListView.h"

extern char** environ;

namespace trevlo::bench {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline double Seconds(const std::function<void()>& step) {
  const auto start = Clock::now();
  step();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

inline double Best(int runs, const std::function<void()>& step) {
  double best = 1e9;
  for (int i = 0; i < runs; ++i) best = std::min(best, Seconds(step));
  return best;
}

// sqlite3 FILE SQL > /dev/null
inline void Sqlite3(const fs::path& file, const std::string& sql) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::string program = "sqlite3", readOnly = "-readonly", path = file.string(), statement = sql;
  char* argv[] = {program.data(), readOnly.data(), path.data(), statement.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "sqlite3", &actions, nullptr, argv, environ) != 0) {
    std::fprintf(stderr, "cannot start sqlite3 (Debian package sqlite3)\n");
    std::exit(1);
  }
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "sqlite3 failed on: %s\n", sql.c_str());
    std::exit(1);
  }
}

// A figure of /proc/self/status in MB (VmHWM: the peak resident size, VmRSS: the resident size).
inline double StatusMB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::atof(line.c_str() + std::strlen(field) + 1) / 1024.0;
  return 0;
}

// The peak resident size starts again from the present one.
inline void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

class CNoPrompter final : public IPrompter {
 public:
  MessageAnswer Show(QWidget*, const QString&, const QString& text, MessageIcon, MessageButtons) override {
    std::fprintf(stderr, "message: %s\n", qPrintable(text));
    return MessageAnswer::Ok;
  }
};

class CNoLauncher final : public IProgramLauncher {
 public:
  bool StartDetached(const QString&, const QStringList&) override { return false; }
  bool OpenUrl(const QString&) override { return false; }
};

// The console over the database of folder, logged in as Administrator, in
// the flat view, its list view shown at 1600 x 900; the per-user settings are
// those of name, cleared first.
class CBenchConsole {
 public:
  CBenchConsole(const fs::path& folder, const char* name, const char* languageModule) {
    QString error;
    if (!m_module.Load(QString::fromUtf8(languageModule), &error)) {
      std::fprintf(stderr, "language module: %s\n", qPrintable(error));
      std::exit(1);
    }
    QSettings(kSettingsOrganisation, name).clear();
    m_settings = std::make_unique<CManagerSettings>(name);
    m_settings->SetFlatView(1);
    m_document = std::make_unique<CTrevloInventoryManagerDoc>(
        CTrevloInventoryManagerDoc::Dependencies{
            m_context, *m_settings, DefaultDatabaseEngine(), m_launcher,
            [folder]() -> std::optional<std::string> { return (folder / "Trevlo Inventory Manager").string(); },
            [](IDatabase&, QWidget*) -> std::optional<CLoginResult> {
              return CLoginResult{"Administrator", kLevelAdministrator};
            }},
        &m_mainWindow);
    m_list = std::make_unique<CTrevloInventoryManagerListView>(*m_document, nullptr);
    m_list->resize(1600, 900);
    m_list->show();
    if (!m_document->OnNewDocument({})) std::exit(1);
  }
  ~CBenchConsole() { m_list->Clear(); }

  CTrevloInventoryManagerListView& List() { return *m_list; }

  // The best of runs fills of the list: from the click to the first lines
  // in the list's model (painted at the next turn of the event loop), and
  // to the end of the fill.
  struct FillTimes {
    double first = 1e9;
    double fill = 1e9;
  };
  FillTimes Fill(int runs, const std::function<void()>& fill) {
    Clock::time_point start, shown;
    bool waiting = false;
    const QMetaObject::Connection reset = QObject::connect(m_list->model(), &QAbstractItemModel::modelReset, [&] {
      if (waiting && m_list->ItemCount() > 0) {
        shown = Clock::now();
        waiting = false;
      }
    });
    FillTimes times;
    times.fill = Best(runs, [&] {
      waiting = true;
      start = Clock::now();
      fill();
      QApplication::processEvents();
      times.first = std::min(times.first, std::chrono::duration<double>(shown - start).count());
    });
    QObject::disconnect(reset);
    return times;
  }

 private:
  CLanguageModule m_module;
  CNoPrompter m_prompter;
  const CManagerContext m_context{m_module, m_prompter};
  std::unique_ptr<CManagerSettings> m_settings;
  CNoLauncher m_launcher;
  QWidget m_mainWindow;
  std::unique_ptr<CTrevloInventoryManagerDoc> m_document;
  std::unique_ptr<CTrevloInventoryManagerListView> m_list;
};

}  // namespace trevlo::bench
