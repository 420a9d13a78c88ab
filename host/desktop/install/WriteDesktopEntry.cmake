# Install step: writes <datadir>/applications/<app id>.desktop with Exec naming the installed
# binary. Runs inside cmake_install.cmake, after Install.cmake's install(CODE) set its inputs.
foreach(dir BINDIR DATADIR)
  if(IS_ABSOLUTE "${FROSTELLA_${dir}}")
    set(${dir} "${FROSTELLA_${dir}}")
  else()
    set(${dir} "${CMAKE_INSTALL_PREFIX}/${FROSTELLA_${dir}}")
  endif()
endforeach()
# A desktop entry's Exec is split at spaces and gives meaning to a few more characters; a path
# with any of them goes in double quotes, with the characters special inside them escaped by a
# backslash, and then, as in every string value of the file, each backslash doubled.
set(FROSTELLA_EXEC "${BINDIR}/frostella")
if(FROSTELLA_EXEC MATCHES "[^A-Za-z0-9_./+@,:-]")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" FROSTELLA_EXEC "${FROSTELLA_EXEC}")
  string(REPLACE "\\" "\\\\" FROSTELLA_EXEC "${FROSTELLA_EXEC}")
  string(REPLACE "%" "%%" FROSTELLA_EXEC "${FROSTELLA_EXEC}")
  set(FROSTELLA_EXEC "\"${FROSTELLA_EXEC}\"")
endif()
set(entry "$ENV{DESTDIR}${DATADIR}/applications/${FROSTELLA_APP_ID}.desktop")
message(STATUS "Installing: ${entry}")
configure_file("${FROSTELLA_DESKTOP_TEMPLATE}" "${entry}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
