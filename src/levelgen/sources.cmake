# The level designer's rules and the random boards built by them: shared by the game (the
# daily puzzle) and tools/levelgen.
list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Grid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RandomBoard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DailyDate.cpp)
