# The network probe: its walk over a scripted agent, the Linux MIB-II agent
# over a fixture tree and live, and the comparison with a real snmpd.
trevlo_test(network_probe_tests NetworkProbeTest.cpp NetworkProbeMib2Test.cpp)
target_link_libraries(network_probe_tests PRIVATE trevlo_agent_linux)

# Starts its own snmpd on the loopback; skips when snmpd or snmpwalk is missing.
trevlo_test(network_probe_snmpd_tests NetworkProbeSnmpdTest.cpp)
target_link_libraries(network_probe_snmpd_tests PRIVATE trevlo_test_support)
target_link_libraries(network_probe_snmpd_tests PRIVATE trevlo_agent_linux)
