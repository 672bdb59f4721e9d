list(APPEND TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/PrefsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BubbleShooterSettingsManagerTest.cpp)
list(APPEND TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/LevelImageTest.cpp)
