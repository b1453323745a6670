// The agent program on a system made for it: a host name of its own (unshare
// --uts), a network of its own (unshare -n), a store on a small file system
// that is full (unshare -m), and a file of the store held by another process.
// Each test runs the real program in a fresh copy of the installed folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/System.h"
#include "platform/TextFile.h"
#include "platform/linux/System.h"
#include "tests/support/CsvFields.h"
#include "tests/support/FileHeldElsewhere.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TableFolders.h"
#include "tests/support/TempFolder.h"

namespace trevlo {
namespace {

namespace fs = std::filesystem;
using test::Exists;
using test::ReadBytes;
using test::WriteBytes;

using test::kTableFolders;

// Every folder is excluded from the software scan (the runs stay quick), an
// inventory at every start.
constexpr const char* kConfig = "Error;1;\r\nExcludeFolder;1;/\r\nFrequency;0;\r\nVisible;0;\r\nCheckIP;1;\r\n";

class AgentPrivateSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* file : {"TrevloInventory", "libHostFacts.so"})
      fs::copy_file(std::string(TREVLO_DIST_DIR) + file, dir / file);
    for (const char* folder : kTableFolders) fs::create_directory(dir / folder);
    WriteBytes(dir / "Config.csv", kConfig);
    WriteBytes(dir / "Apps.csv", "1;Unknown;;Unknown;0\r\n");
  }
  static std::vector<std::string> Environment() { return {"DISPLAY=", "WAYLAND_DISPLAY=", "LANG=C"}; }
  // The agent, started by a shell script that first sets up what the test
  // needs; the values reach the script as positional parameters.
  test::ProgramResult RunAfter(const std::vector<std::string>& unshare, const std::string& script,
                               const std::vector<std::string>& values, const std::vector<std::string>& arguments) {
    std::vector<std::string> args = unshare;
    args.insert(args.end(), {"/bin/sh", "-c", "set -e\n" + script + "\nexec \"$@\"\n", "sh"});
    args.insert(args.end(), values.begin(), values.end());
    args.push_back(dir / "TrevloInventory");
    args.insert(args.end(), arguments.begin(), arguments.end());
    return test::RunProgram("/usr/bin/unshare", args, Environment(), 60);
  }
  std::string Log(const std::string& computer) { return ReadBytes(dir / (computer + ".log")); }

  test::TempFolder dir;
};

std::string WhyNoNamespaces() {
  if (::geteuid() != 0) return "not root: no namespaces of its own for the agent";
  if (test::RunProgram("/usr/bin/unshare", {"-m", "-u", "-n", "/bin/true"}).exitCode != 0)
    return "no mount, host name and network namespaces here";
  return std::string();
}

// A host name is never meant to start with a dot; the dots hold no label and
// are passed over. A name of dots alone has no label: the agent cannot start.
TEST_F(AgentPrivateSystemTest, LeadingDotsOfTheHostNameArePassedOver) {
  if (const std::string why = WhyNoNamespaces(); !why.empty()) GTEST_SKIP() << why;
  const struct {
    const char* hostName;
    const char* computer;  // nullptr: refused
  } cases[] = {{".wks7.example", "wks7"}, {"..wks8", "wks8"}, {"...", nullptr}, {".", nullptr}};
  const auto filesInTree = [this] {
    size_t count = 0;
    for (const char* folder : kTableFolders)
      count += static_cast<size_t>(std::distance(fs::directory_iterator(dir / folder), fs::directory_iterator()));
    return count;
  };
  for (const auto& c : cases) {
    const size_t filesBefore = filesInTree();
    const auto result = RunAfter({"--uts"}, "printf %s \"$1\" > /proc/sys/kernel/hostname\nshift", {c.hostName},
                                 {"-csv", "-debug"});
    ASSERT_FALSE(result.timedOut) << c.hostName;
    if (!c.computer) {
      EXPECT_EQ(result.exitCode, 1) << c.hostName;
      EXPECT_NE(result.err.find("Error while initializing Trevlo Inventory agent."), std::string::npos)
          << c.hostName << ": " << result.err;
      EXPECT_EQ(filesInTree(), filesBefore) << c.hostName << ": nothing written";
      continue;
    }
    EXPECT_EQ(result.exitCode, 0) << c.hostName << ": " << result.err;
    const std::string hardware = ReadBytes(dir / (std::string("Hardware/") + c.computer + ".csv"));
    EXPECT_TRUE(hardware.starts_with(std::string(c.computer) + ";")) << c.hostName << ": " << hardware;
    EXPECT_NE(Log(c.computer).find("starting DEBUG session for computer <" + std::string(c.computer) + ">"),
              std::string::npos)
        << c.hostName;
  }
}

