list(APPEND PLATFORM_SDL_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/SdlBackend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SdlCopyCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SdlGamepads.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SdlDrawListRenderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SdlRendererChoice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SdlTextMeasurer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/X11Window.cpp)
