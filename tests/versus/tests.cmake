list(APPEND TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/VersusAttackTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VersusCpuTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VersusMatchTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VersusPadsTest.cpp)
