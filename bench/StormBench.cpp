// A logon storm: N agents started at the same moment, each as a computer of
// its own (a UTS namespace with its own host name), against the shared
// SQLite file and against a PostgreSQL server the bench starts itself. For
// each store: the runs that ended normally, the rows each computer should
// have (its Hardware row, its logon, its found applications) counted through
// sqlite3 or psql and in the CSV tree, the wall time and the 99th-percentile
// run time; side by side, with the ratios.
// Usage: bench_storm [--agents N]... [--keep DIR] [--smoke]   (default 200, then 1000)
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "StormCommand.h"
#include "StormServer.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using storm::Die;
using storm::RunCommand;
using storm::RunOrDie;

namespace {

constexpr int kRunLimitSeconds = 600;  // an agent still running then is killed and counted as not completed
constexpr const char* kTables[] = {"Hardware", "AccessLogs", "Results"};

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}
std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}
std::vector<std::vector<std::string>> Rows(const std::string& out) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty()) continue;
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t bar; (bar = line.find('|', start)) != std::string::npos; start = bar + 1)
      fields.push_back(line.substr(start, bar - start));
    fields.push_back(line.substr(start));
    rows.push_back(std::move(fields));
  }
  return rows;
}

// One store as the bench sees it: statements through the engine's own
// command-line program, never through the suite's code.
class Store {
 public:
  static Store File(const std::string& path) { return Store(path, ""); }
  static Store Server(const std::string& conninfo) {
    Store store("", conninfo);
    // The names as the server's schema spells them (folded or quoted).
    for (const auto& row : store.Query("SELECT table_name, column_name FROM information_schema.columns "
                                       "WHERE table_schema = current_schema()")) {
      store.m_names[Lower(row[0])] = row[0];
      store.m_names[Lower(row[0] + "." + row[1])] = row[1];
    }
    return store;
  }
  bool IsServer() const { return !m_conninfo.empty(); }
  // "Table" or "Table.Column", quoted as the store spells it.
  std::string Id(const std::string& name) const {
    std::string spelled = name.substr(name.find('.') + 1);
    if (IsServer()) {
      const auto found = m_names.find(Lower(name));
      if (found == m_names.end()) Die("the server's schema has no " + name);
      spelled = found->second;
    }
    return "\"" + spelled + "\"";
  }
  std::vector<std::vector<std::string>> Query(const std::string& sql) const {
    if (IsServer()) return Rows(RunOrDie({"psql", "-X", "-q", "-At", "-F", "|", "-v", "ON_ERROR_STOP=1", "-d",
                                          m_conninfo, "-c", sql}));
    return Rows(RunOrDie({"sqlite3", "-batch", "-bail", "-separator", "|", m_path, sql}));
  }
  void SetSetting(const std::string& name, int intValue, const std::string& textValue) const {
    Query("UPDATE " + Id("Config") + " SET " + Id("Config.intValue") + " = " + std::to_string(intValue) + ", " +
          Id("Config.textValue") + " = " + Quoted(textValue) + " WHERE " + Id("Config.Name") + " = " +
          Quoted(name));
  }
  // Rows per computer (upper-cased) of a table; of Results only the found
  // files under `under` and the operating system (no path).
  std::map<std::string, long> RowsPerComputer(const std::string& table, const std::string& under) const {
    std::map<std::string, long> counts;
    const std::string machine = Id(table + ".MachineID");
    std::string where;
    if (table == "Results") {
      const std::string path = Id("Results.Filepath");
      where = " WHERE COALESCE(" + path + ", '') = '' OR substr(" + path + ", 1, " + std::to_string(under.size()) +
              ") = " + Quoted(under);
    }
    for (const auto& row :
         Query("SELECT " + machine + ", COUNT(*) FROM " + Id(table) + where + " GROUP BY " + machine))
      counts[Upper(row[0])] += std::stol(row[1]);
    return counts;
  }

 private:
  Store(std::string path, std::string conninfo) : m_path(std::move(path)), m_conninfo(std::move(conninfo)) {}
  std::string m_path;
  std::string m_conninfo;
  std::map<std::string, std::string> m_names;
};

