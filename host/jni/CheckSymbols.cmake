# Run by ctest (tests/CMakeLists.txt): the Android-shaped library carries no desktop backend and
# exports only its JNI entry points, with 16 KB-aligned segments; the desktop binary carries no
# JNI code.
#
#   cmake -DNM=... -DREADELF=... -DLIB=libfrostella.so -DBIN=frostella -P CheckSymbols.cmake
foreach(v NM READELF LIB BIN)
  if(NOT ${v})
    message(FATAL_ERROR "CheckSymbols.cmake needs -D${v}=...")
  endif()
endforeach()

function(symbols out file)
  execute_process(COMMAND ${NM} -C ${ARGN} ${file} OUTPUT_VARIABLE text RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${NM} ${file} failed (${rc})")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(expect_none file text regex what)
  if(text MATCHES "${regex}")
    message(SEND_ERROR "${file} carries ${what}, e.g. ${CMAKE_MATCH_0}")
  endif()
endfunction()

function(expect_some file text regex what)
  if(NOT text MATCHES "${regex}")
    message(SEND_ERROR "${file} lacks ${what} (${regex})")
  endif()
endfunction()

set(desktop "DesktopAdNetwork|DesktopRatingPrompt|DesktopSocialNetwork|DesktopHost|installDesktopPlugins|SdlWindow")
set(jni "JNI_OnLoad|Java_[A-Za-z0-9_]+|host::jni::|_JNIEnv|JavaVM_")

symbols(lib ${LIB})
expect_none(${LIB} "${lib}" "${desktop}" "desktop backends")
expect_some(${LIB} "${lib}" "host::jni::JniHostCalls::callStatic" "the JNI host facility")
expect_some(${LIB} "${lib}" "plugin::Ads::show" "the ad facade")

symbols(exports ${LIB} -D --defined-only)
string(REGEX MATCHALL "[0-9a-f]+ T [^\n]+" functions "${exports}")
list(TRANSFORM functions REPLACE "^[0-9a-f]+ T " "")
list(SORT functions)
set(want "JNI_OnLoad;Java_org_frostella_game_AppActivity_nativeInit")
if(NOT functions STREQUAL want)
  message(SEND_ERROR "${LIB} exports [${functions}], not [${want}]")
endif()

execute_process(COMMAND ${READELF} -lW ${LIB} OUTPUT_VARIABLE segments RESULT_VARIABLE rc)
string(REGEX MATCHALL "LOAD[^\n]+" loads "${segments}")
if(NOT rc EQUAL 0 OR NOT loads)
  message(SEND_ERROR "${READELF} -l ${LIB} shows no LOAD segments")
endif()
foreach(l ${loads})
  string(REGEX MATCH "0x[0-9a-f]+$" align "${l}")
  math(EXPR align "${align}" OUTPUT_FORMAT DECIMAL)
  if(align LESS 16384)
    message(SEND_ERROR "${LIB}: a segment aligned to ${align} bytes, not 16 KB: ${l}")
  endif()
endforeach()

symbols(bin ${BIN})
expect_none(${BIN} "${bin}" "${jni}" "JNI code")
# The binary is the one with the desktop backends: a check of the wrong file would pass above.
expect_some(${BIN} "${bin}" "plugin::DesktopAdNetwork" "the desktop ad network")
