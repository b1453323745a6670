// How fast the manager's biggest lists show their first screen, scroll to
// their end and sort, against the bare query: the same statement run by the
// sqlite3 program on the same file, its rows written to /dev/null; and the
// peak resident size of the process while each list is shown, and what it
// keeps once the list is left. The list view is the real one, under the
// offscreen platform, with its events processed after each step.
// Usage: bench_lists [DEVICES [RESULTS_EACH [LOGONS_EACH [LIST...]]]]
//        (default 10000 100 100 and every list, kept in /tmp/trevlo-lists-bench)
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "manager/views/ListQueries.h"
#include "store/DaoInteract.h"
#include "store/DatabaseSetup.h"
#include "tests/support/LargeInventory.h"

namespace fs = std::filesystem;
using namespace trevlo::bench;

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

  CBenchConsole console(folder, "bench_lists", TREVLO_DIST_DIR "/TrevloLangENG.dll");
  trevlo::CTrevloInventoryManagerListView& list = console.List();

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
  {
    const Resident resident = ResidentByKind();
    std::printf("before any list: %.0f MB resident: main heap %.1f MB, other anonymous %.1f MB, files %.1f MB\n",
                StatusMB("VmRSS:"), resident.heap, resident.anonymous, resident.files);
  }
  std::printf("%-19s %8s %7s %7s %7s %8s %7s %7s %7s %7s %7s %7s %7s\n", "list", "lines", "query s", "first s",
              "fill s", "scroll s", "sort s", "first/q", "scrl/q", "sort/q", "fill MB", "peak MB", "left MB");
  for (const Case& c : cases) {
    if (!only.empty() && std::find(only.begin(), only.end(), c.name) == only.end()) continue;
    const double query = Best(3, [&] { Sqlite3(file, c.sql); });
    list.Clear();
    QApplication::processEvents();
    ResetPeak();
    const auto [first, fill] = console.Fill(3, c.fill);
    const double filledPeak = StatusMB("VmHWM:");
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
    std::printf("%-19s %8d %7.3f %7.3f %7.3f %8.3f %7.3f %7.2f %7.2f %7.2f %7.0f %7.0f %7.0f\n", c.name, lines, query,
                first, fill, through, sort, first / query, through / query, sort / query, filledPeak, peak, left);
    const Resident resident = ResidentByKind();
    std::printf("%-19s left: main heap %.1f MB, other anonymous %.1f MB, files %.1f MB; SQLite holds %.1f MB\n", "",
                resident.heap, resident.anonymous, resident.files, static_cast<double>(sqlite3_memory_used()) / 1048576.0);
    std::fflush(stdout);
  }
  return 0;
}
