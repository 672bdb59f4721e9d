# Each benchmark program part lives in its own file; those present are built into `benchmarks`.
foreach(part frame storage image board flight aim audio ui solver damage hint versus cpu)
  if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/bench_${part}.cpp)
    list(APPEND BENCH_SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_${part}.cpp)
  endif()
endforeach()
