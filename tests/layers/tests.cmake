# The layers read off the folders: no two game folders include each other both ways.
# The games the planner plays whole (src/rating) sit above content, but the daily scene and the
# editor's rating still reach up to them from content: until those are handed their player from
# above, that pair is known.
set(BC_KNOWN_TWO_WAY_FOLDERS "content<->rating")
add_test(NAME FolderLayers.NoTwoGameFoldersIncludeEachOther
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR} "-DKNOWN=${BC_KNOWN_TWO_WAY_FOLDERS}"
          -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/CheckFolderIncludes.cmake)
# The check itself, on a small tree with a two-way pair (see CheckTheCheck.cmake).
add_test(NAME FolderLayers.TheCheckNamesATwoWayPair
  COMMAND ${CMAKE_COMMAND} -DCHECK=${CMAKE_CURRENT_SOURCE_DIR}/cmake/CheckFolderIncludes.cmake
          -P ${CMAKE_CURRENT_LIST_DIR}/CheckTheCheck.cmake)
