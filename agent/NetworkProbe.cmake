# The network adapter probe, and the MIB-II agent that stands in for the
# Windows extension agent on Linux.
target_sources(trevlo_agent PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/NetworkProbe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/linux/Mib2Agent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/linux/Mib2Loader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/linux/Mib2Netlink.cpp
  ${CMAKE_CURRENT_LIST_DIR}/linux/Mib2Tables.cpp)
