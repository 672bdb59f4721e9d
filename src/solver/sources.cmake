# The planner: the shot a player would take on a board, and the person model beside it. Below
# the content; the games it plays whole are in src/rating.
list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ShotPlanner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PersonModel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShotHint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelCurve.cpp)
