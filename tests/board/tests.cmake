list(APPEND TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/BubbleTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BoardMathTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BoardGridTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BoardLevelTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ObjectPoolerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ObjectShakerTest.cpp)
list(APPEND TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/BoardMatchingTest.cpp)
list(APPEND TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/BoardPressureTest.cpp)
list(APPEND TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/BoardFlightTest.cpp)
list(APPEND TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/BoardScriptedGameTest.cpp)
list(APPEND TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/BoardBusyLauncherTest.cpp)
# The monkey's checks run against real boards here too.
list(APPEND TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/BoardMonkeyTest.cpp)
