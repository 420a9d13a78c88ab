# Runs the content generator twice into fresh directories, with different numbers of worker
# threads, and fails unless both runs wrote the same files with the same bytes.
#   cmake -DGENERATOR=<frostella_contentgen> -DTEXT=<content/> -DWORK=<scratch dir>
#         -P Deterministic.cmake
# On failure the two runs are left in WORK for a look.
foreach(var GENERATOR TEXT WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "Deterministic.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK})
foreach(run a b)
  if(run STREQUAL "a")
    set(jobs 2)
  else()
    set(jobs 5)
  endif()
  execute_process(
    COMMAND ${GENERATOR} --out ${WORK}/${run}/content --work ${WORK}/${run}/work --text ${TEXT}
            --jobs ${jobs}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "generator run ${run} failed (${rc}):\n${out}${err}")
  endif()
endforeach()

file(GLOB_RECURSE files_a RELATIVE ${WORK}/a/content ${WORK}/a/content/*)
file(GLOB_RECURSE files_b RELATIVE ${WORK}/b/content ${WORK}/b/content/*)
list(SORT files_a)
list(SORT files_b)
if(NOT files_a STREQUAL files_b)
  set(only_a ${files_a})
  set(only_b ${files_b})
  list(REMOVE_ITEM only_a ${files_b})
  list(REMOVE_ITEM only_b ${files_a})
  message(FATAL_ERROR "the runs wrote different files; only in one: ${only_a} / only in the "
                      "other: ${only_b}")
endif()
list(LENGTH files_a count)
if(count EQUAL 0)
  message(FATAL_ERROR "the generator wrote nothing into ${WORK}/a/content")
endif()

set(differ)
foreach(f ${files_a})
  file(SHA256 "${WORK}/a/content/${f}" hash_a)
  file(SHA256 "${WORK}/b/content/${f}" hash_b)
  if(NOT hash_a STREQUAL hash_b)
    list(APPEND differ "${f}")
  endif()
endforeach()
if(differ)
  message(FATAL_ERROR "files that differ between two runs: ${differ}")
endif()
file(REMOVE_RECURSE ${WORK})
message(STATUS "${count} files, identical in both runs")
