# Whole games played by the planner on the real board and scenes (above the content): the
# solver game, the level rating, the command line's rating, the editor's in-process rating and
# the daily puzzle's choice of board.
list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/SolverGame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelRating.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RatingRun.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RatingCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DailyPuzzle.cpp)
