# Run by "cmake --install" (and so by CPack): the manual pages made in
# TREVLO_MAN_SOURCE for the programs of TREVLO_MAN_PROGRAMS (command=Program
# pairs), found under the program's or the command's name with a section
# suffix, installed compressed under the command's name. Pages that were not
# made are left out.
# One work folder per installation, for installations into two prefixes at once.
string(SHA1 work "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(TREVLO_MAN_WORK ${TREVLO_MAN_WORK}/${work})
foreach(pair IN LISTS TREVLO_MAN_PROGRAMS)
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 command)
  list(GET pair 1 program)
  file(GLOB pages "${TREVLO_MAN_SOURCE}/${program}.[1-9]" "${TREVLO_MAN_SOURCE}/${command}.[1-9]")
  foreach(page IN LISTS pages)
    string(REGEX REPLACE "^.*\\.([1-9])$" "\\1" section "${page}")
    set(compressed ${TREVLO_MAN_WORK}/${command}.${section}.gz)
    file(MAKE_DIRECTORY ${TREVLO_MAN_WORK})
    execute_process(COMMAND gzip -9 -n -c ${page} OUTPUT_FILE ${compressed} COMMAND_ERROR_IS_FATAL ANY)
    file(INSTALL DESTINATION ${CMAKE_INSTALL_PREFIX}/share/man/man${section} TYPE FILE FILES ${compressed})
  endforeach()
endforeach()
