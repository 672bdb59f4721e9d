list(APPEND TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ShotPlannerTest.cpp)
list(APPEND TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/PackagedLevelCurveTest.cpp ${CMAKE_CURRENT_LIST_DIR}/PersonModelTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelCurveTest.cpp)