// Rows per computer of a table's CSV folder: the first field of each line;
// of Results (computer;AppID;Filepath;...) only those RowsPerComputer counts.
std::map<std::string, long> TreeRowsPerComputer(const fs::path& folder, const std::string& under) {
  const bool results = folder.filename() == "Results";
  std::map<std::string, long> counts;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    std::ifstream in(entry.path(), std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      const size_t first = line.find(';');
      if (first == std::string::npos) continue;
      if (results) {
        const size_t second = line.find(';', first + 1);
        const size_t third = second == std::string::npos ? std::string::npos : line.find(';', second + 1);
        if (second == std::string::npos) continue;
        const std::string path = line.substr(second + 1, third == std::string::npos ? third : third - second - 1);
        if (!path.empty() && !path.starts_with(under)) continue;
      }
      ++counts[Upper(line.substr(0, first))];
    }
  }
  return counts;
}

// A value of /etc/os-release, its quotes taken off.
std::string OsReleaseValue(const std::string& key) {
  std::ifstream in("/etc/os-release");
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with(key + "=")) continue;
    std::string value = line.substr(key.size() + 1);
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
      value = value.substr(1, value.size() - 2);
    return value;
  }
  return "";
}

fs::path DistFolder() {
  return fs::weakly_canonical(fs::read_symlink("/proc/self/exe").parent_path() / ".." / "dist");
}

// An installed folder: the programs of the build's installed folder, then
// TrevloSetup of the copy makes what an installation holds (with a database
// unless told otherwise).
void MakeInstallation(const fs::path& folder, bool withDatabase) {
  fs::create_directories(folder);
  for (const auto& entry : fs::directory_iterator(DistFolder())) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || ext == ".mdb" || ext == ".csv" || ext == ".log" || ext == ".server") continue;
    fs::copy_file(entry.path(), folder / entry.path().filename(), fs::copy_options::overwrite_existing);
  }
  std::vector<std::string> argv{(folder / "TrevloSetup").string()};
  if (!withDatabase) argv.push_back("--no-database");
  RunOrDie(argv, {"TREVLO_ADMIN_PASSWORD=storm-bench"});
}

// The small tree every agent scans: plain files in folders, with a few files
// named as catalog entries among them.
struct ScanTree {
  fs::path root;
  long files = 0;
  long catalogued = 0;  // found applications each inventory records
};

ScanTree MakeScanTree(const fs::path& root, const std::vector<std::pair<std::string, long>>& catalog) {
  ScanTree tree{root};
  constexpr int kFolders = 40, kFilesEach = 50, kCataloguedNames = 8, kFoldersWithThem = 3;
  for (int f = 0; f < kFolders; ++f) {
    const fs::path folder = root / ("d" + std::to_string(f)) / "apps";
    fs::create_directories(folder);
    for (int i = 0; i < kFilesEach; ++i) {
      std::ofstream(folder / ("file" + std::to_string(i) + ".dat")) << "storm bench file\n";
      ++tree.files;
    }
    if (f >= kFoldersWithThem) continue;
    for (size_t c = 0; c < catalog.size() && c < size_t(kCataloguedNames); ++c) {
      std::ofstream out(folder / catalog[c].first, std::ios::binary);
      out << std::string(size_t(catalog[c].second > 0 ? catalog[c].second : 1024), 'x');
      ++tree.files;
      ++tree.catalogued;
    }
  }
  return tree;
}

// ExcludeFolder's list (path fragments, a folder whose path holds one is not
// searched) that leaves only the scan tree: every sibling of each folder on
// the way from / down to the tree, and the folders the bench makes beside the
// tree later (given as fragments). Ends the bench when a fragment would also
// exclude the tree.
std::string ExcludeAllBut(const fs::path& tree, std::vector<std::string> fragments) {
  fs::path above = "/";
  for (const fs::path& part : fs::relative(tree, "/")) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(above, error)) {
      // A link to a folder is not walked.
      if (entry.path().filename() == part || !entry.is_directory(error) || entry.is_symlink(error)) continue;
      fragments.push_back(entry.path().string());
    }
    above /= part;
  }
  std::vector<std::string> treeFolders{Lower(tree.string())};
  for (const auto& entry : fs::recursive_directory_iterator(tree))
    if (entry.is_directory()) treeFolders.push_back(Lower(entry.path().string()));
  std::string text;
  for (std::string& fragment : fragments) {
    fragment = Lower(fragment);
    if (fragment.find(',') != std::string::npos) Die("cannot exclude a folder with a comma in its name: " + fragment);
    for (const std::string& folder : treeFolders)
      if (folder.find(fragment) != std::string::npos)
        Die("excluding " + fragment + " would exclude " + folder + " of the scan tree; use --keep elsewhere");
    text += (text.empty() ? "" : ",") + fragment;
  }
  return text;
}

