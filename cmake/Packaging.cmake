# Installation rules and the Debian packages made from them by CPack:
#   trevlo-inventory-client          the agent, the tools, the units and the share's settings file (no Qt)
#   trevlo-inventory-client-desktop  the agent's Qt status window and message boxes
#   trevlo-inventory-console         the manager, its language modules, menu entry and icons
# Programs and libraries live together in /usr/lib/trevlo-inventory/ (RPATH
# $ORIGIN, as in build/dist/); /usr/bin holds lower-case links to them.
# "cmake --install build --prefix /usr" installs the same layout by hand.
include(GNUInstallDirs)

set(TREVLO_PACKAGE_MAINTAINER "Trevlo Inventory developers <trevlo-inventory@trevlo.example>"
    CACHE STRING "The Maintainer field of the Debian packages")
set(TREVLO_DEBIAN_RELEASE 1 CACHE STRING "The Debian revision of the packages")

set(trevlo_programs_dir lib/trevlo-inventory)
set(trevlo_packaging ${PROJECT_SOURCE_DIR}/packaging)
set(trevlo_staging ${CMAKE_BINARY_DIR}/packaging)
set(trevlo_deb_version "${PROJECT_VERSION}-${TREVLO_DEBIAN_RELEASE}")

# Package name by component.
set(trevlo_package_client trevlo-inventory-client)
set(trevlo_package_desktop trevlo-inventory-client-desktop)
set(trevlo_package_console trevlo-inventory-console)

# trevlo_install_programs(COMPONENT targets...): the targets that exist, into the programs folder.
function(trevlo_install_programs component)
  foreach(target IN LISTS ARGN)
    if(TARGET ${target})
      install(TARGETS ${target}
        RUNTIME DESTINATION ${trevlo_programs_dir} COMPONENT ${component}
        LIBRARY DESTINATION ${trevlo_programs_dir} COMPONENT ${component})
    endif()
  endforeach()
endfunction()

# trevlo_command_links(COMPONENT command=Program...): relative links in bin/, made
# here and installed as links.
function(trevlo_command_links component)
  set(links_dir ${trevlo_staging}/${component}/bin)
  file(MAKE_DIRECTORY ${links_dir})
  set(links "")
  foreach(pair IN LISTS ARGN)
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 command)
    list(GET pair 1 program)
    file(CREATE_LINK "../${trevlo_programs_dir}/${program}" ${links_dir}/${command} SYMBOLIC)
    list(APPEND links ${links_dir}/${command})
  endforeach()
  install(FILES ${links} DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${component})
endfunction()

