// What the inventory history costs. First, UpdateComputer of a computer
// with 5,000 found files and no change, with the history kept (the stored
// rows read and compared in the update's transaction; files found as they
// were are then not written again) against the same update on a database
// that keeps none (HistoryDays 0), alternating, best of 16 each, and their
// ratio; then the same with one file added or removed at every update (every
// row written again, the changes recorded). Then a year of history of a large fleet: the
// Recent changes list (all, and each filter) and one computer's History page
// with the real list view under the offscreen platform: the first screen and
// the whole fill, beside the bare query (the same statement run by the
// sqlite3 program, its rows to /dev/null), best of three each.
// Usage: bench_history [COMPUTERS [DAYS [CHANGES_EACH]]], or --update for
//        the update's cost alone
//        (default 10000 365 1: a change at every daily inventory of every
//        computer, 3.65 million entries; kept in /tmp/trevlo-history-bench)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/BenchSupport.h"
#include "manager/views/ListChanges.h"
#include "store/DaoInteract.h"
#include "store/DatabaseSetup.h"
#include "tests/support/LargeInventory.h"

namespace fs = std::filesystem;
using namespace trevlo;
using namespace trevlo::bench;

namespace {

CComputer FiveThousandFiles() {
  CComputer c;
  c.SetMachineID("BENCH-PC");
  c.OSName = "Debian GNU/Linux";
  c.OSVersion = "12";
  c.PhysicalMemory = 8192;
  c.LastCheckDate = "2026-12-21";
  c.Type = 0;
  for (int i = 0; i < 5000; ++i) {
    CAppResult r;
    r.Set(2 + i % 50, "/usr/lib/bench/folder" + std::to_string(i / 100) + "/", "file" + std::to_string(i) + ".so",
          4096 + i, "Company;Product;Description;1." + std::to_string(i % 10));
    c.Results.push_back(r);
  }
  CLogicalDrive d;
  d.Set("/", "Hard Drive", 100000, 50000, "N/A", "ext4", 100000);
  c.LogicalDrives = {d};
  c.BIOS.Set("Maker", "Model", "SN1", "Desktop", "Vendor", "1.0", "2020-01-01");
  return c;
}

// A store whose database keeps history for days days (0: none).
std::unique_ptr<CDaoInteract> Store(const fs::path& folder, int days, IDebugLog& log, IErrorReporter& reporter) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  CreateInventoryDatabase((folder / kDatabaseFileName).string(), "Administrator", "bench");
  DefaultDatabaseEngine()
      .OpenDatabase((folder / kDatabaseFileName).string())
      ->Execute("UPDATE Config SET intValue = ? WHERE Name = 'HistoryDays'", {CDbValue::Int(days)});
  auto store = std::make_unique<CDaoInteract>(log, reporter);
  if (!store->Open(folder.string() + "/")) {
    std::fprintf(stderr, "cannot open %s\n", folder.c_str());
    std::exit(1);
  }
  return store;
}