// The agents' settings, in the store and in the copy's Config.csv (which an
// agent reads when it falls back to the CSV tree).
void PrepareSettings(const Store& store, const fs::path& installation, const std::string& excluded) {
  if (excluded.find(';') != std::string::npos) Die("cannot exclude a folder with a semicolon in its name");
  const struct {
    const char* name;
    int intValue;
    std::string textValue;
  } settings[] = {
      {"Visible", 0, ""},
      {"Error", 1, ""},  // the reason of a failed run on the agent's standard error
      {"LogAccess", 1, ""},
      {"Frequency", 1, ""},
      {"ExcludeFolder", 1, excluded},
  };
  std::string csv;
  for (const auto& setting : settings) {
    store.SetSetting(setting.name, setting.intValue, setting.textValue);
    csv += std::string(setting.name) + ";" + std::to_string(setting.intValue) + ";" + setting.textValue + "\r\n";
  }
  std::ifstream in(installation / "Config.csv", std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    const std::string name = line.substr(0, line.find(';'));
    bool set = false;
    for (const auto& setting : settings) set = set || name == setting.name;
    if (!set && !name.empty()) csv += line + "\n";
  }
  in.close();
  std::ofstream(installation / "Config.csv", std::ios::binary | std::ios::trunc) << csv;
}

struct Outcome {
  bool ran = false;
  std::string why;  // when it did not run
  int agents = 0;
  int completed = 0;  // exit status 0
  int timedOut = 0;
  double wallSeconds = 0;
  double p99Seconds = 0;
  double cpuSeconds = 0;  // the agents' own processor time, user and system, summed
  long expected = 0;
  long inStore = 0;
  long inTree = 0;
  long lost = 0;               // neither in the store nor in the tree
  long lostOfFailedRuns = 0;   // of those, rows of runs that ended with status 1
  std::map<std::string, long> lostPerTable;
};

std::string ComputerName(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "STORM%04d", i);
  return name;
}

