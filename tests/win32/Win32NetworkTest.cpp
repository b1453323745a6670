// The network probe through the MIB-II extension agent that Windows loads by
// name: here the fixture inetmib1.dll beside the test (WINEDLLOVERRIDES=
// inetmib1=n), over the snmp.h bindings and snmpapi.dll's memory.
#include <gtest/gtest.h>

#include "agent/NetworkProbe.h"
#include "agent/win32/SnmpExtensionLoader.h"
#include "platform/DebugLog.h"

namespace trevlo {
namespace {

std::vector<std::string> Fields(const CNetworkAdapter& a) {
  return {a.Description, a.Type, a.TypeMIB, a.Speed, a.HWAddr, a.Status, a.IPAddr, a.IPNetMask};
}

TEST(Win32Network, TheProbeWalksTheExtensionAgentsTables) {
  CWin32SnmpExtensionLoader loader;
  CMemoryDebugLog log;
  CNetworkProbe probe(loader, log);
  CComputer computer;
  probe.Retrieve(computer);
  ASSERT_EQ(computer.Network.size(), 2u) << log.Text();
  EXPECT_EQ(Fields(computer.Network[0]),
            (std::vector<std::string>{"Fixture Gigabit Ethernet", "Ethernet", "ethernetCsmacd", "1 Gb/s",
                                      "00:1B:21:3A:4B:5C", "Up", "10.0.0.7", "255.255.255.0"}));
  EXPECT_EQ(Fields(computer.Network[1]),
            (std::vector<std::string>{"Fixture 10 Gigabit Ethernet", "Ethernet", "ethernetCsmacd", "10 Gb/s",
                                      "00:1B:21:3A:4B:5D", "Down", "192.168.40.9", "255.255.252.0"}));
  EXPECT_NE(log.Text().find("OK.\n"), std::string::npos) << log.Text();
}

}  // namespace
}  // namespace trevlo
