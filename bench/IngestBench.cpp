// How fast Ingestor moves a CSV tree into the database, against a baseline:
// the same rows inserted by a minimal prepared-statement loop in one
// transaction, into a database with the same schema, in the same run.
// Both run on a tree that is on the disk: written, synced and dropped from
// the page cache before the import.
// Usage: bench_ingest [COMPUTERS [RESULTS_EACH]]   (default 10000 200, then 50000 200)
//        bench_ingest --tree DIR COMPUTERS RESULTS   (only the tree, for profiling)
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "store/CsvTree.h"
#include "store/DaoInteract.h"
#include "store/DatabaseSetup.h"

namespace fs = std::filesystem;
namespace tree = trevlo::csv_folder;
using Clock = std::chrono::steady_clock;

namespace {

std::string Machine(int i) { return "BENCH-" + std::to_string(100000 + i); }

std::string ResultLine(const std::string& machine, int j) {
  return machine + ";" + std::to_string(2 + j % 30) + ";/opt/vendor" + std::to_string(j % 17) + "/bin/;program" +
         std::to_string(j) + ".exe;" + std::to_string(10000 + j * 7) + ";Vendor;Product;Description;1." +
         std::to_string(j % 9) + "\r\n";
}

// The tree an agent population in CSV mode leaves behind.
size_t WriteTree(const fs::path& root, int computers, int results) {
  for (const char* folder : tree::kAll) fs::create_directories(root / folder);
  size_t rows = 0;
  for (int i = 0; i < computers; ++i) {
    const std::string m = Machine(i);
    auto write = [&](const char* folder, const std::string& text) {
      std::ofstream(root / folder / trevlo::CsvDeviceFileName(m), std::ios::binary) << text;
    };
    write(tree::kHardware, m + ";Linux;6.1;build;AMD EPYC;~2500 MHz;4;16000;2048;10.0.0.1;00:00:03;2026-12-20;user;0;desk\r\n");
    write(tree::kLogicalDrives, m + ";/;Hard Drive;100000;50000;N/A;ext4;250000\r\n");
    write(tree::kBios, m + ";SN" + m + ";Model 1;1.0;2024-01-01;Maker;Vendor;Desktop\r\n");
    write(tree::kGraphics, "");
    write(tree::kPrinters, "");
    write(tree::kNetwork, m + ";eth0;Ethernet;ethernetCsmacd;1 Gb/s;00:11:22:33:44:55;Up;10.0.0.1;255.255.255.0\r\n");
    write(tree::kAccessLogs, m + ";user;2026-12-20 08:00:00;\r\n" + m + ";user;2026-12-20 13:00:00;\r\n");
    std::string text;
    for (int j = 0; j < results; ++j) text += ResultLine(m, j);
    write(tree::kResults, text);
    rows += 1 + 1 + 1 + 1 + 2 + static_cast<size_t>(results);
  }
  return rows;
}

void Check(int code, sqlite3* db) {
  if (code != SQLITE_OK && code != SQLITE_DONE) {
    std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
    std::exit(1);
  }
}

// The same rows, straight into the tables through prepared statements.
double Baseline(const fs::path& database, int computers, int results) {
  sqlite3* db = nullptr;
  Check(sqlite3_open(database.c_str(), &db), db);
  const auto start = Clock::now();
  Check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
  const char* sqls[] = {
      "INSERT INTO Hardware (MachineID, OSName, OSVersion, OSComment, ProcessorType, ProcessorSpeed, NumberOfProcessor,"
      " PhysicalMemory, PageFileSize, IPAddress, ExecutionTime, LastCheckDate, UserName, Type, Description) VALUES "
      "(?, 'Linux', '6.1', 'build', 'AMD EPYC', '~2500 MHz', 4, 16000, 2048, '10.0.0.1', '00:00:03', '2026-12-20', "
      "'user', 0, 'desk')",
      "INSERT INTO LogicalDrives VALUES (?, '/', 'Hard Drive', 100000, 50000, 'N/A', 'ext4', 250000)",
      "INSERT INTO BIOS VALUES (?, 'Maker', 'Model 1', 'SN', 'Desktop', 'Vendor', '1.0', '2024-01-01')",
      "INSERT INTO Network VALUES (?, 'eth0', 'Ethernet', 'ethernetCsmacd', '1 Gb/s', '00:11:22:33:44:55', 'Up', "
      "'10.0.0.1', '255.255.255.0')",
      "INSERT INTO AccessLogs VALUES (?, 'user', '2026-12-20 08:00:00', '')",
      "INSERT INTO Results (MachineID, AppID, Filepath, Filename, Filesize, Fileversion) VALUES (?, ?, ?, ?, ?, ?)",
  };
  std::vector<sqlite3_stmt*> statements;
  for (const char* sql : sqls) {
    sqlite3_stmt* s = nullptr;
    Check(sqlite3_prepare_v2(db, sql, -1, &s, nullptr), db);
    statements.push_back(s);
  }
  for (int i = 0; i < computers; ++i) {
    const std::string m = Machine(i);
    for (size_t k = 0; k < 5; ++k) {
      for (int times = 0; times < (k == 4 ? 2 : 1); ++times) {
        sqlite3_bind_text(statements[k], 1, m.c_str(), -1, SQLITE_TRANSIENT);
        Check(sqlite3_step(statements[k]), db);
        sqlite3_reset(statements[k]);
      }
    }
    sqlite3_stmt* r = statements[5];
    for (int j = 0; j < results; ++j) {
      const std::string path = "/opt/vendor" + std::to_string(j % 17) + "/bin/";
      const std::string file = "program" + std::to_string(j) + ".exe";
      const std::string version = "Vendor;Product;Description;1." + std::to_string(j % 9);
      sqlite3_bind_text(r, 1, m.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(r, 2, 2 + j % 30);
      sqlite3_bind_text(r, 3, path.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(r, 4, file.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int64(r, 5, 10000 + j * 7);
      sqlite3_bind_text(r, 6, version.c_str(), -1, SQLITE_TRANSIENT);
      Check(sqlite3_step(r), db);
      sqlite3_reset(r);
    }
  }
  Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  for (sqlite3_stmt* s : statements) sqlite3_finalize(s);
  sqlite3_close(db);
  return seconds;
}

// One computer with many results through the database store, against the
// same rows through the minimal loop.
void OneComputer(const fs::path& folder, int results) {
  fs::create_directories(folder);
  trevlo::CreateInventoryDatabase((folder / trevlo::kDatabaseFileName).string(), "Administrator", "bench");
  trevlo::CNullDebugLog log;
  trevlo::CSilentReporter reporter;
  trevlo::CDaoInteract store(log, reporter);
  store.Open(folder.string() + "/");
  trevlo::CComputer c;
  c.SetMachineID("BIG");
  for (int j = 0; j < results; ++j) {
    trevlo::CAppResult r;
    r.Set(2 + j % 30, "/opt/vendor" + std::to_string(j % 17) + "/bin/", "program" + std::to_string(j) + ".exe",
          static_cast<uint32_t>(10000 + j * 7), "Vendor;Product;Description;1." + std::to_string(j % 9));
    c.Results.push_back(r);
  }
  store.UpdateComputer(c);  // the first write inserts; the measured one replaces
  const auto start = Clock::now();
  store.UpdateComputer(c);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  store.Close();
  fs::path baseline = folder / "baseline-one";
  fs::create_directories(baseline);
  trevlo::CreateInventoryDatabase((baseline / trevlo::kDatabaseFileName).string(), "Administrator", "bench");
  const double base = Baseline(baseline / trevlo::kDatabaseFileName, 1, results);
  std::printf("UpdateComputer, one computer with %d results: %.1f ms; baseline loop %.1f ms; ratio %.2f\n", results,
              seconds * 1000, base * 1000, seconds / base);
}


// The tree as it is on the disk some time after the agents wrote it: its
// blocks allocated and written, its pages no longer cached. A tree imported
// moments after it was written is still in memory, and its removal frees
// blocks the disk never had.
void SettleOnDisk(const fs::path& root) {
  ::sync();
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
  }
}

// Ingestor and the baseline loop on one tree; false when Ingestor failed.
bool CompareAt(const fs::path& work, const std::string& ingestor, int computers, int results) {
  fs::create_directories(work / "tree");
  fs::create_directories(work / "baseline");
  std::printf("Generating %d computers with %d found applications each...\n", computers, results);
  std::fflush(stdout);
  const size_t rows = WriteTree(work / "tree", computers, results);
  trevlo::CreateInventoryDatabase((work / "tree" / trevlo::kDatabaseFileName).string(), "Administrator", "bench");
  trevlo::CreateInventoryDatabase((work / "baseline" / trevlo::kDatabaseFileName).string(), "Administrator", "bench");
  SettleOnDisk(work);

  const auto start = Clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const std::string root = (work / "tree").string() + "/";
    std::freopen("/dev/null", "w", stdout);
    ::execl(ingestor.c_str(), "Ingestor", root.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "Ingestor failed (%d)\n", status);
    return false;
  }
  const double base = Baseline(work / "baseline" / trevlo::kDatabaseFileName, computers, results);
  std::printf("Ingestor: %zu rows in %.2f s = %.0f rows/s\n", rows, seconds, rows / seconds);
  std::printf("baseline (prepared-statement loop, one transaction): %.2f s = %.0f rows/s\n", base, rows / base);
  std::printf("ratio Ingestor/baseline at %d x %d = %.2f\n", computers, results, seconds / base);
  std::fflush(stdout);
  fs::remove_all(work);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // --tree DIR COMPUTERS RESULTS: only write the tree and its database, for profiling.
  if (argc == 5 && std::string(argv[1]) == "--tree") {
    WriteTree(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    trevlo::CreateInventoryDatabase((fs::path(argv[2]) / trevlo::kDatabaseFileName).string(), "Administrator", "bench");
    SettleOnDisk(argv[2]);
    return 0;
  }
  // The two sizes by default, else the one asked for.
  std::vector<std::pair<int, int>> sizes = {{10000, 200}, {50000, 200}};
  if (argc > 1) sizes = {{std::atoi(argv[1]), argc > 2 ? std::atoi(argv[2]) : 200}};
  const fs::path work = fs::temp_directory_path() / ("trevlo-bench-" + std::to_string(::getpid()));
  const std::string ingestor = (fs::canonical("/proc/self/exe").parent_path().parent_path() / "dist" / "Ingestor").string();
  for (const auto& [computers, results] : sizes)
    if (!CompareAt(work, ingestor, computers, results)) return 1;
  OneComputer(work / "one", 5000);
  fs::remove_all(work);
  return 0;
}
