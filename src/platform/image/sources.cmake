list(APPEND PLATFORM_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Blit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Dither.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Png.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Turn.cpp)
# In the browser the blits and turns are most of a frame's own work: they are built for speed
# with WebAssembly SIMD (every current browser runs it; the SSE2 paths compile to it and give
# the same pixels), whatever the rest of the code is built for.
if(BC_WEB)
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/Blit.cpp ${CMAKE_CURRENT_LIST_DIR}/Turn.cpp
    PROPERTIES COMPILE_OPTIONS "-O3;-msimd128;-msse2")
endif()
