# Fails when a C++ file of the source tree differs from .clang-format (run by ctest:
# cmake -DSOURCE=<dir> -DCLANG_FORMAT=<program> -P CheckFormat.cmake). Generated and build
# directories are not looked at.
set(dirs activities app bench bridge engine host plugins screens state tests tools)
set(files)
foreach(dir ${dirs})
  file(GLOB_RECURSE found ${SOURCE}/${dir}/*.cpp ${SOURCE}/${dir}/*.h)
  list(APPEND files ${found})
endforeach()
list(LENGTH files checked)
execute_process(COMMAND ${CLANG_FORMAT} --dry-run -Werror ${files}
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE report)
if(NOT rc EQUAL 0)
  # One line a file: clang-format names each place "FILE:LINE:COLUMN: error: ...".
  string(REGEX MATCHALL "[^\n:]+:[0-9]+:[0-9]+: error" places "${report}")
  set(bad)
  foreach(place ${places})
    string(REGEX REPLACE ":[0-9]+:[0-9]+: error$" "" f "${place}")
    file(RELATIVE_PATH rel ${SOURCE} ${f})
    list(APPEND bad ${rel})
  endforeach()
  list(REMOVE_DUPLICATES bad)
  list(JOIN bad "\n  " lines)
  message(FATAL_ERROR "these files differ from .clang-format (clang-format -i FILE):\n  ${lines}")
endif()
message(STATUS "${checked} files match .clang-format")
