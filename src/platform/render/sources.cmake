list(APPEND PLATFORM_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Camera.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DamageTracker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DrawList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrameBlit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Letterbox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpriteLoader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Surface.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Texture.cpp)
# The software frame's copies and fills are much of a browser frame's own work: built for speed
# with WebAssembly SIMD there, as the blits are (see platform/image).
if(BC_WEB)
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/FrameBlit.cpp PROPERTIES COMPILE_OPTIONS "-O3;-msimd128")
endif()
