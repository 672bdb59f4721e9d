list(APPEND PLATFORM_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Application.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AndroidBridge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Vibration.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileHandoff.cpp)
