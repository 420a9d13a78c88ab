# The installed manual page renders with man -l and no warning, and names every option that
# "frostella --help" lists.
#   cmake -DMAN=<man> -DPAGE=<frostella.6> -DGAME=<frostella> -P ManualPage.cmake
foreach(var MAN PAGE GAME)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "ManualPage.cmake needs -D${var}=...")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E env MANWIDTH=100
                        ${MAN} -l --warnings ${PAGE}
                RESULT_VARIABLE rc OUTPUT_VARIABLE page ERROR_VARIABLE warnings)
if(NOT rc EQUAL 0 OR NOT warnings STREQUAL "" OR NOT page MATCHES "frostella - winter-holiday")
  message(FATAL_ERROR "man -l ${PAGE} gave (${rc}):\n${warnings}\n${page}")
endif()
execute_process(COMMAND ${GAME} --help RESULT_VARIABLE rc OUTPUT_VARIABLE usage)
string(REGEX MATCHALL "--[a-z][a-z-]*" options "${usage}")
list(REMOVE_DUPLICATES options)
foreach(option ${options})
  string(FIND "${page}" "${option}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the manual page lacks ${option}, which --help lists")
  endif()
endforeach()
list(LENGTH options count)
message(STATUS "the manual page renders and names all ${count} options")
