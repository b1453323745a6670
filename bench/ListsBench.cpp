// How fast the manager's biggest lists show their first screen, scroll to
// their end and sort, against the bare query: the same statement run by the
// sqlite3 program on the same file, its rows written to /dev/null; and the
// peak resident size of the process while each list is shown, and what it
// keeps once the list is left. The list view is the real one, under the
// offscreen platform, with its events processed after each step.
// Usage: bench_lists [DEVICES [RESULTS_EACH [LOGONS_EACH [LIST...]]]]
//        (default 10000 100 100 and every list, kept in /tmp/trevlo-lists-bench)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QSettings>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "manager/ui/LanguageModule.h"
#include "manager/views/ListQueries.h"
#include "manager/views/ListView.h"
#include "manager/document/ManagerDoc.h"
#include "manager/ui/ManagerSettings.h"
#include "manager/document/ProgramLauncher.h"
#include "store/DaoInteract.h"
#include "store/DatabaseSetup.h"
#include "tests/support/LargeInventory.h"

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The benchmark's inventory: devices devices with results found files and logons logons each.
void Generate(const fs::path& file, int devices, int results, int logons) {
  trevlo::CreateInventoryDatabase(file.string(), "Administrator", "bench");
  const std::string error = trevlo::test::FillLargeInventory(file.string(), devices, results, logons);
  if (!error.empty()) {
    std::fprintf(stderr, "sqlite: %s\n", error.c_str());
    std::exit(1);
  }
}

double Seconds(const std::function<void()>& step) {
  const auto start = Clock::now();
  step();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double Best(int runs, const std::function<void()>& step) {
  double best = 1e9;
  for (int i = 0; i < runs; ++i) best = std::min(best, Seconds(step));
  return best;
}

// sqlite3 FILE SQL > /dev/null
void Sqlite3(const fs::path& file, const std::string& sql) {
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
double StatusMB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::atof(line.c_str() + std::strlen(field) + 1) / 1024.0;
  return 0;
}

// The resident size in MB by kind of mapping (/proc/self/smaps): the main
// heap, other anonymous memory (the threads' heaps, large blocks, stacks)
// and files (the programs and libraries).
struct Resident {
  double heap = 0, anonymous = 0, files = 0;
};
Resident ResidentByKind() {
  std::ifstream smaps("/proc/self/smaps");
  Resident resident;
  double* kind = &resident.anonymous;
  std::string line;
  while (std::getline(smaps, line)) {
    if (line.rfind("Rss:", 0) == 0) {
      *kind += std::atof(line.c_str() + 4) / 1024.0;
    } else if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < 17) {
      // A mapping: address range, permissions, offset, device, inode, path.
      const size_t slash = line.find('/'), heap = line.find("[heap]");
      kind = heap != std::string::npos ? &resident.heap : slash != std::string::npos ? &resident.files : &resident.anonymous;
    }
  }
  return resident;
}

// The peak resident size starts again from the present one.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

class CNoPrompter final : public trevlo::IPrompter {
 public:
  trevlo::MessageAnswer Show(QWidget*, const QString&, const QString& text, trevlo::MessageIcon,
                             trevlo::MessageButtons) override {
    std::fprintf(stderr, "message: %s\n", qPrintable(text));
    return trevlo::MessageAnswer::Ok;
  }
};

class CNoLauncher final : public trevlo::IProgramLauncher {
 public:
  bool StartDetached(const QString&, const QStringList&) override { return false; }
  bool OpenUrl(const QString&) override { return false; }
};

}  // namespace

