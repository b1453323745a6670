// The agent's read of dpkg's status file against dpkg-query on the same file:
// best of five each, the ratio printed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "agent/linux/DpkgStatus.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
  using namespace trevlo;
  // With no argument the system's own dpkg status file is read.
  const std::string status = argc > 1 ? argv[1] : "/var/lib/dpkg/status";
  // dpkg-query takes the folder, not the file: /var/lib/dpkg/status gives /var/lib/dpkg. It opens
  // the file called status there, so a path given here must end in that name for both sides to
  // read the same data.
  const std::string admin = status.substr(0, status.rfind('/'));
  double best = 1e9, baseline = 1e9;
  size_t packages = 0, lines = 0;
  for (int run = 0; run < 5; ++run) {
    const auto start = Clock::now();
    std::vector<CInstalledPackage> read;
    CNullDebugLog log;
    CDpkgStatus(status).Read(read, log);
    best = std::min(best, Milliseconds(Clock::now() - start));
    packages = read.size();

    // The single quotes keep the shell from expanding ${Package} and the other fields. The doubled
    // backslash hands dpkg-query a backslash and an n, which it prints as a line end, so each
    // package becomes one line to count.
    const std::string command = "dpkg-query --admindir='" + admin +
                                "' -W -f '${Package} ${Version} ${Installed-Size}\\n' 2>/dev/null";
    // This time includes starting the shell and dpkg-query, while the reader above runs inside
    // this process.
    const auto begin = Clock::now();
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return 1;
    char buffer[1 << 16];
    size_t got, count = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
      for (size_t i = 0; i < got; ++i) count += buffer[i] == '\n';
    ::pclose(pipe);
    baseline = std::min(baseline, Milliseconds(Clock::now() - begin));
    lines = count;
  }
  std::printf("status file %s: %zu packages read in %.2f ms (best of 5)\n", status.c_str(), packages, best);
  std::printf("dpkg-query -W: %zu lines in %.2f ms (best of 5)\n", lines, baseline);
  std::printf("ratio (reader / dpkg-query): %.3f\n", best / baseline);
  return 0;
}
