# The layers read off the folders: no two game folders include each other both ways.
# Pairs still being untied would be listed here ("a<->b;c<->d"); none are.
set(BC_KNOWN_TWO_WAY_FOLDERS "")
add_test(NAME FolderLayers.NoTwoGameFoldersIncludeEachOther
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR} "-DKNOWN=${BC_KNOWN_TWO_WAY_FOLDERS}"
          -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/CheckFolderIncludes.cmake)
# The check itself, on a small tree with a two-way pair (see CheckTheCheck.cmake).
add_test(NAME FolderLayers.TheCheckNamesATwoWayPair
  COMMAND ${CMAKE_COMMAND} -DCHECK=${CMAKE_CURRENT_SOURCE_DIR}/cmake/CheckFolderIncludes.cmake
          -P ${CMAKE_CURRENT_LIST_DIR}/CheckTheCheck.cmake)