# trevlo_install_configured(COMPONENT file destination name [PROGRAM]): a file of
# packaging/ with the installation's paths filled in at install time
# (cmake/InstallConfigured.cmake); "@ETC@" in destination is the settings folder.
function(trevlo_install_configured component file destination name)
  set(type FILE)
  if(ARGN STREQUAL "PROGRAM")
    set(type PROGRAM)
  endif()
  install(CODE "
    set(TREVLO_TEMPLATE \"${trevlo_packaging}/${file}\")
    set(TREVLO_DESTINATION \"${destination}\")
    set(TREVLO_NAME \"${name}\")
    set(TREVLO_TYPE ${type})
    set(TREVLO_WORK \"${trevlo_staging}/${component}/configured\")
    include(\"${PROJECT_SOURCE_DIR}/cmake/InstallConfigured.cmake\")"
    COMPONENT ${component})
endfunction()

# trevlo_package_docs(COMPONENT): copyright and changelog.Debian.gz in
# share/doc/<package>/, as every Debian package has them.
string(TIMESTAMP trevlo_changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${trevlo_packaging}/changelog.Debian.in ${trevlo_staging}/changelog.Debian @ONLY)
function(trevlo_package_docs component)
  set(package ${trevlo_package_${component}})
  set(changelog ${trevlo_staging}/${component}/changelog.Debian.gz)
  file(MAKE_DIRECTORY ${trevlo_staging}/${component})
  execute_process(COMMAND gzip -9 -n -c ${trevlo_staging}/changelog.Debian
                  OUTPUT_FILE ${changelog} COMMAND_ERROR_IS_FATAL ANY)
  install(FILES ${trevlo_packaging}/copyright ${changelog} ${ARGN}
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
endfunction()

# trevlo_man_pages(COMPONENT command=Program...): the pages made in build/man/
# for these programs (named after the program or the command), compressed
# under the command's name. A page that was not made is left out.
function(trevlo_man_pages component)
  install(CODE "
    set(TREVLO_MAN_SOURCE \"${CMAKE_BINARY_DIR}/man\")
    set(TREVLO_MAN_WORK \"${trevlo_staging}/${component}/man\")
    set(TREVLO_MAN_PROGRAMS \"${ARGN}\")
    include(\"${PROJECT_SOURCE_DIR}/cmake/InstallManPages.cmake\")"
    COMPONENT ${component})
endfunction()

# The client: the agent and the tools, no Qt.
set(trevlo_client_commands
  trevlo-inventory=TrevloInventory
  trevlo-inventory-setup=TrevloSetup
  trevlo-inventory-ingestor=Ingestor
  trevlo-inventory-hostinfo=HostInfo
  trevlo-inventory-smbview=Smbview)
set(TREVLO_CLIENT_TARGETS TrevloInventory HostFacts HostInfo Smbview Ingestor TrevloSetup)
if(TARGET TrevloFirmware)
  list(APPEND TREVLO_CLIENT_TARGETS TrevloFirmware)
endif()
trevlo_install_programs(client ${TREVLO_CLIENT_TARGETS})
trevlo_install_configured(client trevlo-inventory-logon.in ${trevlo_programs_dir} trevlo-inventory-logon PROGRAM)
trevlo_command_links(client ${trevlo_client_commands})
trevlo_man_pages(client ${trevlo_client_commands} trevlo-inventory-firmware=TrevloFirmware)
trevlo_install_configured(client agent.conf @ETC@/trevlo-inventory agent.conf)
trevlo_install_configured(client trevlo-inventory-autostart.desktop.in @ETC@/xdg/autostart trevlo-inventory.desktop)
trevlo_install_configured(client trevlo-inventory.service.in lib/systemd/user trevlo-inventory.service)
if(EXISTS ${trevlo_packaging}/trevlo-inventory-firmware.service)
  install(FILES ${trevlo_packaging}/trevlo-inventory-firmware.service DESTINATION lib/systemd/system
          COMPONENT client)
endif()
trevlo_package_docs(client ${trevlo_packaging}/README.Debian)

# The agent's desktop window, apart so that the client needs no Qt.
if(TARGET TrevloAgentUi)
  trevlo_install_programs(desktop TrevloAgentUi)
  trevlo_package_docs(desktop)
endif()

# The console: the manager, its language modules, its menu entry and icons.
if(TARGET TrevloInventoryManager)
  trevlo_install_programs(console TrevloInventoryManager TrevloLangENG TrevloLangFRA TrevloLangESP)
  trevlo_install_configured(console trevlo-inventory-manager-launch.in ${trevlo_programs_dir}
                            trevlo-inventory-manager-launch PROGRAM)
  trevlo_command_links(console "trevlo-inventory-manager=Trevlo Inventory Manager")
  trevlo_man_pages(console "trevlo-inventory-manager=TrevloInventoryManager")
  trevlo_install_configured(console trevlo-inventory-manager.desktop.in ${CMAKE_INSTALL_DATAROOTDIR}/applications
                            trevlo-inventory-manager.desktop)
  install(DIRECTORY ${trevlo_packaging}/icons/hicolor
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons COMPONENT console)
  trevlo_package_docs(console)
endif()

# CPack: one Debian package per component.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trevlo-inventory)
set(CPACK_PACKAGE_VENDOR "Trevlo Inventory developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${TREVLO_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL client)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${TREVLO_DEBIAN_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SOURCE trevlo-inventory)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TREVLO_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION admin)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libHostFacts.so comes with the client: the console's programs find it there.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${TREVLO_DIST_DIR})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_CLIENT_PACKAGE_NAME ${trevlo_package_client})
set(CPACK_DEBIAN_CLIENT_DESCRIPTION "network inventory agent and tools of Trevlo Inventory
The agent runs at every logon and records on a shared folder, the share,
what the computer is and holds: operating system, processor, memory,
drives, network and display adapters, printers, BIOS and the software of
the share's catalog. The share holds an SQLite database or a tree of CSV
files; it is prepared once with trevlo-inventory-setup.
.
This package holds the agent, the setup, CSV import, host facts and SMBIOS
dump tools, a systemd user unit and a desktop autostart entry that start
the agent at logon, and /etc/trevlo-inventory/agent.conf that names the
share. It needs no graphical libraries.")
# The package's files under /etc are the administrator's to change.
file(CONFIGURE OUTPUT ${trevlo_staging}/client/conffiles CONTENT
     "/etc/trevlo-inventory/agent.conf\n/etc/xdg/autostart/trevlo-inventory.desktop\n")
set(CPACK_DEBIAN_CLIENT_PACKAGE_CONTROL_EXTRA ${trevlo_staging}/client/conffiles)

if(TARGET TrevloAgentUi)
  list(APPEND CPACK_COMPONENTS_ALL desktop)
  set(CPACK_DEBIAN_DESKTOP_PACKAGE_NAME ${trevlo_package_desktop})
  # Qt's window-system plugins are only a Recommends of Qt's libraries, and
  # without them no window opens.
  set(CPACK_DEBIAN_DESKTOP_PACKAGE_DEPENDS "${trevlo_package_client} (= ${trevlo_deb_version}), qt6-qpa-plugins")
  set(CPACK_DEBIAN_DESKTOP_PACKAGE_ENHANCES ${trevlo_package_client})
  set(CPACK_DEBIAN_DESKTOP_DESCRIPTION "desktop status window of the Trevlo Inventory agent
With this package the inventory agent shows its progress in a small window
and its errors in message boxes when it runs on a desktop; without it the
agent writes them to standard error. It uses Qt 6.")
  set(CPACK_DEBIAN_CLIENT_PACKAGE_SUGGESTS ${trevlo_package_desktop})
endif()

if(TARGET TrevloInventoryManager)
  list(APPEND CPACK_COMPONENTS_ALL console)
  set(CPACK_DEBIAN_CONSOLE_PACKAGE_NAME ${trevlo_package_console})
  set(CPACK_DEBIAN_CONSOLE_PACKAGE_DEPENDS "${trevlo_package_client} (= ${trevlo_deb_version}), qt6-qpa-plugins")
  # Qt's own buttons and dialogs in the French and Spanish modules' language.
  set(CPACK_DEBIAN_CONSOLE_PACKAGE_RECOMMENDS qt6-translations-l10n)
  set(CPACK_DEBIAN_CONSOLE_DESCRIPTION "administrator's console of Trevlo Inventory
The manager shows the inventory that the agents recorded on the share:
the computers as a network map or a list with their drives, adapters,
printers, software and logons, the software catalog, licences and their
compliance, access logs, settings and operators. It prints every list and
imports and exports the agents' CSV results and other inventory
databases. Its texts come in English, French and Spanish. It uses Qt 6.")
endif()

include(CPack)
