# The display adapter and printer probes: registry layouts over exports, the
# Linux sources over fixture trees and fakes, libpci and libcups live, and a
# private CUPS scheduler.
trevlo_test(display_printer_tests
  DisplayDrmTest.cpp
  DisplayRegistryTest.cpp
  PrinterCupsServerTest.cpp
  PrinterCupsTest.cpp
  PrinterRegistryTest.cpp)
target_link_libraries(display_printer_tests PRIVATE trevlo_test_support)
target_link_libraries(display_printer_tests PRIVATE trevlo_agent_linux trevlo_agent_windows trevlo_platform_testing)
