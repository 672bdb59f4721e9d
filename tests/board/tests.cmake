list(APPEND TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/BubbleTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ObjectPoolerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ObjectShakerTest.cpp)
