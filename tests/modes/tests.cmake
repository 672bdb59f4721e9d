list(APPEND TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ModeRulesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelManagerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SurvivalLevelManagerTest.cpp)
