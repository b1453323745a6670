# Run by "cmake --install" (and so by CPack): installs one file of packaging/
# with the paths of this installation filled in, since the units and the
# menu entries name the programs folder and the settings file by full path.
#   TREVLO_TEMPLATE     the file, its @TREVLO_...@ words replaced
#   TREVLO_DESTINATION  its folder, relative to the prefix; "@ETC@" stands for
#                       /etc under the /usr prefix, else PREFIX/etc
#   TREVLO_NAME         the installed file's name
#   TREVLO_TYPE         FILE or PROGRAM
#   TREVLO_WORK         a build folder for the filled-in copy
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(TREVLO_ETC_DIR /etc)
else()
  set(TREVLO_ETC_DIR ${CMAKE_INSTALL_PREFIX}/etc)
endif()
set(TREVLO_PROGRAMS_DIR ${CMAKE_INSTALL_PREFIX}/lib/trevlo-inventory)
set(TREVLO_CONF ${TREVLO_ETC_DIR}/trevlo-inventory/agent.conf)
set(TREVLO_CLIENT_DOC_DIR ${CMAKE_INSTALL_PREFIX}/share/doc/trevlo-inventory-client)

string(REPLACE "@ETC@" "${TREVLO_ETC_DIR}" destination "${TREVLO_DESTINATION}")
if(NOT IS_ABSOLUTE "${destination}")
  set(destination ${CMAKE_INSTALL_PREFIX}/${destination})
endif()
# One work folder per destination: installations into two prefixes at once
# each install their own copy.
string(SHA1 work "$ENV{DESTDIR}${destination}")
set(work ${TREVLO_WORK}/${work})
configure_file(${TREVLO_TEMPLATE} ${work}/${TREVLO_NAME} @ONLY)
file(INSTALL DESTINATION ${destination} TYPE ${TREVLO_TYPE} FILES ${work}/${TREVLO_NAME})
