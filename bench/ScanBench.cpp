// The agent's software scan against `find TREE -xdev -type f | wc -l` on the
// same tree, in the same run: a generated tree of a million files and a
// catalog of 10,000 entries, some of which the tree holds; once as it is, once
// with SearchUnkownApps on (ten program extensions: the programs the catalog
// lacks are recorded as unknown).
// Usage: bench_scan [TREE_FOLDER [FILES]]   (default /tmp/trevlo-scan-tree 1000000)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "agent/AgentStatusDlg.h"
#include "agent/DriveScanner.h"
#include "platform/TextUtil.h"
#include "platform/linux/Drives.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Sets both the folder a file goes to and the moment that folder is made.
constexpr int kFilesPerFolder = 1000;

class Settings : public trevlo::CInteract {
 public:
  Settings() : CInteract(m_log, m_reporter) {}

 private:
  trevlo::CNullDebugLog m_log;
  trevlo::CSilentReporter m_reporter;
};

// Every call is empty, so a timed scan spends nothing on showing its status.
class NoUi final : public trevlo::IAgentUi {
 public:
  void ShowStatusWindow(const trevlo::AgentDialogTexts&, const std::string&) override {}
  void SetStatusText(const std::string&) override {}
  void SetStoreKind(int) override {}
  void CloseStatusWindow(const std::string&) override {}
  void ShowMessage(const std::string&, const std::string&, Icon) override {}
};

// Folders of a thousand files, forty to a parent folder; one file in a
// hundred is a catalogued program.
void MakeTree(const fs::path& root, long files) {
  // The marker is written after the last file, so an interrupted generation starts over and a
  // finished tree is reused. It doesn't hold the file count: another FILES value takes effect only
  // in a folder without the marker.
  if (fs::exists(root / ".complete")) return;
  std::printf("Generating %ld files under %s (kept for later runs)...\n", files, root.c_str());
  std::fflush(stdout);
  for (long i = 0; i < files; ++i) {
    // File 123456 belongs to folder 123 and so to group 3: its path is
    // group3/folder123/data123456.dat.
    const long folder = i / kFilesPerFolder;
    const fs::path dir = root / ("group" + std::to_string(folder / 40)) / ("folder" + std::to_string(folder));
    // The first file of each thousand makes the folder, so the loop has to run in ascending order.
    if (i % kFilesPerFolder == 0) fs::create_directories(dir);
    // File 200 becomes app2.exe and file 201 data201.dat. A million files give app0.exe to
    // app9999.exe once each; past two million the program names repeat, in other folders.
    const std::string name =
        i % 100 == 0 ? "app" + std::to_string((i / 100) % 20000) + ".exe" : "data" + std::to_string(i) + ".dat";
    const int fd = ::open((dir / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) ::close(fd);
  }
  // The marker is a regular file in the root, so find counts it as well: one more than the
  // generated files.
  std::FILE* done = std::fopen((root / ".complete").c_str(), "w");
  if (done) std::fclose(done);
}

// Reading the number waits for wc, which prints only after find has finished, so the time covers
// the whole walk and the start of the shell. A count of -1 means that the output held no number, 0
// also that the pipe could not be opened.
double TimeFind(const fs::path& root, long& count) {
  const std::string command = "find '" + root.string() + "' -xdev -type f | wc -l";
  const auto start = Clock::now();
  std::FILE* pipe = ::popen(command.c_str(), "r");
  long n = 0;
  if (pipe && std::fscanf(pipe, "%ld", &n) != 1) n = -1;
  if (pipe) ::pclose(pipe);
  count = n;
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Scanner, settings and computer are built anew for each call, so results don't add up over the
// rounds. Building them stays outside the measured time.
double TimeScan(const fs::path& root, const trevlo::CApplicationList& catalog, bool unknownApps, size_t& found) {
  trevlo::CLinuxFacts facts;
  trevlo::CStatvfsSpace space;
  trevlo::CLinuxDrives drives(facts, space);
  trevlo::CDriveScanner scanner(drives, [](const std::string&) { return std::string("N/A"); });
  Settings settings;
  if (unknownApps) {
    settings.ApplySettingRow("SearchUnkownApps", 1, "exe,dll,com,msi,ocx,sys,cpl,scr,drv,bat");
    // The Unknown row is applied with a list of its own because the catalog is const and shared
    // with the scans that run without the setting.
    trevlo::CApplicationList ignored;
    settings.ApplyCatalogRow(ignored, {99999, "Unknown", "", "Unknown", 0});
  }
  NoUi ui;
  const trevlo::CAgentStrings strings("en");
  trevlo::CAgentStatusDlg status(ui, strings);
  trevlo::CNullDebugLog log;
  trevlo::CComputer computer;
  trevlo::CScanContext context{computer, settings, catalog, status, log};
  const auto start = Clock::now();
  scanner.SearchFolder(context, root.string() + "/");
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  found = computer.Results.size();
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path root = argc > 1 ? fs::path(argv[1]) : fs::path("/tmp/trevlo-scan-tree");
  const long files = argc > 2 ? std::atol(argv[2]) : 1000000;
  MakeTree(root, files);

  trevlo::CApplicationList catalog;
  std::vector<std::string> names;
  // Only even numbers are catalogued, app0.exe to app19998.exe. The default tree has programs up
  // to app9999.exe, so 5,000 of its 10,000 are in the catalog and the odd ones are left for the
  // unknown programs.
  for (int i = 0; i < 10000; ++i) names.push_back("app" + std::to_string(i * 2) + ".exe");
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return trevlo::CompareNoCase(a, b) < 0;
  });
  // IDs follow the sorted order, not the numbers in the names: app0.exe gets 1 and app10.exe gets
  // 2, ahead of app2.exe.
  for (size_t i = 0; i < names.size(); ++i)
    catalog.Append({static_cast<int32_t>(i + 1), "App", "1", names[i], 0});

  long findCount = 0;
  size_t found = 0, foundWithUnknown = 0;
  TimeFind(root, findCount);  // all start from a warm cache
  TimeScan(root, catalog, false, found);
  double bestFind = 1e9, bestScan = 1e9, bestUnknown = 1e9;
  // The three measurements take turns within a round, so a slow spell of the machine doesn't fall
  // on one of them alone.
  for (int round = 0; round < 3; ++round) {
    bestFind = std::min(bestFind, TimeFind(root, findCount));
    bestScan = std::min(bestScan, TimeScan(root, catalog, false, found));
    bestUnknown = std::min(bestUnknown, TimeScan(root, catalog, true, foundWithUnknown));
  }
  std::printf("tree: %s, %ld files (find counts %ld); catalog of %zu entries, %zu files found, %zu with unknown "
              "programs\n",
              root.c_str(), files, findCount, catalog.size(), found, foundWithUnknown);
  std::printf("find -xdev -type f | wc -l:          %.3f s (best of 3)\n", bestFind);
  std::printf("software scan:                       %.3f s (best of 3)\n", bestScan);
  std::printf("software scan, SearchUnkownApps on:  %.3f s (best of 3)\n", bestUnknown);
  // Each ratio divides best times, which may come from different rounds. Above 1 the scan is
  // slower than find; the last figure compares the two scans with each other.
  std::printf("ratio scan/find = %.2f, with SearchUnkownApps on = %.2f (%.2f times the scan without)\n",
              bestScan / bestFind, bestUnknown / bestFind, bestUnknown / bestScan);
  return 0;
}
