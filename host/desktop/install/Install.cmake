# Installing like a Linux game, under one application id: the binary, its content under
# share/frostella, the desktop entry, the hicolor theme icons, the AppStream metainfo, the manual
# page frostella(6) and the licence in share/doc/frostella.
#   cmake --install build --strip --prefix P   (DESTDIR is honoured for staging; --strip takes
#                                               the debug information out of the binary)
include(GNUInstallDirs)
set(FROSTELLA_APP_ID org.frostella.frostella CACHE INTERNAL "desktop entry, icon, metainfo, window class")
set(FROSTELLA_RELEASE_DATE 2026-12-25)  # of PROJECT_VERSION, for the metainfo's release list

# The installed binary finds its content from its own place, so the whole prefix may be moved.
file(RELATIVE_PATH FROSTELLA_INSTALLED_CONTENT ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/frostella)
target_compile_definitions(frostella PRIVATE
  FROSTELLA_VERSION="${PROJECT_VERSION}" FROSTELLA_APP_ID="${FROSTELLA_APP_ID}"
  FROSTELLA_INSTALLED_CONTENT="${FROSTELLA_INSTALLED_CONTENT}")

install(TARGETS frostella RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${FROSTELLA_CONTENT_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/frostella
        PATTERN .contentgen.stamp EXCLUDE)

# The content generator draws the icons into the content directory (icons/); the theme wants
# them by application id.
set(icons ${FROSTELLA_CONTENT_DIR}/icons)
set(theme ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
foreach(size 48 128 256)
  install(FILES ${icons}/icon-${size}.png DESTINATION ${theme}/${size}x${size}/apps
          RENAME ${FROSTELLA_APP_ID}.png)
endforeach()
install(FILES ${icons}/icon.svg DESTINATION ${theme}/scalable/apps RENAME ${FROSTELLA_APP_ID}.svg)

configure_file(${CMAKE_CURRENT_LIST_DIR}/frostella.metainfo.xml.in
               ${CMAKE_CURRENT_BINARY_DIR}/${FROSTELLA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${FROSTELLA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

configure_file(${CMAKE_CURRENT_LIST_DIR}/frostella.6.in ${CMAKE_CURRENT_BINARY_DIR}/frostella.6
               @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/frostella.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The desktop entry names the binary by its full installed path, which only the install step
# knows (cmake --install --prefix P), so it is written then.
install(CODE "
  set(FROSTELLA_DESKTOP_TEMPLATE \"${CMAKE_CURRENT_LIST_DIR}/frostella.desktop.in\")
  set(FROSTELLA_APP_ID \"${FROSTELLA_APP_ID}\")
  set(FROSTELLA_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(FROSTELLA_DATADIR \"${CMAKE_INSTALL_DATADIR}\")")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/WriteDesktopEntry.cmake)
