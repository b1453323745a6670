// How fast the manager's biggest lists show their first screen, scroll to
// their end and sort, against the bare query: the same statement run by the
// sqlite3 program on the same file, its rows written to /dev/null; and the
// peak resident size of the process while each list is shown, and what it
// keeps once the list is left. The list view is the real one, under the
// offscreen platform, with its events processed after each step.
// Usage: bench_lists [DEVICES [RESULTS_EACH [LOGONS_EACH]]]
//        (default 10000 100 100, kept in /tmp/trevlo-lists-bench)
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QSettings>
#include <algorithm>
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

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kVendors = 40;
constexpr int kApps = 300;

void Check(int code, sqlite3* db) {
  if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW) {
    std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
    std::exit(1);
  }
}

// Runs sql with values bound in order (texts, or integers when they start with '#').
void Run(sqlite3* db, sqlite3_stmt* statement, const std::vector<std::string>& values) {
  for (size_t i = 0; i < values.size(); ++i) {
    const std::string& v = values[i];
    const int at = static_cast<int>(i) + 1;
    if (!v.empty() && v[0] == '#')
      sqlite3_bind_int64(statement, at, std::atoll(v.c_str() + 1));
    else
      sqlite3_bind_text(statement, at, v.c_str(), -1, SQLITE_TRANSIENT);
  }
  Check(sqlite3_step(statement), db);
  sqlite3_reset(statement);
}

std::string N(long long value) { return "#" + std::to_string(value); }

// An inventory of devices devices with results found files each, a catalog
// of kApps applications of kVendors vendors and their licences.
void Generate(const fs::path& file, int devices, int results, int logons) {
  trevlo::CreateInventoryDatabase(file.string(), "Administrator", "bench");
  sqlite3* db = nullptr;
  Check(sqlite3_open(file.c_str(), &db), db);
  Check(sqlite3_exec(db, "BEGIN; UPDATE Config SET intValue = 0 WHERE Name = 'AutoImport';", nullptr, nullptr,
                     nullptr),
        db);
  const char* sql[] = {
      "INSERT INTO Vendors (Name, Comments) VALUES (?, '')",
      "INSERT INTO Apps (VendorID, Name, Version, Filename, Filesize, CheckForThisApp) VALUES (?, ?, ?, ?, "
      "?, 1)",
      "INSERT INTO Licences (AppID, BuyDate, Copies, Required, Comments) VALUES (?, '2024-01-01', ?, ?, '')",
      "INSERT INTO Hardware (MachineID, OSName, OSVersion, OSComment, ProcessorType, ProcessorSpeed, "
      "NumberOfProcessor, PhysicalMemory, PageFileSize, IPAddress, ExecutionTime, LastCheckDate, UserName, "
      "Type, "
      "Description) VALUES (?, 'Windows', '10.0', 'Build 19045', 'Intel Core i5', ?, 4, ?, 2048, ?, "
      "'00:01:00', ?, "
      "?, ?, '')",
      "INSERT INTO BIOS (MachineID, SystemManufacturer, SystemModel, SerialNumber, MachineType, "
      "BIOSManufacturer, "
      "BIOSVersion, BIOSDate) VALUES (?, 'Dell', 'OptiPlex', ?, 'Desktop', 'Dell', '1.0', '2023-01-01')",
      "INSERT INTO LogicalDrives (MachineID, DriveLetter, Type, TotalSize, FreeSpace, VolumName, FileSystem, "
      "NumberOfFiles) VALUES (?, ?, 'Fixed', ?, ?, 'DISK', 'NTFS', 100000)",
      "INSERT INTO Comments (MachineID, BuyDate, Location, WarantyProvider, WarantyLength, WarantyComments, "
      "PrimaryUser, Comments) VALUES (?, '2022-01-01', ?, '', 0, '', ?, '')",
      "INSERT INTO Results (MachineID, AppID, Filepath, Filename, Filesize, Fileversion) VALUES (?, ?, ?, ?, "
      "?, ?)",
      "INSERT INTO AccessLogs (MachineID, UserID, LogonDate, Process) VALUES (?, ?, ?, ?)",
  };
  std::vector<sqlite3_stmt*> s(std::size(sql));
  for (size_t i = 0; i < s.size(); ++i) Check(sqlite3_prepare_v2(db, sql[i], -1, &s[i], nullptr), db);
  std::vector<long long> vendors, apps;
  for (int v = 0; v < kVendors; ++v) {
    Run(db, s[0], {"Bench Vendor " + std::to_string(v)});
    vendors.push_back(sqlite3_last_insert_rowid(db));
  }
  for (int a = 0; a < kApps; ++a) {
    Run(db, s[1],
        {N(vendors[a % kVendors]), "Product " + std::to_string(a), "1." + std::to_string(a % 7),
         "product" + std::to_string(a) + ".exe", N(100000 + a)});
    apps.push_back(sqlite3_last_insert_rowid(db));
    if (a % 6 != 5) Run(db, s[2], {N(apps.back()), N(50 + a % 400), N(a % 10 != 9)});
    if (a % 3 == 0) Run(db, s[2], {N(apps.back()), N(25), N(1)});
  }
  for (int d = 0; d < devices; ++d) {
    char id[32];
    std::snprintf(id, sizeof id, "DEV-%05d", d);
    const std::string ip = "10." + std::to_string(d / 65536) + "." + std::to_string(d / 256 % 256) + "." +
                           std::to_string(d % 256);
    Run(db, s[3],
        {id, std::to_string(1800 + d % 12 * 100) + " MHz", N(4096 << (d % 3)), ip,
         "2024-" + std::to_string(1 + d % 12) + "-" + std::to_string(1 + d % 28), "user" + std::to_string(d),
         N(d % 3)});
    Run(db, s[4], {id, "SN-" + std::string(id)});
    Run(db, s[5], {id, "C:\\", N(200000), N(10000 + d % 90000)});
    Run(db, s[5], {id, "D:\\", N(500000), N(250000)});
    if (d % 2) Run(db, s[6], {id, "Floor " + std::to_string(d % 9), "owner" + std::to_string(d)});
    for (int r = 0; r < results; ++r) {
      const int a = (d * 7 + r * 13) % kApps;
      Run(db, s[7],
          {id, N(apps[a]), "C:\\Program Files\\Bench Vendor " + std::to_string(a % kVendors) + "\\",
           "product" + std::to_string(a) + ".exe", N(100000 + a),
           "Bench;Product;Product;1." + std::to_string(a % 7)});
    }
    for (int l = 0; l < logons; ++l) {
      char date[32];
      std::snprintf(date, sizeof date, "2024-%02d-%02d %02d:%02d:00", 1 + l % 12, 1 + (d + l) % 28, l % 24,
                    (d * 7 + l) % 60);
      Run(db, s[8], {id, "user" + std::to_string((d + l * 31) % 5000), date, "agent.exe Started, "});
    }
  }
  for (sqlite3_stmt* statement : s) sqlite3_finalize(statement);
  Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
  sqlite3_close(db);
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
  std::printf("%-19s %8s %7s %7s %7s %8s %7s %7s %7s %7s %7s %7s\n", "list", "lines", "query s", "first s", "fill s",
              "scroll s", "sort s", "first/q", "scrl/q", "sort/q", "peak MB", "left MB");
  for (const Case& c : cases) {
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
    std::fflush(stdout);
  }
  list.Clear();
  return 0;
}
