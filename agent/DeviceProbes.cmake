# The display adapter and printer probes: the registry layouts of the Windows
# families, and Linux's DRM devices (names through libpci) and CUPS queues.
target_sources(trevlo_agent PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DisplayProbe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrinterProbe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/linux/CupsPrinterDestinations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/linux/CupsPrinters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/linux/DisplayPciNames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/linux/DrmDisplayAdapters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/windows/DisplayPrinterValues.cpp
  ${CMAKE_CURRENT_LIST_DIR}/windows/DisplayRegistry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/windows/PrinterRegistry.cpp)

find_package(Cups REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBPCI REQUIRED IMPORTED_TARGET libpci)
target_link_libraries(trevlo_agent PUBLIC Cups::Cups PkgConfig::LIBPCI)
