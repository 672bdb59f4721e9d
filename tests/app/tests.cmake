list(APPEND TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/FirstScreenTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FramePacingTest.cpp)
