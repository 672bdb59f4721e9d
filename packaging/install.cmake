# What `cmake --install build --prefix P` puts where (cpack packs the same tree):
#   P/bin/bubblecomb
#   P/share/bubblecomb/assets/        levels, sprites, sounds (the binary finds them from P/bin)
#   P/share/bubblecomb/screenshots/   the pictures the AppStream metadata shows
#   P/share/applications/ID.desktop   the menu entry; ID is also the window's class
#   P/share/icons/hicolor/*/apps/     the icon at 48, 64, 128, 256 px and as SVG (tools/artgen)
#   P/share/metainfo/ID.metainfo.xml  AppStream metadata for software centres
#   P/share/man/man6/bubblecomb.6.gz  the manual page
#   P/share/doc/bubblecomb/           the licence (also as Debian's copyright file), the changelog
option(BC_INSTALL_FONTS "Install the DejaVu fonts with the assets; the game otherwise uses the system's (fonts-dejavu-core)" OFF)
# The application's id: the desktop entry, the icon, the metadata and the window class.
# The game's own copy is Application::identifier().
set(BC_APP_ID org.bubblecomb.game)
set(BC_HOMEPAGE "https://bubblecomb.org" CACHE STRING "The project's web site, where the metadata's screenshots are published")
set(BC_RELEASE_DATE 2026-12-23)  # of PROJECT_VERSION, for the metadata's release list

# Folders as Debian (and everyone) expects them, whatever the umask of the build.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS bubblecomb RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(bc_asset_excludes)
if(NOT BC_INSTALL_FONTS)
  list(APPEND bc_asset_excludes PATTERN fonts EXCLUDE)
endif()
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/bubblecomb/assets ${bc_asset_excludes})
install(DIRECTORY packaging/screenshots/ DESTINATION ${CMAKE_INSTALL_DATADIR}/bubblecomb/screenshots)
install(FILES packaging/${BC_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY packaging/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

configure_file(packaging/${BC_APP_ID}.metainfo.xml.in ${CMAKE_CURRENT_BINARY_DIR}/packaging/${BC_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/${BC_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page names the version, and goes in compressed
# (without a time stamp, so the same source gives the same file).
set(VERSION ${PROJECT_VERSION})
configure_file(packaging/bubblecomb.6 ${CMAKE_CURRENT_BINARY_DIR}/packaging/bubblecomb.6 @ONLY)
find_program(GZIP_EXECUTABLE gzip REQUIRED)
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/packaging/bubblecomb.6.gz
  COMMAND ${GZIP_EXECUTABLE} -n -9 -f -k ${CMAKE_CURRENT_BINARY_DIR}/packaging/bubblecomb.6
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/packaging/bubblecomb.6
  COMMENT "Manual page" VERBATIM)
add_custom_target(manual_page ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/packaging/bubblecomb.6.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/bubblecomb.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The licence, also as Debian's machine-readable copyright file, and the changelog.
install(FILES LICENSE packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz
  COMMAND ${GZIP_EXECUTABLE} -n -9 -c ${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog > ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog
  COMMENT "Changelog")
add_custom_target(changelog ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

include(packaging/cpack.cmake)
