# Only in the browser build: the page's frame loop, its canvas and the saved data on the browser's database.
list(APPEND PLATFORM_SDL_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/CanvasFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebMainLoop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebIdle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebStorage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebVibration.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebFileHandoff.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebPageApi.cpp)
