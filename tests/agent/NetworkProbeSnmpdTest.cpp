// The Linux MIB-II agent against a real one: Debian's snmpd, started by the
// test on the loopback with a configuration of its own, walked with snmpwalk
// (numeric names, hexadecimal strings, no MIB files). Both must tell the same
// interfaces, types, hardware addresses, states and IP addresses; speeds where
// both know them. Skips when snmpd or snmpwalk is not installed.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <sstream>
#include <thread>

#include "agent/linux/Mib2Agent.h"
#include "agent/linux/Mib2Netlink.h"
#include "platform/TextUtil.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace trevlo {
namespace {

using Ids = std::vector<uint32_t>;
// One table as walked: instance name to the value's text.
using Walk = std::map<Ids, std::string>;

const Ids kIfEntry{1, 3, 6, 1, 2, 1, 2, 2, 1};
const Ids kIpAddrEntry{1, 3, 6, 1, 2, 1, 4, 20, 1};
const Ids kIfXEntry{1, 3, 6, 1, 2, 1, 31, 1, 1, 1};
const Ids kIfHighSpeed{1, 3, 6, 1, 2, 1, 31, 1, 1, 1, 15};

std::string FindProgram(const std::string& name) {
  std::string path = ::getenv("PATH") ? ::getenv("PATH") : "";
  for (const std::string& folder : Split(path + ":/usr/sbin:/sbin:/usr/bin", ':'))
    if (!folder.empty() && ::access((folder + "/" + name).c_str(), X_OK) == 0) return folder + "/" + name;
  return std::string();
}

// A UDP port of the loopback that nobody uses right now.
int FreeUdpPort() {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  ::close(fd);
  return port;
}

// The settings that keep snmpd's and snmpwalk's persistent files in the
// test's folder and read no configuration of the machine.
std::vector<std::string> SnmpSettings(const test::TempFolder& folder) {
  return {"SNMP_PERSISTENT_DIR=" + folder / "persist", "SNMPCONFPATH=" + folder / "conf", "MIBS="};
}

// snmpd in the foreground, answering only on the loopback.
std::vector<std::string> SnmpdArguments(const test::TempFolder& folder, int port) {
  test::WriteBytes(folder / "snmpd.conf", "rocommunity trevlo 127.0.0.1\n");
  return {"-f", "-C", "-c", folder / "snmpd.conf", "-m", "", "-Lf", folder / "snmpd.log",
          "udp:127.0.0.1:" + std::to_string(port)};
}

Ids ParseName(const std::string& text) {
  Ids name;
  for (const std::string& id : Split(text.substr(text.front() == '.' ? 1 : 0), '.'))
    name.push_back(static_cast<uint32_t>(std::stoul(id)));
  return name;
}

// Lines of `snmpwalk -On -Oe -Ox -Oq`: ".1.3.6... value", octet strings as
// "\"6C 6F \"" (long ones go on over several lines), numbers and addresses as they are.
Walk ParseWalk(const std::string& output) {
  Walk walk;
  std::istringstream lines(output);
  std::string line;
  Walk::iterator last = walk.end();
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    if (line.front() != '.') {
      if (last != walk.end()) last->second += " " + line;
      continue;
    }
    const size_t space = line.find(' ');
    if (space == std::string::npos) continue;
    last = walk.insert_or_assign(ParseName(line.substr(0, space)), line.substr(space + 1)).first;
  }
  for (auto& [name, value] : walk) {
    if (value.empty() || value.front() != '"') continue;
    // Hexadecimal bytes: one upper-case text, bytes separated by a space.
    std::string bytes;
    std::istringstream hex(value.substr(1));
    for (std::string byte; hex >> byte;)
      if (byte != "\"") bytes += (bytes.empty() ? "" : " ") + byte.substr(0, 2);
    value = "x" + bytes;
  }
  return walk;
}

std::string Text(const CSnmpValue& value) {
  if (value.type == kAsnOctetString) {
    std::string bytes;
    for (uint8_t b : value.octets) bytes += Format(bytes.empty() ? "%02X" : " %02X", b);
    return "x" + bytes;
  }
  if (value.type == kAsnIpAddress && value.octets.size() == 4)
    return Format("%d.%d.%d.%d", value.octets[0], value.octets[1], value.octets[2], value.octets[3]);
  return std::to_string(value.number);
}

// Our agent's answers to the same walk, by GETNEXT from the subtree's name.
Walk WalkOurs(ISnmpExtensionAgent& agent, const Ids& subtree) {
  Walk walk;
  std::vector<CSnmpVarBind> bindings(1);
  bindings[0].name.ids = subtree;
  int32_t status = 0, index = 0;
  while (agent.Query(kSnmpGetNext, bindings, status, index) && status == kSnmpNoError) {
    const Ids& name = bindings[0].name.ids;
    if (name.size() < subtree.size() || !std::equal(subtree.begin(), subtree.end(), name.begin())) break;
    walk[name] = Text(bindings[0].value);
  }
  return walk;
}

