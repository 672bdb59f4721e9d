list(APPEND TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/CommandLineTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameFlowTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HostileInputTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LaunchCounterTest.cpp)
