// The host facts library on a running Windows system: memory figures in 64
// bits, the clock measurement, and the version rules across the Windows
// versions Wine can report.
#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <sstream>

#include "hostfacts/HostFacts.h"
#include "tests/win32/RunProgram.h"

namespace trevlo {
namespace {

// 640 * 1024 bytes, which the tests expect on top of the system's own figures.
constexpr uint64_t kConventional = 655360;

// Stands in for the system's memory status, so that the expected sums do not depend on the
// computer.
class CFixedMemory final : public IMemoryStatus {
 public:
  CMemoryStatus Get() override {
    CMemoryStatus status;
    status.totalPhys = 24ull << 30;  // 24 GiB: more than 32 bits hold
    status.availPhys = 20ull << 30;
    status.totalPageFile = 6ull << 30;
    status.availPageFile = 5ull << 30;
    status.totalVirtual = 128ull << 40;
    status.availVirtual = 127ull << 40;
    return status;
  }
};

TEST(Win32Memory, FiguresAboveFourGibibytesAreKept) {
  CFixedMemory fixed;
  const MemoryInfo memory(fixed);
  // 24 GiB is 25769803776, so 25770459136 is expected.
  EXPECT_EQ(memory.getTotalRAM(), (24ull << 30) + kConventional);
  EXPECT_EQ(memory.getAvailRAM(), (20ull << 30) + kConventional);
  // Both figures are multiples of 4 GiB and would be 0 if cut to 32 bits. They would then be
  // equal, and this comparison would fail.
  EXPECT_LT(memory.getAvailRAM(), memory.getTotalRAM());
  EXPECT_EQ(memory.getTotalVirtual(), (128ull << 40) + kConventional);
}

TEST(Win32Memory, LiveFiguresAreTheSystemsMemoryStatus) {
  MEMORYSTATUSEX status{};
  // GlobalMemoryStatusEx fails unless the size is set before the call.
  status.dwLength = sizeof status;
  ASSERT_TRUE(::GlobalMemoryStatusEx(&status));
  const MemoryInfo memory;
  EXPECT_EQ(memory.getTotalRAM(), status.ullTotalPhys + kConventional);
  EXPECT_EQ(memory.getTotalVirtual(), status.ullTotalVirtual + kConventional);
  // Available memory changes between the two readings, so it is only held against the total.
  EXPECT_LE(memory.getAvailRAM(), memory.getTotalRAM());
}

TEST(Win32Clock, TheFrequencyMeasurementEnds) {
  HostFacts facts;
  // The largest value an unsigned long holds on Windows must not come out as the frequency.
  EXPECT_NE(facts.getCpuFrequency(), 4294967295ul);
  EXPECT_GT(facts.getCpuFrequency(), 0ul);
}

// "name: value" lines of HostInfo.
std::map<std::string, std::string> HostInfoLines() {
  // The quotes keep a folder with spaces in one piece. When HostInfo cannot start, the map is
  // empty.
  const auto run = testing::RunProgram("\"" + testing::DistFolder() + "HostInfo.exe\"");
  std::map<std::string, std::string> lines;
  if (!run) return lines;
  std::istringstream in(run->output);
  for (std::string line; std::getline(in, line);) {
    // getline cuts at the newline only, so the carriage return of a Windows line end would stay in
    // the value.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The first ": " divides the line, so a value may contain another one. Lines without it are
    // skipped.
    if (const size_t colon = line.find(": "); colon != std::string::npos)
      lines[line.substr(0, colon)] = line.substr(colon + 2);
  }
  return lines;
}

// True only when winecfg started and ended with exit code 0.
bool SetWineVersion(const std::string& version) {
  const auto run = testing::RunProgram("winecfg.exe -v " + version);
  return run && run->exitCode == 0;
}

// The Windows version the prefix reports now, as winecfg names it.
std::string CurrentWineVersion(const std::map<std::string, std::string>& lines) {
  // Version numbers are shared by a desktop and a server system, so isServer decides: 6.1 is
  // win2008r2 with "1" and win7 otherwise. Missing lines or an unlisted version give win7.
  const std::string version = lines.count("getOSVersion") ? lines.at("getOSVersion") : "";
  const bool server = lines.count("isServer") && lines.at("isServer") == "1";
  if (version == "10.0") return "win10";
  if (version == "6.3") return "win81";
  if (version == "6.2") return "win8";
  if (version == "6.1") return server ? "win2008r2" : "win7";
  if (version == "6.0") return server ? "win2008" : "vista";
  if (version == "5.2") return server ? "win2003" : "winxp64";
  return "win7";
}

// The rules of the NT family on what Wine answers for each version it can
// report (the 9x family and NT before 5.2 are not reported to 64-bit programs).
TEST(Win32VersionRules, EachVersionWineReports) {
  // The wine field is the name handed to winecfg; the others are the exact texts HostInfo must
  // print. The comment keeps the space after the build number even without a service pack, as in
  // "build 9200 ".
  struct Case {
    const char* wine;
    const char* name;
    const char* version;
    const char* comment;
    const char* server;
  } cases[] = {
      {"winxp64", "N/A Professional", "5.2", "build 3790 Service Pack 2", "0"},
      {"win2003", "Windows 2003 Server", "5.2", "build 3790 Service Pack 2 (Stand Alone Server)", "1"},
      {"vista", "N/A Professional", "6.0", "build 6002 Service Pack 2", "0"},
      {"win2008", "N/A Server", "6.0", "build 6002 Service Pack 2 (Stand Alone Server)", "1"},
      {"win7", "N/A Professional", "6.1", "build 7601 Service Pack 1", "0"},
      {"win2008r2", "Windows 2003 Server", "6.1", "build 7601 Service Pack 1 (Stand Alone Server)", "1"},
      {"win8", "N/A Professional", "6.2", "build 9200 ", "0"},
      {"win81", "N/A Professional", "6.3", "build 9600 ", "0"},
      {"win10", "N/A Professional", "10.0", "build 18362 ", "0"},
  };
  // Read before the loop changes the version, so that the last step can set it again.
  const std::string before = CurrentWineVersion(HostInfoLines());
  for (const Case& c : cases) {
    ASSERT_TRUE(SetWineVersion(c.wine)) << c.wine;
    // A new HostInfo process is run after each change, to report the version just set. The map is
    // not const because the lookups use operator[], which gives an empty text for a missing line
    // and so a failed comparison that names the version.
    auto lines = HostInfoLines();
    EXPECT_EQ(lines["getOSName"], c.name) << c.wine;
    EXPECT_EQ(lines["getOSVersion"], c.version) << c.wine;
    EXPECT_EQ(lines["getOSComment"], c.comment) << c.wine;
    EXPECT_EQ(lines["isServer"], c.server) << c.wine;
  }
  SetWineVersion(before);
}

}  // namespace
}  // namespace trevlo
