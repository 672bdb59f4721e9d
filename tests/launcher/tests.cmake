list(APPEND TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AimControllerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LandingPreviewTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayerControllerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GuideLandingTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeptShotTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LauncherMouseTest.cpp)
