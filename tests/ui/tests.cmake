list(APPEND TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/HudPanelsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelListFocusTest.cpp)
list(APPEND TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/MenuTest.cpp ${CMAKE_CURRENT_LIST_DIR}/LevelSelectionTest.cpp ${CMAKE_CURRENT_LIST_DIR}/MenuFPSDisplayTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgressTransferTest.cpp)