// A computer whose default route leads through lo has no address of a network:
// the loopback address is not recorded as its primary address.
TEST_F(AgentPrivateSystemTest, ADefaultRouteThroughLoGivesNoLoopbackPrimaryAddress) {
  if (const std::string why = WhyNoNamespaces(); !why.empty()) GTEST_SKIP() << why;
  if (!Exists("/usr/sbin/ip") && !Exists("/sbin/ip")) GTEST_SKIP() << "no ip program (iproute2)";
  // A host name that neither /etc/hosts nor anything else answers; the name
  // server is asked on lo, where none listens, so the answer comes at once.
  WriteBytes(dir / "resolv.conf", "nameserver 127.0.0.1\n");
  const auto result = RunAfter({"-n", "--uts", "-m", "--propagation", "private"},
                               "printf %s trevlo-loopback-only > /proc/sys/kernel/hostname\n"
                               "mount --bind \"$1\" /etc/resolv.conf\nshift\n"
                               "ip link set lo up\nip route add default dev lo",
                               {dir / "resolv.conf"}, {"-csv"});
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  const std::vector<std::string> f = test::CsvFields(ReadBytes(dir / "Hardware/trevlo-loopback-only.csv"));
  ASSERT_EQ(f.size(), 15u);
  EXPECT_EQ(f[9], "N/A") << "IPAddress";
}

// The inventory cannot be written on a full disk: the update stops at the
// first file with the file error and the canceled line, and nothing half
// written stays.
TEST_F(AgentPrivateSystemTest, AFullDiskCancelsTheUpdateWithTheCanceledLine) {
  if (const std::string why = WhyNoNamespaces(); !why.empty()) GTEST_SKIP() << why;
  const std::string store = dir / "store";
  fs::create_directory(store);
  const std::string name = *CLinuxSystem().ComputerName();
  const auto result = RunAfter({"-m", "--propagation", "private"},
                               "store=$1\nshift\n"
                               "mount -t tmpfs -o size=64k tmpfs \"$store\"\n"
                               "for t in Hardware BIOS Results LogicalDrives Network Printers Graphics AccessLogs; do\n"
                               "  mkdir \"$store/$t\"\ndone\n"
                               "printf 'ExcludeFolder;1;/\\r\\nFrequency;0;\\r\\nVisible;0;\\r\\nError;1;\\r\\n"
                               "LogAccess;0;\\r\\n' > \"$store/Config.csv\"\n"
                               "printf '1;Unknown;;Unknown;0\\r\\n' > \"$store/Apps.csv\"\n"
                               "dd if=/dev/zero of=\"$store/filler\" bs=4096 2>/dev/null || true\n"
                               "ls \"$store/Hardware\" > \"$store/../before\"",
                               {store}, {"-csv", "-debug", "--store=" + store + "/"});
  ASSERT_FALSE(result.timedOut);
  ASSERT_TRUE(Exists(dir / "before")) << "the full store was not made: " << result.err;
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_TRUE(Log(name).ends_with("\tUpdate Hardware informations to CSV database...Failed because CSV Exception !\n"
                                  "Computer properties update to CSV database canceled !\n"
                                  "Inventory successfully finished.\nExiting...\n\n\n"))
      << Log(name);
  EXPECT_NE(result.err.find("Error while updating Trevlo Inventory database !"), std::string::npos) << result.err;
}

// Another process holds a file of the store (here an agent's writer of this
// computer's Hardware file, killed or slow): every operation on it meets a
// sharing violation, which is a file error, not a missing file.
TEST_F(AgentPrivateSystemTest, AFileAnotherProcessHoldsIsASharingViolation) {
  const std::string name = *CLinuxSystem().ComputerName();
  const std::string hardware = dir / ("Hardware/" + name + ".csv");
  WriteBytes(hardware, "");
  test::FileHeldElsewhere held(hardware, true);
  ASSERT_TRUE(held.Held());
  const auto result = test::RunProgram(dir / "TrevloInventory", {"-csv", "-debug"}, Environment(), 60);
  held.Release();

  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 1);
  const std::string log = Log(name);
  EXPECT_NE(log.find("\tLoading Last Inventory Date from CSV Database...Failed because CSV Exception ! Using 1900-1-1 "
                     "as Last Inventory Date.\n"),
            std::string::npos)
      << log;
  EXPECT_TRUE(log.ends_with("\tUpdate Hardware informations to CSV database...Failed because CSV Exception !\n"
                            "Computer properties update to CSV database canceled !\n"
                            "Inventory successfully finished.\nExiting...\n\n\n"))
      << log;
  EXPECT_EQ(ReadBytes(hardware), "") << "the held file is left as it was";
  EXPECT_NE(result.err.find("Error while updating Trevlo Inventory database !"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace trevlo
