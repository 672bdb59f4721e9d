# Run by cpack after it has staged the files: Debian's games section keeps games in
# /usr/games, so the package also reaches the game from there (the binary stays /usr/bin).
file(GLOB_RECURSE staged_bin LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/bubblecomb")
foreach(bin IN LISTS staged_bin)
  get_filename_component(usr "${bin}" DIRECTORY)
  get_filename_component(usr "${usr}" DIRECTORY)
  file(MAKE_DIRECTORY "${usr}/games")
  file(CREATE_LINK ../bin/bubblecomb "${usr}/games/bubblecomb" SYMBOLIC)
endforeach()