void UpdateCost() {
  CNullDebugLog log;
  CSilentReporter reporter;
  const fs::path root = "/tmp/trevlo-history-bench/update";
  auto without = Store(root / "without", 0, log, reporter), with = Store(root / "with", 365, log, reporter);
  const CComputer computer = FiveThousandFiles();
  // The same computer with one file more: every update adds or removes it.
  CComputer other = computer;
  CAppResult added;
  added.Set(7, "/opt/new/", "new.so", 1000, "");
  other.Results.push_back(added);
  for (CDaoInteract* store : {without.get(), with.get()})
    if (!store->UpdateComputer(computer)) std::exit(1);  // the first inventory
  const auto best = [&](bool changing, double& bestWithout, double& bestWith) {
    bestWithout = bestWith = 1e9;
    for (int run = 0; run < 16; ++run) {
      const CComputer& next = changing && run % 2 == 0 ? other : computer;
      bestWithout = std::min(bestWithout, Seconds([&] { without->UpdateComputer(next); }));
      bestWith = std::min(bestWith, Seconds([&] { with->UpdateComputer(next); }));
    }
  };
  for (const bool changing : {false, true}) {
    double bestWithout = 0, bestWith = 0;
    best(changing, bestWithout, bestWith);
    std::printf("UpdateComputer, 5,000 found files, %s: without history %.4f s, with history %.4f s, ratio %.3f\n",
                changing ? "one added or removed" : "no change", bestWithout, bestWith, bestWith / bestWithout);
  }
  std::printf("\n");
  std::fflush(stdout);
  with.reset();
  without.reset();
  fs::remove_all(root);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--update") {
    UpdateCost();
    return 0;
  }
  const int computers = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int days = argc > 2 ? std::atoi(argv[2]) : 365;
  const int changes = argc > 3 ? std::atoi(argv[3]) : 1;
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);

  UpdateCost();

  const fs::path folder = "/tmp/trevlo-history-bench/" + std::to_string(computers) + "x" + std::to_string(days) +
                          "x" + std::to_string(changes);
  const fs::path file = folder / kDatabaseFileName;
  if (!fs::exists(file)) {
    fs::create_directories(folder);
    std::printf("generating %d computers with %d days of %d changes each in %s ...\n", computers, days, changes,
                file.c_str());
    std::fflush(stdout);
    std::printf("generated in %.1f s\n", Seconds([&] {
                  CreateInventoryDatabase(file.string(), "Administrator", "bench");
                  std::string error = test::FillLargeInventory(file.string(), computers, 0, 0);
                  if (error.empty()) error = test::FillLargeHistory(file.string(), computers, days, changes);
                  if (!error.empty()) {
                    std::fprintf(stderr, "sqlite: %s\n", error.c_str());
                    std::exit(1);
                  }
                }));
  }

  CBenchConsole console(folder, "bench_history", TREVLO_DIST_DIR "/TrevloLangENG.dll");
  CTrevloInventoryManagerListView& list = console.List();
  const auto filtered = [](int filter) {
    const std::string sql = kFilteredChangesQuery;
    return sql.substr(0, sql.rfind('?')) + std::to_string(filter) + sql.substr(sql.rfind('?') + 1);
  };
  const struct {
    const char* name;
    std::function<void()> fill;
    std::string sql;
  } cases[] = {
      {"recent changes", [&] { list.ShowRecentChanges(kChangesAll, {}); }, kRecentChangesQuery},
      {"software added", [&] { list.ShowRecentChanges(kChangesSoftwareAdded, "added"); },
       filtered(kChangesSoftwareAdded)},
      {"software removed", [&] { list.ShowRecentChanges(kChangesSoftwareRemoved, "removed"); },
       filtered(kChangesSoftwareRemoved)},
      {"hardware changed", [&] { list.ShowRecentChanges(kChangesHardware, "hardware"); }, filtered(kChangesHardware)},
  };
  std::printf("%-17s %9s %8s %8s %8s %8s\n", "list", "lines", "query s", "first s", "fill s", "first/q");
  for (const auto& c : cases) {
    const double query = Best(3, [&] { Sqlite3(file, c.sql); });
    list.Clear();
    QApplication::processEvents();
    const auto [first, fill] = console.Fill(3, c.fill);
    std::printf("%-17s %9d %8.3f %8.3f %8.3f %8.3f\n", c.name, list.ItemCount(), query, first, fill, first / query);
    std::fflush(stdout);
  }
  list.Clear();

  // One computer's page reads its year through the device's index.
  auto db = DefaultDatabaseEngine().OpenDatabase(file.string(), false, true);
  const CChangeTexts texts;
  size_t lines = 0;
  const double page = Best(3, [&] { lines = DevicePageChanges(*db, "DEV-05000", texts).size(); });
  const std::string sql = kDeviceChangesQuery;
  const double query =
      Best(3, [&] { Sqlite3(file, sql.substr(0, sql.rfind('?')) + "'DEV-05000'" + sql.substr(sql.rfind('?') + 1)); });
  std::printf("%-17s %9zu %8.3f %8.3f %8s %8.3f\n", "history page", lines, query, page, "", page / query);
  return 0;
}
