# What `cmake --install build --prefix P` puts where (cpack packs the same tree):
#   P/bin/bubblecomb
#   P/share/bubblecomb/assets/        levels, sprites, sounds (the binary finds them from P/bin)
#   P/share/doc/bubblecomb/           the licence
option(BC_INSTALL_FONTS "Install the DejaVu fonts with the assets; the game otherwise uses the system's (fonts-dejavu-core)" OFF)

install(TARGETS bubblecomb RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(bc_asset_excludes)
if(NOT BC_INSTALL_FONTS)
  set(bc_asset_excludes PATTERN fonts EXCLUDE)
endif()
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/bubblecomb/assets ${bc_asset_excludes})
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