int main(int argc, char** argv) {
  const int devices = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int results = argc > 2 ? std::atoi(argv[2]) : 100;
  const int logons = argc > 3 ? std::atoi(argv[3]) : 100;
  std::vector<std::string> only(argv + std::min(argc, 4), argv + argc);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);

  const fs::path folder =
      "/tmp/trevlo-lists-bench/" + std::to_string(devices) + "x" + std::to_string(results) + "x" +
      std::to_string(logons);
  const fs::path file = folder / trevlo::kDatabaseFileName;
  if (!fs::exists(file)) {
    fs::create_directories(folder);
    std::printf("generating %d devices with %d found files and %d logons each in %s ...\n", devices, results, logons,
                file.c_str());
    std::fflush(stdout);
    std::printf("generated in %.1f s\n", Seconds([&] { Generate(file, devices, results, logons); }));
  }

  trevlo::CLanguageModule module;
  QString error;
  if (!module.Load(QStringLiteral(TREVLO_DIST_DIR "/TrevloLangENG.dll"), &error)) {
    std::fprintf(stderr, "language module: %s\n", qPrintable(error));
    return 1;
  }
  CNoPrompter prompter;
  const trevlo::CManagerContext context{module, prompter};
  QSettings(trevlo::kSettingsOrganisation, "bench_lists").clear();
  trevlo::CManagerSettings settings("bench_lists");
  settings.SetFlatView(1);
  CNoLauncher launcher;
  QWidget mainWindow;
  trevlo::CTrevloInventoryManagerDoc document(
      {context, settings, trevlo::DefaultDatabaseEngine(), launcher,
       [&]() -> std::optional<std::string> { return (folder / "Trevlo Inventory Manager").string(); },
       [](trevlo::IDatabase&, QWidget*) -> std::optional<trevlo::CLoginResult> {
         return trevlo::CLoginResult{"Administrator", trevlo::kLevelAdministrator};
       }},
      &mainWindow);
  trevlo::CTrevloInventoryManagerListView list(document, nullptr);
  list.resize(1600, 900);
  list.show();
  if (!document.OnNewDocument({})) return 1;

  struct Case {
    const char* name;
    std::function<void()> fill;
    std::string sql;
    int sortColumn;
  };
  const Case cases[] = {
      {"all devices", [&] { list.ShowDevices(""); }, trevlo::DevicesQuery(true, false), 8},
      {"all software", [&] { list.ShowSoftware(""); }, trevlo::kAllSoftwareQuery, 5},
      {"access logs", [&] { list.ShowAccessLogs(""); }, trevlo::kAccessLogsQuery, 1},
      {"licence compliance", [&] { list.ShowCompliance(); }, trevlo::kComplianceQuery, 5},
      {"software count", [&] { list.ShowSoftwareCount(); }, trevlo::kSoftwareCountQuery, 3},
  };
  // Every cell of every line, in order, as a scroll through the whole list reads them.
  const auto scroll = [&] {
    size_t characters = 0;
    for (int row = 0; row < list.ItemCount(); ++row)
      for (int column = 0; column < list.ColumnCount(); ++column) characters += list.CellText(row, column).size();
    return characters;
  };
  // The first screen is in the model at its first reset with lines; the
  // next turn of the event loop paints it.
  Clock::time_point fillStart, firstShown;
  bool waitingFirst = false;
  QObject::connect(list.model(), &QAbstractItemModel::modelReset, [&] {
    if (waitingFirst && list.ItemCount() > 0) {
      firstShown = Clock::now();
      waitingFirst = false;
    }
  });
  {
    const Resident resident = ResidentByKind();
    std::printf("before any list: %.0f MB resident: main heap %.1f MB, other anonymous %.1f MB, files %.1f MB\n",
                StatusMB("VmRSS:"), resident.heap, resident.anonymous, resident.files);
  }
  std::printf("%-19s %8s %7s %7s %7s %8s %7s %7s %7s %7s %7s %7s\n", "list", "lines", "query s", "first s", "fill s",
              "scroll s", "sort s", "first/q", "scrl/q", "sort/q", "peak MB", "left MB");
  for (const Case& c : cases) {
    if (!only.empty() && std::find(only.begin(), only.end(), c.name) == only.end()) continue;
    const double query = Best(3, [&] { Sqlite3(file, c.sql); });
    list.Clear();
    QApplication::processEvents();
    ResetPeak();
    double first = 1e9;
    const double fill = Best(3, [&] {
      waitingFirst = true;
      fillStart = Clock::now();
      c.fill();
      QApplication::processEvents();
      first = std::min(first, std::chrono::duration<double>(firstShown - fillStart).count());
    });
    const double through = Best(3, [&] { scroll(); });
    const double sort = Best(3, [&] {
      list.OnColumnClick(c.sortColumn);
      QApplication::processEvents();
    });
    const int lines = list.ItemCount();
    const double peak = StatusMB("VmHWM:");
    list.Clear();
    QApplication::processEvents();
    const double left = StatusMB("VmRSS:");
    std::printf("%-19s %8d %7.3f %7.3f %7.3f %8.3f %7.3f %7.2f %7.2f %7.2f %7.0f %7.0f\n", c.name, lines, query, first,
                fill, through, sort, first / query, through / query, sort / query, peak, left);
    const Resident resident = ResidentByKind();
    std::printf("%-19s left: main heap %.1f MB, other anonymous %.1f MB, files %.1f MB; SQLite holds %.1f MB\n", "",
                resident.heap, resident.anonymous, resident.files, static_cast<double>(sqlite3_memory_used()) / 1048576.0);
    std::fflush(stdout);
  }
  list.Clear();
  return 0;
}
