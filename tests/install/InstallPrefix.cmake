# Installs the build into a fresh prefix and plays the installed copy headless (a girl tapped on
# the title, then state and dump). The installed game must take its content from
# <prefix>/share/frostella, which the journal shows, and a broken installed copy must stop it
# with one line naming that directory, so the build tree's content is never used behind the
# player's back. The install strips the binary (--strip, as a package's install does) and brings
# the manual page and the licences.
#   cmake -DBUILD=<build dir> -DWORK=<scratch dir> -DAPP_ID=<id> -DVERSION=<version>
#         -DREADELF=<readelf> -P InstallPrefix.cmake
foreach(var BUILD WORK APP_ID VERSION READELF)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "InstallPrefix.cmake needs -D${var}=...")
  endif()
endforeach()
set(prefix ${WORK}/prefix)
set(game ${prefix}/bin/frostella)
set(content ${prefix}/share/frostella)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --strip --prefix ${prefix}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}${err}")
endif()

set(theme ${prefix}/share/icons/hicolor)
foreach(f ${game} ${content}/main_screen_bg.png ${content}/Backround_snowquill.mp3
          ${prefix}/share/applications/${APP_ID}.desktop
          ${prefix}/share/metainfo/${APP_ID}.metainfo.xml ${theme}/scalable/apps/${APP_ID}.svg
          ${prefix}/share/man/man6/frostella.6 ${prefix}/share/doc/frostella/LICENSE
          ${content}/text/glyphs.png ${content}/text/OFL.txt)
  if(NOT EXISTS ${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
execute_process(COMMAND ${READELF} -S -W ${game} RESULT_VARIABLE rc OUTPUT_VARIABLE sections)
if(NOT rc EQUAL 0 OR sections MATCHES "\\.symtab|\\.debug_")
  message(FATAL_ERROR "the installed binary is not stripped (${rc}):\n${sections}")
endif()
# A PNG's width and height are the big-endian words at bytes 16 and 20.
foreach(size 48 128 256)
  set(icon ${theme}/${size}x${size}/apps/${APP_ID}.png)
  if(NOT EXISTS ${icon})
    message(FATAL_ERROR "not installed: ${icon}")
  endif()
  file(READ ${icon} head OFFSET 16 LIMIT 8 HEX)
  math(EXPR side "${size}" OUTPUT_FORMAT HEXADECIMAL)
  string(SUBSTRING "${side}" 2 -1 side)
  string(LENGTH "${side}" n)
  while(n LESS 8)
    string(PREPEND side "0")
    math(EXPR n "${n} + 1")
  endwhile()
  if(NOT head STREQUAL "${side}${side}")
    message(FATAL_ERROR "${icon} is not ${size} x ${size} (IHDR ${head})")
  endif()
endforeach()

file(READ ${prefix}/share/applications/${APP_ID}.desktop entry)
foreach(line "Exec=${game}" "Icon=${APP_ID}" "StartupWMClass=${APP_ID}" "Categories=Game;KidsGame;")
  string(FIND "${entry}" "\n${line}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the desktop entry lacks the line ${line}:\n${entry}")
  endif()
endforeach()
file(READ ${prefix}/share/metainfo/${APP_ID}.metainfo.xml meta)
foreach(text "<id>${APP_ID}</id>" "<launchable type=\"desktop-id\">${APP_ID}.desktop</launchable>"
             "<content_attribute id=\"money-advertising\">" "<release version=\"${VERSION}\""
             "<project_license>MIT AND OFL-1.1-RFN</project_license>"
             "<metadata_license>CC0-1.0</metadata_license>" "<screenshot type=\"default\">")
  string(FIND "${meta}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the metainfo lacks ${text}")
  endif()
endforeach()

execute_process(COMMAND ${game} --version RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "frostella ${VERSION}\n")
  message(FATAL_ERROR "--version gave (${rc}) '${out}'")
endif()

file(WRITE ${WORK}/script.txt "wait 4.5\ntap 386 300\nwait 3\nstate\ndump\n")
set(run ${game} --headless --no-render --data-dir ${WORK}/data --journal ${WORK}/journal.txt
        --script ${WORK}/script.txt)
execute_process(COMMAND ${run} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed game failed (${rc}):\n${err}")
endif()
string(FIND "${out}" "\n" end_of_state)
string(SUBSTRING "${out}" 0 ${end_of_state} state)
math(EXPR start_of_dump "${end_of_state} + 1")
string(SUBSTRING "${out}" ${start_of_dump} -1 dump)
string(JSON girl ERROR_VARIABLE bad_state GET "${state}" which_character)
string(JSON scene ERROR_VARIABLE bad_dump GET "${dump}" scene)
if(NOT girl EQUAL 2 OR NOT scene STREQUAL "LevelScreen")
  message(FATAL_ERROR "the tap on the centre girl did not reach the hub:\n${out}")
endif()
file(READ ${WORK}/journal.txt journal)
string(FIND "${journal}" "\"text\":\"frostella: content from ${content}\"" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the installed game did not take its content from ${content}")
endif()

# An installed copy with a file missing is refused, not replaced by the build tree's.
file(REMOVE ${content}/Moon.png)
execute_process(COMMAND ${run} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX MATCHALL "\n" lines "${err}")
list(LENGTH lines count)
string(FIND "${err}" "${content} is incomplete" named)
if(NOT rc EQUAL 1 OR NOT count EQUAL 1 OR named EQUAL -1 OR NOT err MATCHES "Moon\\.png")
  message(FATAL_ERROR "a broken installed copy gave (${rc}):\n${err}")
endif()
message(STATUS "installed into ${prefix}, played from ${content}")