// The system's /etc/hosts with a computer's own name added, as Debian's
// installer writes it (127.0.1.1): the agent resolves its name without asking
// a name server, which a storm's queries all at once would only time out.
std::string HostsWithName(const std::string& name) {
  std::ifstream in("/etc/hosts", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf() << "\n127.0.1.1\t" << name << "\n";
  return text.str();
}

// Starts N agents of the installed folder at once, each in a UTS namespace of
// its own with a computer name of its own (and, in a mount namespace of its
// own, an /etc/hosts that names it), and waits for them. Each agent's
// standard output and errors go to out/<computer>.txt.
void RunStorm(const fs::path& installation, const fs::path& out, int agents, Outcome& outcome,
              std::vector<int>& exitCodes) {
  fs::create_directories(out);
  int barrier[2];
  if (::pipe(barrier) != 0) Die("pipe failed");
  std::map<pid_t, int> children;
  const std::string program = (installation / "TrevloInventory").string();
  for (int i = 0; i < agents; ++i)
    std::ofstream(out / (ComputerName(i) + ".hosts"), std::ios::binary) << HostsWithName(ComputerName(i));
  for (int i = 0; i < agents; ++i) {
    const pid_t pid = ::fork();
    if (pid < 0) Die("fork failed after " + std::to_string(i) + " agents: " + std::strerror(errno));
    if (pid == 0) {
      std::signal(SIGINT, SIG_DFL);
      std::signal(SIGTERM, SIG_DFL);
      const std::string name = ComputerName(i);
      if (::unshare(CLONE_NEWUTS | CLONE_NEWNS) != 0 || ::sethostname(name.c_str(), name.size()) != 0) _exit(120);
      const std::string hosts = (out / (name + ".hosts")).string();
      if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          ::mount(hosts.c_str(), "/etc/hosts", nullptr, MS_BIND, nullptr) != 0)
        _exit(123);
      const int output = ::open((out / (name + ".txt")).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int none = ::open("/dev/null", O_RDONLY);
      ::dup2(none, STDIN_FILENO);
      ::dup2(output, STDOUT_FILENO);
      ::dup2(output, STDERR_FILENO);
      ::close(barrier[1]);
      char go;
      if (::read(barrier[0], &go, 1) != 0) _exit(121);  // waits until the bench closes its end
      ::unsetenv("DISPLAY");
      ::unsetenv("WAYLAND_DISPLAY");
      ::setenv("LANG", "C", 1);
      ::execl(program.c_str(), program.c_str(), "-debug", static_cast<char*>(nullptr));
      _exit(122);
    }
    children[pid] = i;
  }
  ::close(barrier[0]);
  const auto start = Clock::now();
  ::close(barrier[1]);  // every agent starts now
  std::vector<double> seconds;
  exitCodes.assign(size_t(agents), -1);
  bool killed = false;
  while (!children.empty()) {
    int status = 0;
    rusage usage{};
    const pid_t pid = ::wait4(-1, &status, WNOHANG, &usage);
    if (pid <= 0) {
      if (!killed && Clock::now() - start > std::chrono::seconds(kRunLimitSeconds)) {
        for (const auto& child : children) ::kill(child.first, SIGKILL);
        outcome.timedOut = int(children.size());
        killed = true;
      }
      ::usleep(2000);
      continue;
    }
    seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    outcome.cpuSeconds += double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                          double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    exitCodes[size_t(children[pid])] = code;
    if (code == 0) ++outcome.completed;
    children.erase(pid);
  }
  outcome.wallSeconds = seconds.empty() ? 0 : *std::max_element(seconds.begin(), seconds.end());
  std::sort(seconds.begin(), seconds.end());
  if (!seconds.empty()) outcome.p99Seconds = seconds[size_t(std::ceil(0.99 * double(seconds.size()))) - 1];
  for (int code : exitCodes)
    if (code >= 120 && code <= 123)
      Die("an agent could not be started in its own namespaces (status " + std::to_string(code) + ")");
}

// Each computer's rows against what its agent wrote: one Hardware row, one
// logon, the scan tree's catalogued files.
// The installed packages the catalog knows are recorded too; they are the
// machine's, not the bench's, and are left out of the count.
void CountRows(const Store& store, const fs::path& installation, int agents, const ScanTree& tree,
               const std::vector<int>& exitCodes, Outcome& outcome) {
  const std::string under = tree.root.string() + "/";
  const long catalogued = tree.catalogued;
  for (const char* table : kTables) {
    const auto inStore = store.RowsPerComputer(table, under);
    const auto inTree = TreeRowsPerComputer(installation / table, under);
    const long expected = std::string(table) == "Results" ? catalogued : 1;
    for (int i = 0; i < agents; ++i) {
      const std::string name = ComputerName(i);
      const auto s = inStore.find(name);
      const auto t = inTree.find(name);
      const long stored = s == inStore.end() ? 0 : s->second;
      const long treed = t == inTree.end() ? 0 : t->second;
      const long missing = std::max(0L, expected - stored - treed);
      outcome.expected += expected;
      outcome.inStore += stored;
      outcome.inTree += treed;
      outcome.lost += missing;
      outcome.lostPerTable[table] += missing;
      if (exitCodes[size_t(i)] != 0) outcome.lostOfFailedRuns += missing;
    }
  }
}

bool SetupHasServer(const fs::path& installation) {
  const auto help = RunCommand({(installation / "TrevloSetup").string(), "--help"});
  return help.out.find("--server") != std::string::npos;
}

// One half of the storm: against the shared file of a fresh installed folder,
// or, given a server, against a database of its own there.
Outcome Storm(const fs::path& work, int agents, const std::string& excluded, const ScanTree& tree,
              storm::StormServer* server) {
  Outcome outcome;
  outcome.ran = true;
  outcome.agents = agents;
  const std::string name = (server ? "server-" : "file-") + std::to_string(agents);
  const fs::path installation = work / name;
  MakeInstallation(installation, !server);
  std::optional<Store> store;
  if (server) {
    const std::string conninfo = server->CreateDatabase("storm" + std::to_string(agents));
    std::ofstream(installation / "TrevloInventory.server") << conninfo << "\n";
    RunOrDie({(installation / "TrevloSetup").string(), "--server", conninfo, installation.string()},
             {"TREVLO_ADMIN_PASSWORD=storm-bench"});
    // The agents connect as a login role of trevlo_agent, as a site's would.
    std::ofstream(installation / "TrevloInventory.server", std::ios::trunc) << server->AgentConnection(conninfo)
                                                                              << "\n";
    store = Store::Server(conninfo);
  } else {
    store = Store::File((installation / "TrevloInventory.mdb").string());
  }
  PrepareSettings(*store, installation, excluded);
  std::vector<int> codes;
  RunStorm(installation, work / (name + ".out"), agents, outcome, codes);
  CountRows(*store, installation, agents, tree, codes, outcome);
  return outcome;
}

std::string Cell(const Outcome& o, const std::string& text) { return o.ran ? text : std::string(); }
std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", s);
  return text;
}
std::string Ratio(double a, double b) {
  if (a <= 0 || b <= 0) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%.2fx", a / b);
  return text;
}

