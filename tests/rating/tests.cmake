list(APPEND TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/SolverGameTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RatingCommandTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RatingRunTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SolverBesideGameTest.cpp)
