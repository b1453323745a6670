// The agent's catalog load from the database, with its peak memory: the
// store's LoadApplications against the former way in the same run, a snapshot
// of the whole result copied into a recordset and the catalog built from that
// copy. Each way runs in a process of its own, so that its peak resident size
// is its own; a process that only opens the database gives the base.
// Usage: bench_catalog [ENTRIES]   (default 100000)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/DebugLog.h"
#include "platform/TextUtil.h"
#include "store/DaoInteract.h"
#include "store/DatabaseSetup.h"
#include "store/ErrorReporter.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

void MakeDatabase(const std::string& path, long entries) {
  fs::remove(path);
  trevlo::CreateInventoryDatabase(path, "Administrator", "bench");
  auto db = trevlo::DefaultDatabaseEngine().OpenDatabase(path, false, false);
  db->BeginTrans();
  db->Execute("INSERT INTO Vendors (Name) VALUES ('Bench')");
  const int64_t vendor = db->LastInsertId();
  for (long i = 0; i < entries; ++i) {
    const std::string n = std::to_string(i);
    db->Execute("INSERT INTO Apps (VendorID, Name, Version, Filename, Filesize, CheckForThisApp) "
                "VALUES (?, ?, ?, ?, ?, 1)",
                {trevlo::CDbValue::Int(vendor), trevlo::CDbValue::Text("Application number " + n),
                 trevlo::CDbValue::Text("1." + std::to_string(i % 10)),
                 trevlo::CDbValue::Text("program" + n + ".exe"), trevlo::CDbValue::Int(i % 3 ? 0 : 1000 + i)});
  }
  db->CommitTrans();
}

// The former read: the whole result in a snapshot recordset, then the
// catalog built from it, both held until the catalog is complete.
size_t LoadThroughSnapshot(trevlo::IDatabase& db, trevlo::CInteract& rules, trevlo::CApplicationList& list) {
  const auto rows = db.OpenRecordset(
      "SELECT DISTINCT AppID, Name, Version, Filename, Filesize FROM Apps WHERE CheckForThisApp <> 0 "
      "ORDER BY Filename, Version;");
  for (; !rows->IsEOF(); rows->MoveNext()) {
    trevlo::CApplication app;
    app.AppID = static_cast<int32_t>(trevlo::FieldToInt(rows->GetField("AppID")));
    app.Name = trevlo::FieldToText(rows->GetField("Name"));
    app.Version = trevlo::FieldToText(rows->GetField("Version"));
    app.Filename = trevlo::FieldToText(rows->GetField("FileName"));
    app.Filesize = static_cast<int32_t>(trevlo::FieldToInt(rows->GetField("FileSize")));
    rules.ApplyCatalogRow(list, std::move(app));
  }
  rows->Close();
  return list.size();
}

enum class Way { OpenOnly, Snapshot, Store };

struct Measure {
  double seconds = 0;
  long peakKb = 0;
  size_t entries = 0;
};

// Runs one way in a child process: its time and entries come back through a
// pipe, its peak resident size from the kernel.
Measure RunChild(const std::string& folder, Way way) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) std::exit(1);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    trevlo::CNullDebugLog log;
    trevlo::CSilentReporter reporter;
    trevlo::CDaoInteract store(log, reporter);
    if (!store.Open(folder)) ::_exit(2);
    trevlo::CApplicationList catalog;
    const auto start = Clock::now();
    bool ok = true;
    if (way == Way::Snapshot) {
      std::unique_ptr<trevlo::IDatabase> db =
          trevlo::DefaultDatabaseEngine().OpenDatabase(folder + trevlo::kDatabaseFileName, false, false);
      LoadThroughSnapshot(*db, store, catalog);
    } else if (way == Way::Store) {
      ok = store.LoadApplications(catalog);
    }
    Measure m;
    m.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    m.entries = catalog.size();
    if (::write(pipeFds[1], &m, sizeof m) != sizeof m) ::_exit(3);
    ::_exit(ok ? 0 : 4);
  }
  ::close(pipeFds[1]);
  Measure m;
  if (::read(pipeFds[0], &m, sizeof m) != sizeof m) m = Measure{};
  ::close(pipeFds[0]);
  int status = 0;
  rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "a measuring process failed (status %d)\n", status);
    std::exit(1);
  }
  m.peakKb = usage.ru_maxrss;
  return m;
}

Measure Best(const std::string& folder, Way way) {
  Measure best;
  best.seconds = 1e9;
  best.peakKb = 1L << 40;
  for (int round = 0; round < 3; ++round) {
    const Measure m = RunChild(folder, way);
    best.seconds = std::min(best.seconds, m.seconds);
    best.peakKb = std::min(best.peakKb, m.peakKb);
    best.entries = m.entries;
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const long entries = argc > 1 ? std::atol(argv[1]) : 100000;
  const std::string folder = (fs::temp_directory_path() / "trevlo-catalog-bench/").string();
  fs::create_directories(folder);
  std::printf("Generating a database with a catalog of %ld entries...\n", entries);
  std::fflush(stdout);
  MakeDatabase(folder + trevlo::kDatabaseFileName, entries);

  RunChild(folder, Way::Store);  // a warm cache for all
  const Measure base = Best(folder, Way::OpenOnly);
  const Measure snapshot = Best(folder, Way::Snapshot);
  const Measure store = Best(folder, Way::Store);
  if (snapshot.entries != store.entries) {
    std::fprintf(stderr, "the two ways read %zu and %zu entries\n", snapshot.entries, store.entries);
    return 1;
  }
  const auto grown = [&](const Measure& m) { return (m.peakKb - base.peakKb) / 1024.0; };
  std::printf("catalog of %zu entries; a process that only opens the database peaks at %.1f MB\n", store.entries,
              base.peakKb / 1024.0);
  std::printf("snapshot copy, then catalog (former): %.3f s, peak +%.1f MB (best of 3)\n", snapshot.seconds,
              grown(snapshot));
  std::printf("LoadApplications (rows as read):      %.3f s, peak +%.1f MB (best of 3)\n", store.seconds,
              grown(store));
  std::printf("ratio LoadApplications/snapshot: time %.2f, memory %.2f\n", store.seconds / snapshot.seconds,
              grown(store) / grown(snapshot));
  fs::remove_all(folder);
  return 0;
}