void Report(int agents, const ScanTree& tree, const Outcome& file, const Outcome& server) {
  std::printf("\nLogon storm: %d agents at once; each scans %ld files and records %ld found applications\n", agents,
              tree.files, tree.catalogued);
  auto line = [](const std::string& what, const std::string& a, const std::string& b, const std::string& ratio) {
    std::printf("  %-34s %-22s %-22s %s\n", what.c_str(), a.c_str(), b.c_str(), ratio.c_str());
  };
  line("", "shared file", "server", "file/server");
  if (!server.ran) line("", "", server.why, "");
  auto runs = [](const Outcome& o) {
    std::string text = std::to_string(o.completed) + " of " + std::to_string(o.agents);
    if (o.timedOut) text += " (" + std::to_string(o.timedOut) + " killed)";
    return text;
  };
  line("completed runs (exit status 0)", runs(file), Cell(server, runs(server)), "");
  auto lost = [](const Outcome& o) {
    std::string text = std::to_string(o.lost) + " (";
    for (const char* table : kTables) {
      const auto found = o.lostPerTable.find(table);
      text += std::to_string(found == o.lostPerTable.end() ? 0 : found->second) + " / ";
    }
    return text.substr(0, text.size() - 3) + ")";
  };
  line("lost rows (neither store nor tree)", lost(file), Cell(server, lost(server)), "");
  line("  (Hardware / AccessLogs / Results)", "", "", "");
  line("  of them of failed runs", std::to_string(file.lostOfFailedRuns),
       Cell(server, std::to_string(server.lostOfFailedRuns)), "");
  line("rows expected", std::to_string(file.expected), Cell(server, std::to_string(server.expected)), "");
  line("rows in the store", std::to_string(file.inStore), Cell(server, std::to_string(server.inStore)), "");
  line("rows in the CSV tree instead", std::to_string(file.inTree), Cell(server, std::to_string(server.inTree)), "");
  line("wall time", Seconds(file.wallSeconds), Cell(server, Seconds(server.wallSeconds)),
       server.ran ? Ratio(file.wallSeconds, server.wallSeconds) : "");
  line("99th-percentile run time", Seconds(file.p99Seconds), Cell(server, Seconds(server.p99Seconds)),
       server.ran ? Ratio(file.p99Seconds, server.p99Seconds) : "");
  // All agents share this machine's processors, which a site's computers do
  // not: their own processor time over the processors is the least wall time.
  const double cores = std::max(1u, std::thread::hardware_concurrency());
  line("agents' processor time, summed", Seconds(file.cpuSeconds), Cell(server, Seconds(server.cpuSeconds)), "");
  line("  over the " + std::to_string(int(cores)) + " processors", Seconds(file.cpuSeconds / cores),
       Cell(server, Seconds(server.cpuSeconds / cores)), "");
  auto rate = [](const Outcome& o) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f runs/s", o.wallSeconds > 0 ? o.completed / o.wallSeconds : 0.0);
    return std::string(text);
  };
  line("throughput (completed runs)", rate(file), Cell(server, rate(server)),
       server.ran && file.completed > 0 ? "server " + Ratio(server.completed / server.wallSeconds,
                                                            file.completed / file.wallSeconds)
                                        : "");
  std::fflush(stdout);
}

