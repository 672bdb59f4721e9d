list(APPEND TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ShotPlannerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SolverGameTest.cpp)
list(APPEND TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/PackagedLevelCurveTest.cpp ${CMAKE_CURRENT_LIST_DIR}/PersonModelTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RatingCommandTest.cpp ${CMAKE_CURRENT_LIST_DIR}/LevelCurveTest.cpp)
list(APPEND TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/RatingRunTest.cpp ${CMAKE_CURRENT_LIST_DIR}/SolverBesideGameTest.cpp ${CMAKE_CURRENT_LIST_DIR}/EditorRateEndToEndTest.cpp)
