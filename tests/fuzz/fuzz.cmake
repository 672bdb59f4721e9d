# libFuzzer harnesses (clang only): scripts/fuzz.sh builds and runs them.
foreach(harness Png LevelImage Script StoreOpen)
  string(REGEX REPLACE "([a-z])([A-Z])" "\\1_\\2" name ${harness})
  string(TOLOWER ${name} name)
  add_executable(${name}_fuzzer ${CMAKE_CURRENT_LIST_DIR}/${harness}Fuzzer.cpp)
  target_link_options(${name}_fuzzer PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name}_fuzzer PRIVATE game platform_headless platform_sdl)
endforeach()
target_link_libraries(script_fuzzer PRIVATE app)