constexpr const char* kUsage =
    "Usage: bench_storm [--agents N]... [--keep DIR] [--smoke]\n"
    "  --agents N  agents started at once (repeatable; default 200, then 1000)\n"
    "  --keep DIR  work in DIR (made, must be empty) and keep it: the installed copies,\n"
    "              their databases, CSV trees and debug logs, each agent's output\n"
    "  --smoke     5 agents, for a quick check\n";

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes;
  std::string keep;
  bool smoke = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--agents" && i + 1 < argc) {
      const int n = std::atoi(argv[++i]);
      if (n < 1) Die(std::string("not a number of agents: ") + argv[i]);
      sizes.push_back(n);
    } else if (arg == "--keep" && i + 1 < argc) {
      keep = argv[++i];
    } else if (arg == "--smoke") {
      sizes.push_back(5);
      smoke = true;
    } else {
      std::fputs(kUsage, arg == "--help" || arg == "-h" ? stdout : stderr);
      return arg == "--help" || arg == "-h" ? 0 : 2;
    }
  }
  if (sizes.empty()) sizes = {200, 1000};
  // Stopped by hand: the server is stopped on the way out (the agents get the signal themselves).
  for (int signal : {SIGINT, SIGTERM}) std::signal(signal, [](int) { std::exit(130); });
  if (::geteuid() != 0) {
    std::fprintf(stderr, "bench_storm: run it as root: each agent gets a computer name of its own in a UTS namespace\n");
    return 77;  // skipped, for ctest
  }
  if (!fs::exists(DistFolder() / "TrevloInventory")) Die("no installed folder at " + DistFolder().string());
  const int most = *std::max_element(sizes.begin(), sizes.end());

  fs::path work;
  if (!keep.empty()) {
    work = fs::absolute(keep);
    fs::create_directories(work);
    if (!fs::is_empty(work)) Die(work.string() + " is not empty");
  } else {
    char pattern[] = "/tmp/trevlo-storm-XXXXXX";
    if (!::mkdtemp(pattern)) Die("cannot make a work folder in /tmp");
    work = pattern;
  }
  work = fs::canonical(work);
  ::chmod(work.c_str(), 0755);  // the server's user reaches its folder inside

  // The catalog TrevloSetup gives every installation, read from a first copy.
  const fs::path probe = work / "catalog";
  MakeInstallation(probe, true);
  std::vector<std::pair<std::string, long>> catalog;
  bool knowsThisSystem = false;
  const std::string thisSystem = Lower(OsReleaseValue("PRETTY_NAME") + " " + OsReleaseValue("VERSION_ID"));
  for (const auto& row : Store::File((probe / "TrevloInventory.mdb").string())
                             .Query("SELECT Name, Version, Filename, Filesize FROM Apps WHERE CheckForThisApp <> 0 "
                                    "ORDER BY AppID")) {
    if (row[2].empty()) knowsThisSystem = knowsThisSystem || Lower(row[0] + " " + row[1]) == thisSystem;
    else if (Lower(row[2]) != "unknown" && row[2].find('/') == std::string::npos)
      catalog.emplace_back(row[2], row[3].empty() ? 0 : std::stol(row[3]));
  }
  fs::remove_all(probe);
  ScanTree tree = MakeScanTree(work / "tree", catalog);
  // An inventory also records the operating system when the catalog knows it by name and version.
  if (knowsThisSystem) ++tree.catalogued;
  const std::string excluded =
      ExcludeAllBut(tree.root, {(work / "file-").string(), (work / "server-").string(), (work / "pg").string()});

  std::unique_ptr<storm::StormServer> server;
  std::string noServer;
  if (!SetupHasServer(DistFolder())) {
    noServer = "server engine not available";
  } else {
    server = storm::StormServer::Start((work / "pg").string(), most, noServer);
  }
  std::printf("work folder %s%s\n", work.c_str(), keep.empty() ? " (removed at the end)" : "");
  bool whole = true;  // every run completed and no row lost
  for (int agents : sizes) {
    const Outcome file = Storm(work, agents, excluded, tree, nullptr);
    Outcome onServer;
    if (server) onServer = Storm(work, agents, excluded, tree, server.get());
    else onServer.why = noServer;
    Report(agents, tree, file, onServer);
    for (const Outcome* o : {&file, static_cast<const Outcome*>(&onServer)})
      whole = whole && (!o->ran || (o->completed == o->agents && o->lost == 0));
  }
  if (server) server->Stop();
  if (keep.empty()) fs::remove_all(work);
  // The quick form fails when something was lost; a full storm reports it.
  return smoke && !whole ? 1 : 0;
}
