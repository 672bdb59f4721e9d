list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ModeRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SurvivalLevelManager.cpp)
