# One manual page: help2man over a built program (cmake -P, from ManPages.cmake).
# In: HELP2MAN, PROGRAM, NAME, SECTION, DESCRIPTION, INCLUDE, VERSION, OUTPUT.
get_filename_component(folder ${OUTPUT} DIRECTORY)
set(links ${folder}/.programs)
file(MAKE_DIRECTORY ${links})
# help2man starts "PROGRAM --help" through the shell: a link named after the
# page, started from its own folder, keeps blanks of paths out of that line.
file(REMOVE ${links}/${NAME})
file(CREATE_LINK ${PROGRAM} ${links}/${NAME} SYMBOLIC)

if(NOT VERSION)
  execute_process(COMMAND ${PROGRAM} --version
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0 OR NOT out MATCHES "^[^\n]* ([0-9][^ \n]*)\n")
    message(FATAL_ERROR "${PROGRAM} --version gave no version (exit ${result}): ${out}${err}")
  endif()
  set(VERSION ${CMAKE_MATCH_1})
endif()

# The version line is given as "<page name> <version>", so that the page's
# title is its name also for a program whose file name holds blanks.
set(arguments --no-info "--section=${SECTION}" "--version-string=${NAME} ${VERSION}"
              "--source=Trevlo Inventory ${VERSION}" "--manual=Trevlo Inventory" "--output=${OUTPUT}.new")
if(DESCRIPTION)
  list(APPEND arguments "--name=${DESCRIPTION}")
endif()
if(INCLUDE)
  list(APPEND arguments "--include=${INCLUDE}")
endif()
execute_process(COMMAND ${HELP2MAN} ${arguments} ./${NAME}
                WORKING_DIRECTORY ${links}
                RESULT_VARIABLE result ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  file(REMOVE ${OUTPUT}.new)
  message(FATAL_ERROR "help2man failed for ${PROGRAM}: ${err}")
endif()
file(RENAME ${OUTPUT}.new ${OUTPUT})
