# Manual pages made at build time by help2man from the built programs' own
# --help and --version, into ${CMAKE_BINARY_DIR}/man/. Every page is added to
# the list TREVLO_MAN_PAGES of the calling directory, and has a target of its
# own, man-<name>; the target man_pages builds them all.
find_program(TREVLO_HELP2MAN help2man REQUIRED)
set(TREVLO_MAN_DIR ${CMAKE_BINARY_DIR}/man)
set(TREVLO_MAN_PAGES "")
set(TREVLO_MAN_PAGE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/ManPage.cmake)
add_custom_target(man_pages ALL)

# trevlo_man_page(target [NAME name] [SECTION n] [DESCRIPTION text]
#                 [INCLUDE file] [VERSION version])
#   NAME         the page's name (default: the program's file name)
#   SECTION      the manual section (default 1)
#   DESCRIPTION  the one line of the NAME section
#   INCLUDE      help2man material to add or replace (e.g. [SYNOPSIS])
#   VERSION      for a program that does not answer --version
function(trevlo_man_page target)
  cmake_parse_arguments(PARSE_ARGV 1 M "" "NAME;SECTION;DESCRIPTION;INCLUDE;VERSION" "")
  if(NOT M_NAME)
    get_target_property(M_NAME ${target} OUTPUT_NAME)
    if(NOT M_NAME)
      set(M_NAME ${target})
    endif()
  endif()
  if(M_NAME MATCHES "[ /]")
    message(FATAL_ERROR "trevlo_man_page(${target}): the page name \"${M_NAME}\" holds a blank or a slash; give NAME")
  endif()
  if(NOT M_SECTION)
    set(M_SECTION 1)
  endif()
  if(M_INCLUDE)
    get_filename_component(M_INCLUDE ${M_INCLUDE} ABSOLUTE)
  endif()
  set(page ${TREVLO_MAN_DIR}/${M_NAME}.${M_SECTION})
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND}
      -DHELP2MAN=${TREVLO_HELP2MAN}
      -DPROGRAM=$<TARGET_FILE:${target}>
      -DNAME=${M_NAME}
      -DSECTION=${M_SECTION}
      -DDESCRIPTION=${M_DESCRIPTION}
      -DINCLUDE=${M_INCLUDE}
      -DVERSION=${M_VERSION}
      -DOUTPUT=${page}
      -P ${TREVLO_MAN_PAGE_SCRIPT}
    DEPENDS ${target} ${TREVLO_MAN_PAGE_SCRIPT} ${M_INCLUDE}
    COMMENT "Manual page ${M_NAME}(${M_SECTION})"
    VERBATIM)
  add_custom_target(man-${M_NAME} DEPENDS ${page})
  add_dependencies(man_pages man-${M_NAME})
  set(TREVLO_MAN_PAGES ${TREVLO_MAN_PAGES} ${page} PARENT_SCOPE)
endfunction()