// The instances of one column, by their index.
std::map<Ids, std::string> Column(const Walk& walk, const Ids& entry, uint32_t column) {
  Ids prefix = entry;
  prefix.push_back(column);
  std::map<Ids, std::string> values;
  for (const auto& [name, value] : walk)
    if (name.size() > prefix.size() && std::equal(prefix.begin(), prefix.end(), name.begin()))
      values[Ids(name.begin() + static_cast<long>(prefix.size()), name.end())] = value;
  return values;
}

std::string ToText(const Ids& name) {
  std::string text;
  for (uint32_t id : name) text += (text.empty() ? "" : ".") + std::to_string(id);
  return text;
}

TEST(Mib2SnmpdTest, ServesWhatSnmpdServes) {
  const std::string snmpd = FindProgram("snmpd"), snmpwalk = FindProgram("snmpwalk");
  if (snmpd.empty() || snmpwalk.empty()) GTEST_SKIP() << "snmpd or snmpwalk is not installed";
  test::TempFolder folder;
  const int port = FreeUdpPort();
  ASSERT_NE(port, 0);
  const std::vector<std::string> environment = SnmpSettings(folder);
  test::BackgroundProgram server(snmpd, SnmpdArguments(folder, port), environment);

  const std::string target = "127.0.0.1:" + std::to_string(port);
  const auto walk = [&](const Ids& subtree) {
    return test::RunProgram(snmpwalk,
                            {"-v2c", "-c", "trevlo", "-On", "-Oe", "-Ox", "-Oq", "-m", "", "-t", "1", "-r",
                             "1", target, ToText(subtree)},
                            environment, 30);
  };
  // snmpd takes a moment to open its port.
  test::ProgramResult ifTable;
  for (int attempt = 0; attempt < 30 && server.Running(); ++attempt) {
    ifTable = walk(kIfEntry);
    if (ifTable.exitCode == 0 && !ifTable.out.empty()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  ASSERT_EQ(ifTable.exitCode, 0) << ifTable.err << test::ReadBytes(folder / "snmpd.log");
  const test::ProgramResult ipAddrTable = walk(kIpAddrEntry), ifHighSpeed = walk(kIfHighSpeed);
  ASSERT_EQ(ipAddrTable.exitCode, 0) << ipAddrTable.err;
  ASSERT_EQ(ifHighSpeed.exitCode, 0) << ifHighSpeed.err;
  const Walk theirs = ParseWalk(ifTable.out), theirAddresses = ParseWalk(ipAddrTable.out),
             theirHighSpeed = ParseWalk(ifHighSpeed.out);

  CNetlinkInterfaceAddresses netlink;
  const CLinuxFacts facts("/");
  CMib2Agent agent([&] { return ReadMib2Tables(facts, netlink); });
  agent.Init(0);
  const Walk ours = WalkOurs(agent, kIfEntry), ourAddresses = WalkOurs(agent, kIpAddrEntry),
             ourHighSpeed = WalkOurs(agent, kIfHighSpeed);

  // ifIndex, ifDescr, ifType, ifPhysAddress, ifOperStatus.
  ASSERT_FALSE(Column(theirs, kIfEntry, 1).empty()) << ifTable.out;
  for (uint32_t column : {1, 2, 3, 6, 8})
    EXPECT_EQ(Column(ours, kIfEntry, column), Column(theirs, kIfEntry, column))
        << "ifTable column " << column;
  // ipAdEntAddr, ipAdEntIfIndex, ipAdEntNetMask.
  ASSERT_FALSE(Column(theirAddresses, kIpAddrEntry, 1).empty()) << ipAddrTable.out;
  for (uint32_t column : {1, 2, 3})
    EXPECT_EQ(Column(ourAddresses, kIpAddrEntry, column), Column(theirAddresses, kIpAddrEntry, column))
        << "ipAddrTable column " << column;
  // ifSpeed and ifHighSpeed of the interfaces whose speed both know.
  const auto compareKnown = [](const std::map<Ids, std::string>& a, const std::map<Ids, std::string>& b,
                               const char* what) {
    for (const auto& [index, value] : a) {
      const auto other = b.find(index);
      if (value != "0" && other != b.end() && other->second != "0") {
        EXPECT_EQ(value, other->second) << what << " of interface " << ToText(index);
      }
    }
  };
  compareKnown(Column(ours, kIfEntry, 5), Column(theirs, kIfEntry, 5), "ifSpeed");
  compareKnown(Column(ourHighSpeed, kIfXEntry, 15), Column(theirHighSpeed, kIfXEntry, 15), "ifHighSpeed");
}

}  // namespace
}  // namespace trevlo
