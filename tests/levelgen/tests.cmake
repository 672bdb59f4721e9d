list(APPEND TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/DailyPuzzleTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ShotHintTest.cpp)
# A month of daily puzzles, each measured with 20 games of the person model: about 20 s in a
# release build, too slow for a sanitizer build.
if(NOT BC_SANITIZE AND NOT BC_WEB)
  foreach(slice 0 1 2)
    add_test(NAME DailyPuzzleMonth.Slice${slice}
      COMMAND unit_tests --gtest_filter=DailyPuzzleMonth.*)
    set_tests_properties(DailyPuzzleMonth.Slice${slice} PROPERTIES LABELS slow
      ENVIRONMENT "BC_DAILY_MONTH_SLICE=${slice};SDL_AUDIODRIVER=dummy")
  endforeach()
endif()
